// The SQLite export: the questions of docs/export.md asked in SQL on the
// sample, on a small collection made for it and on a large one made as the
// benchmark makes its own (8,000 entries), each answer checked against
// the JSON export; the columns' types, the full-text index and its
// triggers, the file replaced whole and the paths it cannot be written to.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "bench/synthese.h"
#include "export/basesqlite.h"
#include "export/exportation.h"
#include "model/lecture.h"
#include "model/progression.h"
#include "tests/fixture/lecturesqlite.h"
#include "writer/ecriture.h"

using namespace tirlou;
using namespace tirlou::ecriture;
using namespace tirlou::essai;

namespace {

// The words the full-text index makes of a text: letters and digits, case
// and accents folded.
QStringList Mots(const QString &texte)
{
    QString plie;
    for (QChar ch : texte.normalized(QString::NormalizationForm_D))
        if (ch.category() != QChar::Mark_NonSpacing)
            plie += ch.isLetterOrNumber() ? ch.toLower() : QChar(u' ');
    return plie.split(u' ', Qt::SkipEmptyParts);
}

// The people of a credit, as the export splits them: a line each, blanks
// around left out.
QStringList Gens(const QString &credit)
{
    QStringList gens;
    for (const QString &l : credit.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (const QString nom = l.trimmed(); !nom.isEmpty())
            gens << nom;
    return gens;
}

// One question: its SQL, with ?1 for the parameter, whose first column is
// the entry's index; and which entries of the JSON answer it.
struct Question {
    const char *sql;
    bool (*repond)(const QJsonObject &generique, const QVariant &parametre);
};

const Question kQuestions[] = {
    // 0: the songs of a year
    {"SELECT id FROM generiques WHERE AnneeDiffusion = ?1",
     [](const QJsonObject &g, const QVariant &p) {
         return g[u"Credits"][u"AnneeDiffusion"].toInt() == p.toInt();
     }},
    // 1: everything on a channel, first or further
    {"SELECT DISTINCT gc.generique FROM generiques_chaines gc JOIN chaines c ON c.id = gc.chaine "
     "WHERE c.Nom = ?1",
     [](const QJsonObject &g, const QVariant &p) {
         const QJsonObject cr = g[u"Credits"].toObject();
         return cr[u"NumChaine"][u"texte"].toString() == p.toString()
                || cr[u"AutresChaines"][u"noms"].toArray().contains(p.toString());
     }},
    // 2: every theme a performer sang
    {"SELECT gp.generique FROM generiques_personnes gp JOIN personnes p ON p.id = gp.personne "
     "WHERE p.Nom = ?1 AND gp.role = 'interprete'",
     [](const QJsonObject &g, const QVariant &p) {
         return Gens(g[u"Auteurs"][u"Interpretes"].toString()).contains(p.toString());
     }},
    // 3: the lyrics that hold a word, accents and case aside
    {"SELECT rowid FROM recherche WHERE recherche MATCH 'Paroles : ' || ?1",
     [](const QJsonObject &g, const QVariant &p) {
         return Mots(g[u"Paroles"].toString()).contains(Mots(p.toString()).value(0));
     }},
    // 4: a comparison of numbers
    {"SELECT id FROM generiques WHERE Annee > ?1",
     [](const QJsonObject &g, const QVariant &p) {
         return g[u"Credits"][u"Annee"].toInt() > p.toInt();
     }},
    // 5: the songs of a volume, as the sheet numbers them
    {"SELECT id FROM generiques WHERE Volume = ?1",
     [](const QJsonObject &g, const QVariant &p) {
         return g[u"DansCollection"].toInt() != 0
                && g[u"Volume"][u"Numero"].toInt() + 1 == p.toInt();
     }},
    // 6: the songs in no volume
    {"SELECT id FROM generiques WHERE Volume IS NULL",
     [](const QJsonObject &g, const QVariant &) { return g[u"DansCollection"].toInt() == 0; }},
    // 7: the songs of a show
    {"SELECT g.id FROM generiques g JOIN titres t ON t.id = g.IndexTitre WHERE t.Nom = ?1",
     [](const QJsonObject &g, const QVariant &p) {
         return g[u"IndexTitre"][u"texte"].toString() == p.toString();
     }},
    // 8: the song titles that hold a word
    {"SELECT rowid FROM recherche WHERE recherche MATCH 'Intitule : ' || ?1",
     [](const QJsonObject &g, const QVariant &p) {
         return Mots(g[u"Intitule"].toString()).contains(Mots(p.toString()).value(0));
     }},
    // 9: everything a person did, whatever the role
    {"SELECT DISTINCT gp.generique FROM generiques_personnes gp "
     "JOIN personnes p ON p.id = gp.personne WHERE p.Nom = ?1",
     [](const QJsonObject &g, const QVariant &p) {
         const QJsonObject a = g[u"Auteurs"].toObject();
         for (const QString &role : {QStringLiteral("Interpretes"), QStringLiteral("Parolier"),
                                     QStringLiteral("Compositeur"), QStringLiteral("Editeur")})
             if (Gens(a[role].toString()).contains(p.toString()))
                 return true;
         return false;
     }},
};

double Jour(int a, int m, int j) { return double(QDate(1899, 12, 30).daysTo(QDate(a, m, j))); }

GeneriqueLibre Entree(const char *cle)
{
    GeneriqueLibre g;
    g.NomFichier = cle;
    g.DateFiche = Variant::Date(Jour(2002, 3, 4));
    g.Credits.AutresChaines = QByteArray(1, char(255));
    return g;
}

// A small collection with what the sample lacks: people on lines ended
// three ways, blanks and empty lines, several channels, the same channel
// twice, values that name nothing, volumes in and out, lyrics ended by CR
// LF, by CR alone, words that differ by an accent or a plural.
QByteArray Fabriquee()
{
    QVector<GeneriqueLibre> e;
    GeneriqueLibre g = Entree("ete");
    g.Intitule = Cp(u"Été des hiboux");
    g.Paroles = Cp(u"La planète bleue\r\nRefrain\r\n");
    g.AvecCredits = g.AvecGenerique = 1;
    g.Auteurs.Interpretes = Cp(u"Hélène Tisserond\r\nOdeline Firmulin");
    g.Auteurs.Parolier = Cp(u"Hélène Tisserond");
    g.Credits.Annee = 25;
    g.Credits.NumChaine = 6;
    g.Credits.AutresChaines = QByteArray("\x00\x02", 2);
    g.DansCollection = 1;
    g.IndexTitre = 1;
    e << g;

    g = Entree("planetes");
    g.Intitule = Cp(u"PLANÈTES");
    g.Paroles = Cp(u"Des planètes, des PLANÈTES\nEt une Planete");
    g.Auteurs.Interpretes = Cp(u"  Clarimée \n\nHélène Tisserond ");
    g.Credits.AutresChaines = QByteArray(1, char(5));
    g.Volume.Numero = 4; // no volume all the same
    g.IndexTitre = 2;
    e << g;

    g = Entree("oeuf");
    g.Intitule = Cp(u"Balade de l'œuf");
    g.Paroles = "un\rdeux";
    g.Auteurs.Interpretes = Cp(u"Œuf Pâté\rJoë");
    g.Credits.Annee = 25;
    g.Credits.NumChaine = 3;
    g.DansCollection = 2;
    g.Volume.Numero = 11;
    e << g;

    g = Entree("vide");
    g.Credits.AutresChaines.clear();
    g.Credits.Annee = -5;
    g.IndexTitre = 5; // past the titles
    e << g;

    g = Entree("abime");
    g.Genre = 200;
    g.Lettre = 30;
    g.Credits.NumChaine = 40;
    g.Credits.AutresChaines = QByteArray("\x10\xC8", 2);
    e << g;

    g = Entree("double");
    g.Intitule = Cp(u"La Bataille");
    g.Paroles = Cp(u"Planète\r\n");
    g.Auteurs.Compositeur = Cp(u"Odeline Firmulin");
    g.Auteurs.Editeur = Cp(u"Productions Grelot\r\nDisques Tumulte");
    g.Credits.Annee = 25;
    g.Credits.NumChaine = 6;
    g.Credits.AutresChaines = QByteArray(1, char(5));
    g.DansCollection = 1;
    g.Volume.Numero = 11;
    g.IndexTitre = 1;
    e << g;
    return Fichier(3, Variant::Date(Jour(2003, 6, 21)),
                   {{Cp(u"La Bataille"), {}}, {Cp(u"l'Île aux Grelots"), {}}}, e);
}

// A collection's exports: its JSON and its database.
struct Exportee {
    QJsonArray generiques;
    QString base;
};

QList<int> Triee(QList<int> l)
{
    std::sort(l.begin(), l.end());
    return l;
}

QStringList Restes(const QString &dossier)
{
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestBaseSqlite : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void questions_data();
    void questions();
    void gens_data();
    void gens();
    void types_data();
    void types();
    void texteIntegral();
    void enPhase();
    void coherence_data();
    void coherence();
    void remplacee();
    void impossible_data();
    void impossible();

private:
    Exportee Exporter(const QString &nom, const QString &wzk);

    QTemporaryDir dossier_;
    QMap<QString, Exportee> exports_;
};

Exportee TestBaseSqlite::Exporter(const QString &nom, const QString &wzk)
{
    Collection c;
    const RapportLecture r = ChargerFichier(c, wzk, SansProgression());
    if (!r.Ouvert)
        qWarning("cannot read %s", qPrintable(wzk));
    Exportee e;
    e.generiques = QJsonDocument::fromJson(ExporterJson(c, r)).object()[u"generiques"].toArray();
    e.base = dossier_.filePath(nom + QStringLiteral(".db"));
    const QString erreur = ExporterSqlite(c, r, QFile::encodeName(e.base));
    if (!erreur.isEmpty())
        qWarning("%s", qPrintable(erreur));
    return e;
}

void TestBaseSqlite::initTestCase()
{
    QVERIFY(dossier_.isValid());
    const QString fabriquee = dossier_.filePath(QStringLiteral("fabriquee.wzk"));
    QVERIFY(EcrireSurDisque(fabriquee, Fabriquee()));
    exports_[QStringLiteral("exemple")] = Exporter(QStringLiteral("exemple"),
                                                   QStringLiteral(TIRLOU_EXEMPLE));
    exports_[QStringLiteral("fabriquee")] = Exporter(QStringLiteral("fabriquee"), fabriquee);
    const QString grande = dossier_.filePath(QStringLiteral("grande.wzk"));
    // A quarter of the largest: large enough, and quick under the sanitizers.
    QVERIFY(EcrireSurDisque(grande, banc::CollectionSynthetique(8000, 800)));
    exports_[QStringLiteral("grande")] = Exporter(QStringLiteral("grande"), grande);
    for (const Exportee &e : exports_) {
        QVERIFY(QFileInfo(e.base).size() > 0);
        QVERIFY(!e.generiques.isEmpty());
    }
    // Only the databases: no temporary file left beside them.
    QCOMPARE(Restes(dossier_.path()),
             (QStringList{QStringLiteral("exemple.db"), QStringLiteral("fabriquee.db"),
                          QStringLiteral("fabriquee.wzk"), QStringLiteral("grande.db"),
                          QStringLiteral("grande.wzk")}));
}

void TestBaseSqlite::questions_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<int>("question");
    QTest::addColumn<QVariant>("parametre");
    QTest::addColumn<int>("reponses"); // how many entries answer, where known

    const QString ex = QStringLiteral("exemple"), fa = QStringLiteral("fabriquee");
    // The answers of docs/export.md on the sample.
    QTest::newRow("sample: 1984") << ex << 0 << QVariant(1984) << 5;
    QTest::newRow("sample: M6") << ex << 1 << QVariant(QStringLiteral("M6")) << 36;
    QTest::newRow("sample: Hélène Tisserond sang")
        << ex << 2 << QVariant(QStringLiteral(u"Hélène Tisserond")) << 1;
    QTest::newRow("sample: lyrics planete") << ex << 3 << QVariant(QStringLiteral("planete")) << 31;
    QTest::newRow("sample: Annee > 20") << ex << 4 << QVariant(20) << 252;
    QTest::newRow("sample: volume 1") << ex << 5 << QVariant(1) << 12;
    QTest::newRow("sample: in no volume") << ex << 6 << QVariant() << 267;
    QTest::newRow("sample: a show")
        << ex << 7 << QVariant(QStringLiteral(u"Tintamarre à la planète Zirkon")) << 7;
    QTest::newRow("sample: titles zirkon") << ex << 8 << QVariant(QStringLiteral("ZIRKON")) << -1;
    QTest::newRow("sample: a publisher")
        << ex << 9 << QVariant(QStringLiteral("Musiques du Grelot")) << 55;

    QTest::newRow("made: 1984") << fa << 0 << QVariant(1984) << 3;
    QTest::newRow("made: M6, first, further, both")
        << fa << 1 << QVariant(QStringLiteral("M6")) << 3;
    QTest::newRow("made: TF1 as a further channel 0")
        << fa << 1 << QVariant(QStringLiteral("TF1")) << 1;
    QTest::newRow("made: Hélène Tisserond, among blanks")
        << fa << 2 << QVariant(QStringLiteral(u"Hélène Tisserond")) << 2;
    QTest::newRow("made: a performer after a lone CR")
        << fa << 2 << QVariant(QStringLiteral(u"Joë")) << 1;
    QTest::newRow("made: planète by planete")
        << fa << 3 << QVariant(QStringLiteral("planete")) << 3;
    QTest::newRow("made: planètes, another word")
        << fa << 3 << QVariant(QStringLiteral(u"PLANÈTES")) << 1;
    QTest::newRow("made: a damaged year") << fa << 4 << QVariant(-6) << 6;
    QTest::newRow("made: volume 12") << fa << 5 << QVariant(12) << 2;
    QTest::newRow("made: in no volume") << fa << 6 << QVariant() << 3;
    QTest::newRow("made: a show") << fa << 7 << QVariant(QStringLiteral("La Bataille")) << 2;
    QTest::newRow("made: titles ete by été") << fa << 8 << QVariant(QStringLiteral("ete")) << 1;
    QTest::newRow("made: Odeline Firmulin, two roles")
        << fa << 9 << QVariant(QStringLiteral("Odeline Firmulin")) << 2;

    // A large collection: the same questions, answered by hundreds or thousands.
    const QString gr = QStringLiteral("grande");
    QTest::newRow("large: 1984") << gr << 0 << QVariant(1984) << -1;
    QTest::newRow("large: M6") << gr << 1 << QVariant(QStringLiteral("M6")) << -1;
    QTest::newRow("large: a performer")
        << gr << 2 << QVariant(QStringLiteral(u"Ami galaxie")) << -1;
    QTest::newRow("large: lyrics soleil") << gr << 3 << QVariant(QStringLiteral("soleil")) << -1;
    QTest::newRow("large: Annee > 20") << gr << 4 << QVariant(20) << -1;
    QTest::newRow("large: in no volume") << gr << 6 << QVariant() << -1;
}

// One query answers, with the entries the JSON says.
void TestBaseSqlite::questions()
{
    QFETCH(QString, collection);
    QFETCH(int, question);
    QFETCH(QVariant, parametre);
    QFETCH(int, reponses);
    const Exportee &e = exports_[collection];
    const Question &q = kQuestions[question];

    QList<int> attendu;
    for (qsizetype i = 0; i < e.generiques.size(); ++i)
        if (q.repond(e.generiques[i].toObject(), parametre))
            attendu << int(i);
    QList<int> lu;
    const LectureSqlite b(e.base);
    for (const QStringList &l :
         b.Lignes(QString::fromLatin1(q.sql),
                  parametre.isValid() ? QVariantList{parametre} : QVariantList{}))
        lu << l[0].toInt();
    QCOMPARE(Triee(lu), attendu);
    QVERIFY(!attendu.isEmpty());
    if (reponses >= 0)
        QCOMPARE(attendu.size(), reponses);
}

void TestBaseSqlite::gens_data()
{
    QTest::addColumn<QString>("collection");
    QTest::newRow("sample") << QStringLiteral("exemple");
    QTest::newRow("made") << QStringLiteral("fabriquee");
}

// Every person once in their table, with each of their credits.
void TestBaseSqlite::gens()
{
    QFETCH(QString, collection);
    const Exportee &e = exports_[collection];
    QMap<QString, int> attendu;
    for (const QJsonValue g : e.generiques)
        for (const QJsonValue credit : g[u"Auteurs"].toObject())
            for (const QString &nom : Gens(credit.toString()))
                ++attendu[nom];
    QMap<QString, int> lu;
    const LectureSqlite b(e.base);
    for (const QStringList &l : b.Lignes(
             QStringLiteral("SELECT p.Nom, count(*) FROM personnes p "
                            "JOIN generiques_personnes gp ON gp.personne = p.id GROUP BY p.id")))
        lu[l[0]] += l[1].toInt();
    QCOMPARE(lu, attendu);
    QCOMPARE(b.Valeur(QStringLiteral("SELECT count(*) FROM personnes")).toInt(), attendu.size());
}

void TestBaseSqlite::types_data()
{
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("types"); // typeof() of its values, sorted
    const auto ligne = [](const char *c, const char *t) {
        QTest::newRow(c) << QString::fromLatin1(c) << QString::fromLatin1(t);
    };
    ligne("generiques.id", "integer");
    ligne("generiques.Genre", "integer");
    ligne("generiques.Lettre", "integer");
    ligne("generiques.Etat", "integer");
    ligne("generiques.Annee", "integer");
    ligne("generiques.AnneeDiffusion", "integer null");
    ligne("generiques.NumChaine", "integer");
    ligne("generiques.NbEpisodes", "integer");
    ligne("generiques.Duree", "integer");
    ligne("generiques.Jour", "integer");
    ligne("generiques.Mois", "integer");
    ligne("generiques.IndexTitre", "integer null");
    ligne("generiques.Volume", "integer null");
    ligne("generiques.DansCollection", "integer");
    ligne("generiques.ParolesCrlf", "integer");
    ligne("generiques.DateFiche", "text");
    ligne("generiques.DateFicheJours", "real");
    ligne("generiques.Paroles", "text");
    ligne("generiques.GenreTexte", "null text");
    ligne("titres.id", "integer");
    ligne("generiques_personnes.rang", "integer");
    ligne("generiques_chaines.chaine", "integer");
    ligne("collection.version", "integer");
    ligne("collection.date", "text");
}

// Numbers are numbers: a comparison of two needs no cast.
void TestBaseSqlite::types()
{
    QFETCH(QString, colonne);
    QFETCH(QString, types);
    const QString table = colonne.section(u'.', 0, 0), champ = colonne.section(u'.', 1);
    QStringList lus;
    for (const Exportee &e : exports_)
        for (const QStringList &l : LectureSqlite(e.base).Lignes(
                 QStringLiteral("SELECT DISTINCT typeof(%1) FROM %2").arg(champ, table)))
            if (!lus.contains(l[0]))
                lus << l[0];
    lus.sort();
    QCOMPARE(lus.join(u' '), types);
}

// The texts as the JSON has them, the lyrics' CR LF as LF, what names
// nothing as null, the header and the schema's version.
void TestBaseSqlite::texteIntegral()
{
    const Exportee &e = exports_[QStringLiteral("fabriquee")];
    const LectureSqlite b(e.base);
    const auto ligne = [&](int id, const char *colonnes) {
        return b
            .Lignes(QStringLiteral("SELECT %1 FROM generiques WHERE id = %2")
                        .arg(QString::fromLatin1(colonnes))
                        .arg(id))
            .value(0);
    };
    QCOMPARE(ligne(0, "Paroles, ParolesCrlf, Intitule, DateFiche, AutresChaines"),
             (QStringList{QStringLiteral(u"La planète bleue\nRefrain\n"), QStringLiteral("1"),
                          QStringLiteral(u"Été des hiboux"), QStringLiteral("2002-03-04"),
                          QStringLiteral("0 2")}));
    QCOMPARE(ligne(2, "Paroles, ParolesCrlf, Interpretes"),
             (QStringList{QStringLiteral("un\rdeux"), QStringLiteral("0"),
                          QStringLiteral(u"Œuf Pâté\rJoë")}));
    // Values that name nothing: no name, no title, no channel link; the
    // letter 30 names the character the views file the entry under.
    QCOMPARE(ligne(4, "GenreTexte, LettreTexte, Chaine, Genre"),
             (QStringList{QString(), QStringLiteral("_"), QString(), QStringLiteral("200")}));
    QCOMPARE(
        b.Valeur(QStringLiteral("SELECT count(*) FROM generiques_chaines WHERE generique = 4")),
        QStringLiteral("0"));
    QCOMPARE(ligne(3, "IndexTitre, AnneeDiffusion, Volume"),
             (QStringList{QStringLiteral("4"), QStringLiteral("1954"), QString()}));
    QCOMPARE(b.Lignes(QStringLiteral("SELECT role, rang, chaine FROM generiques_chaines "
                                     "WHERE generique = 0 ORDER BY rang")),
             (QList<QStringList>{
                 {QStringLiteral("principale"), QStringLiteral("0"), QStringLiteral("6")},
                 {QStringLiteral("autre"), QStringLiteral("1"), QStringLiteral("1")},
                 {QStringLiteral("autre"), QStringLiteral("2"), QStringLiteral("3")}}));
    QCOMPARE(b.Lignes(QStringLiteral("SELECT version, date, dernierGenerique, complete, "
                                     "generiquesLus FROM collection")),
             (QList<QStringList>{{QStringLiteral("3"), QStringLiteral("2003-06-21"),
                                  QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("6")}}));
    QCOMPARE(b.Valeur(QStringLiteral("PRAGMA user_version")).toInt(), VersionSchemaSqlite);
}

// The full-text index follows the entries table: a lyric changed, an
// entry removed or added, and the index still agrees with the table.
void TestBaseSqlite::enPhase()
{
    const QString copie = dossier_.filePath(QStringLiteral("copie.db"));
    QVERIFY(QFile::copy(exports_[QStringLiteral("fabriquee")].base, copie));
    const auto trouve = [&](const LectureSqlite &b, const char *mot) {
        QStringList ids;
        for (const QStringList &l :
             b.Lignes(QStringLiteral("SELECT rowid FROM recherche WHERE recherche MATCH ?1 "
                                     "ORDER BY rowid"),
                      {QString::fromUtf8(mot)}))
            ids << l[0];
        return ids.join(u' ');
    };
    {
        const LectureSqlite b(copie);
        QCOMPARE(trouve(b, "planete"), QStringLiteral("0 1 5"));
        QVERIFY(
            b.Executer(QStringLiteral("UPDATE generiques SET Paroles = 'Zorglub' WHERE id = 5")));
        QVERIFY(b.Executer(
            QStringLiteral("PRAGMA foreign_keys = ON; DELETE FROM generiques WHERE id = 1")));
        QVERIFY(b.Executer(QStringLiteral(
            "INSERT INTO generiques (id, NomFichier, DateFicheType, Lettre, Genre, Etat, "
            "AvecCredits, TypeEmission, Jour, Mois, Annee, NumChaine, AutresChaines, NbEpisodes, "
            "Duree, AvecGenerique, DansCollection, ParolesCrlf, Divers2, Divers4, Divers6, "
            "Annexe0Valeur, Annexe1Valeur, Intitule, NomOriginal, Origine, Interpretes, Parolier, "
            "Compositeur, Editeur, Complement, Divers1, Divers3, Divers5, Divers7, Annexe0Texte1, "
            "Annexe0Texte2, Annexe0Texte3, Annexe1Texte1, Annexe1Texte2, Annexe1Texte3, Paroles) "
            "VALUES (9, 'neuf', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
            "'Zorglub', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', "
            "'Une planète')")));
        QCOMPARE(trouve(b, "planete"), QStringLiteral("0 9"));
        QCOMPARE(trouve(b, "zorglub"), QStringLiteral("5 9"));
        // The links of the entry removed went with it.
        QCOMPARE(b.Valeur(QStringLiteral(
                     "SELECT count(*) FROM generiques_personnes WHERE generique = 1")),
                 QStringLiteral("0"));
        QVERIFY(b.Executer(
            QStringLiteral("INSERT INTO recherche (recherche) VALUES ('integrity-check')")));
    }
}

void TestBaseSqlite::coherence_data() { gens_data(); }

// The database is sound by SQLite's own checks: its pages, its keys and the
// full-text index against the texts it indexes.
void TestBaseSqlite::coherence()
{
    QFETCH(QString, collection);
    const LectureSqlite b(exports_[collection].base);
    QCOMPARE(b.Valeur(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QCOMPARE(b.Lignes(QStringLiteral("PRAGMA foreign_key_check")).size(),
             collection == QLatin1String("fabriquee") ? 1 : 0); // the title past the titles
    QVERIFY(b.Executer(
        QStringLiteral("INSERT INTO recherche (recherche, rank) VALUES ('integrity-check', 1)")));
}

// A second export over an existing file replaces it whole, whatever it
// held; nothing is left beside it.
void TestBaseSqlite::remplacee()
{
    QTemporaryDir ici;
    const QString cible = ici.filePath(QStringLiteral("base.db"));
    {
        QFile f(cible);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'x'));
    }
    for (const QString &wzk :
         {QStringLiteral(TIRLOU_EXEMPLE), dossier_.filePath(QStringLiteral("fabriquee.wzk"))}) {
        Collection c;
        const RapportLecture r = ChargerFichier(c, wzk, SansProgression());
        QCOMPARE(ExporterSqlite(c, r, QFile::encodeName(cible)), QString());
        const LectureSqlite b(cible);
        QCOMPARE(b.Valeur(QStringLiteral("SELECT count(*) FROM generiques")).toInt(),
                 c.Generiques.Stockes());
        QCOMPARE(b.Valeur(QStringLiteral("SELECT count(*) FROM titres")).toInt(),
                 c.Titres.Stockes());
        QCOMPARE(Restes(ici.path()), QStringList{QStringLiteral("base.db")});
    }
}

void TestBaseSqlite::impossible_data()
{
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("raison");
    QTest::newRow("no such folder")
        << QStringLiteral("absent/base.db") << QStringLiteral("dossier introuvable");
    QTest::newRow("a file as a folder")
        << QStringLiteral("fichier/base.db")
        << QStringLiteral(u"un élément du chemin n'est pas un dossier");
    QTest::newRow("a folder") << QStringLiteral("dossier") << QStringLiteral("c'est un dossier");
}

// A path that cannot be written: a reason in French, and nothing written.
void TestBaseSqlite::impossible()
{
    QFETCH(QString, chemin);
    QFETCH(QString, raison);
    QTemporaryDir ici;
    QVERIFY(QDir(ici.path()).mkdir(QStringLiteral("dossier")));
    {
        QFile f(ici.filePath(QStringLiteral("fichier")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QStringList avant = Restes(ici.path());
    Collection c;
    const RapportLecture r = ChargerFichier(c, QStringLiteral(TIRLOU_EXEMPLE), SansProgression());
    const QString complet = ici.filePath(chemin);
    QCOMPARE(ExporterSqlite(c, r, QFile::encodeName(complet)),
             QStringLiteral(u"impossible d'écrire « %1 » : %2").arg(complet, raison));
    QCOMPARE(Restes(ici.path()), avant);
    QVERIFY(QDir(ici.filePath(QStringLiteral("dossier"))).isEmpty());
}

QTEST_GUILESS_MAIN(TestBaseSqlite)
#include "tst_basesqlite.moc"
