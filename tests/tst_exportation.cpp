// The exports of a collection: lyrics' line ends there and back, the JSON
// read back into records and written out again byte for byte, the sheet's
// date in the three exports, and the names, the year, the title and the
// volume that the three exports share with the sheet and the views. The
// CSV's own cells are in tst_csv, the database's in tst_basesqlite.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "model/collection.h"
#include "model/cp1252.h"
#include "export/exportation.h"
#include "model/lecture.h"
#include "model/progression.h"
#include "sheet/fiche.h"
#include "tree/arbre.h"
#include "tree/vues.h"
#include "tests/fixture/exports.h"
#include "writer/ecriture.h"
#include "tests/fixture/textes.h"

using namespace tirlou;
using namespace tirlou::essai;
using namespace tirlou::ecriture;

namespace {

// Gives back the Windows-1252 bytes of a JSON text. A value that is not a string, such as an
// absent key, gives an empty array. Failure is only a warning here: the test fails later, where
// the bytes are compared.
QByteArray Octets(const QJsonValue &v)
{
    QByteArray o;
    if (!v.isString() || !Encoder1252(v.toString(), o))
        qWarning("not a Windows-1252 text: %s", qPrintable(v.toVariant().toString()));
    return o;
}

// Remakes a variant from its JSON object, where "type" decides which of the other keys holds the
// value. The exported "valeur" alone would not do for a date or a currency.
Variant VariantDe(const QJsonObject &o)
{
    Variant v;
    v.Type = quint16(o[u"type"].toInt());
    const QJsonValue valeur = o[u"valeur"];
    // The day count is read from "jours", since "valeur" is then mostly ISO text cut to the
    // millisecond, from which the exact double could not be had again.
    if (v.Type == VarDate)
        v.Nombre = o[u"jours"].toDouble();
    else if (v.Type == VarTexte)
        v.Texte = Octets(valeur);
    else
        v.Nombre = valeur.toDouble();
    // The 64-bit amount travels as a string: a JSON number read as a double loses units past 2^53.
    // Nombre has already been filled from "valeur" above.
    if (v.Type == VarMonnaie)
        v.Monnaie = o[u"monnaie"].toString().toLongLong();
    return v;
}

// Coded fields are objects holding the stored number beside its name. Going by the number keeps a
// code that has no name, such as a kind of show of 255; an absent number reads as 0.
quint8 Numero(const QJsonValue &v) { return quint8(v[u"numero"].toInt()); }

// An entry made again from its JSON alone.
GeneriqueLibre GeneriqueDe(const QJsonObject &o)
{
    GeneriqueLibre g;
    g.NomFichier = Octets(o[u"NomFichier"]);
    g.DateFiche = VariantDe(o[u"DateFiche"].toObject());
    g.Divers1 = Octets(o[u"Divers1"]);
    g.Lettre = Numero(o[u"Lettre"]);
    g.Genre = Numero(o[u"Genre"]);
    g.Etat = Numero(o[u"Etat"]);
    g.Intitule = Octets(o[u"Intitule"]);
    // The text and its flag go together, since a line feed in the text is ambiguous without it:
    // "a\nb" stands for a CR LF between the letters when the flag is true, and for the lone LF
    // when it is false.
    if (!ReprendreParoles({o[u"Paroles"].toString(), o[u"ParolesCrlf"].toBool()}, g.Paroles))
        qWarning("lyrics not in Windows-1252");
    g.Complement = Octets(o[u"Complement"]);
    g.AvecCredits = quint8(o[u"AvecCredits"].toInt());
    const QJsonObject c = o[u"Credits"].toObject();
    g.Credits.TypeEmission = Numero(c[u"TypeEmission"]);
    g.Credits.NomOriginal = Octets(c[u"NomOriginal"]);
    g.Credits.Jour = quint8(c[u"Jour"].toInt());
    g.Credits.Mois = quint8(c[u"Mois"].toInt());
    // The stored year, not the calendar year found under "AnneeDiffusion", which is null for
    // values that have no year to show. It is signed: -1 is a valid value.
    g.Credits.Annee = qint16(c[u"Annee"].toInt());
    g.Credits.NumChaine = Numero(c[u"NumChaine"]);
    // Taken from "valeurs" and not from "noms", which leaves out numbers without a name: the bytes
    // 16 and 2 give the one name FR3, yet both must come back. 255 becomes the byte 0xFF again.
    for (const QJsonValue v : c[u"AutresChaines"][u"valeurs"].toArray())
        g.Credits.AutresChaines.append(char(v.toInt()));
    g.Credits.Origine = Octets(c[u"Origine"]);
    g.Credits.NbEpisodes = qint16(c[u"NbEpisodes"].toInt());
    g.Credits.Duree = quint8(c[u"Duree"].toInt());
    g.AvecGenerique = quint8(o[u"AvecGenerique"].toInt());
    const QJsonObject a = o[u"Auteurs"].toObject();
    g.Auteurs = {Octets(a[u"Interpretes"]), Octets(a[u"Parolier"]), Octets(a[u"Compositeur"]),
                 Octets(a[u"Editeur"])};
    g.Divers2 = quint8(o[u"Divers2"].toInt());
    // "numero" is the stored index, where 0 means no title and 1 the first one. The "index" beside
    // it counts from 0 and would be off by one here.
    g.IndexTitre = Numero(o[u"IndexTitre"]);
    g.DansCollection = quint8(o[u"DansCollection"].toInt());
    // "Numero" counts from 0 and is present even for an entry in no volume, unlike the "volume" of
    // the same object, which counts from 1 or is null.
    g.Volume = {quint8(o[u"Volume"][u"Numero"].toInt()), Octets(o[u"Volume"][u"Divers3"])};
    g.Divers4 = quint8(o[u"Divers4"].toInt());
    g.Divers5 = Octets(o[u"Divers5"]);
    g.Divers6 = quint8(o[u"Divers6"].toInt());
    g.Divers7 = Octets(o[u"Divers7"]);
    const QJsonArray annexes = o[u"Annexes"].toArray();
    // A record has exactly two annexes. Should the array be shorter, the absent one reads as an
    // empty object: its value is 0 and its texts are empty, with a warning from Octets for each.
    for (int i = 0; i < 2; ++i) {
        const QJsonObject x = annexes[i].toObject();
        g.Annexes[i] = {qint16(x[u"Valeur"].toInt()), Octets(x[u"Texte1"]), Octets(x[u"Texte2"]),
                        Octets(x[u"Texte3"])};
    }
    return g;
}

// Every text of two entries, to compare them where reading stopped early.
QList<QByteArray> Textes(const Generique &vue)
{
    // A GeneriqueLibre converts to the view type when passed, so that the record remade from JSON
    // and the one in the collection go through the same copy before they are compared.
    const GeneriqueLibre g = CopieLibre(vue);
    // Texts only, with the list of channels as raw bytes. Numbers such as Genre or Duree are not
    // compared here; for a file read to its end, the byte comparison in allerRetour covers them. A
    // text field added to the record must be added here too.
    return {g.NomFichier,        g.Divers1,
            g.Intitule,          g.Paroles,
            g.Complement,        g.Credits.NomOriginal,
            g.Credits.Origine,   g.Auteurs.Interpretes,
            g.Auteurs.Parolier,  g.Auteurs.Compositeur,
            g.Auteurs.Editeur,   g.Volume.Divers3,
            g.Divers5,           g.Divers7,
            g.Annexes[0].Texte1, g.Annexes[0].Texte2,
            g.Annexes[0].Texte3, g.Annexes[1].Texte1,
            g.Annexes[1].Texte2, g.Annexes[1].Texte3,
            g.DateFiche.Texte,   g.Credits.AutresChaines};
}

// The parent's text of an entry's node in a view, or nothing without a node.
QString GroupeDe(const Collection &c, int vue, const QString &cle)
{
    // Sorts the whole collection into a fresh tree for the view asked for, then finds the entry by
    // its key. A node at the root has a negative Parent, and gives an empty string just as an
    // absent node or a parent without text does.
    Arbre a;
    TrierArbre(a, c, vue, false, SansProgression());
    const int n = a.Trouver(cle);
    return n >= 0 && a[n].Parent >= 0 ? a[a[n].Parent].Text : QString();
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, to fill its rows. No state is kept between tests: each builds its own collection, so
// their order does not matter. Most set one field of an otherwise empty entry, then look for it in
// the sheet or a view and in the JSON, the CSV and the database.
class TestExportation : public QObject {
    Q_OBJECT

private slots:
    void paroles_data();
    void paroles();
    void allerRetour_data();
    void allerRetour();
    void toutOctet();
    void exempleCrlf();
    void date_data();
    void date();
    void annee_data();
    void annee();
    void autresChaines_data();
    void autresChaines();
    void typeEmission_data();
    void typeEmission();
    void lettre_data();
    void lettre();
    void volume_data();
    void volume();
    void titre_data();
    void titre();
};

// The flag is true when no CR or LF stands outside a CR LF pair, and the text then has a plain LF
// for each pair. One stray CR or LF makes it false, and the text keeps its line ends as they are.
void TestExportation::paroles_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("crlf");

    // Without any line end nothing contradicts CR LF, so the flag is true, as for the single line
    // below.
    QTest::newRow("empty") << QByteArray() << QString() << true;
    QTest::newRow("one line") << QByteArray("la la") << S(u"la la") << true;
    QTest::newRow("CR LF lines") << QByteArray("a\r\n\r\nb\r\n") << S(u"a\n\nb\n") << true;
    QTest::newRow("LF alone: kept") << QByteArray("a\nb") << S(u"a\nb") << false;
    QTest::newRow("CR alone: kept") << QByteArray("a\rb") << S(u"a\rb") << false;
    // Turning only the pair into LF would give "a\nb\nc", from which nobody could tell which LF
    // had a CR before it. Hence the whole text is kept.
    QTest::newRow("mixed: kept") << QByteArray("a\r\nb\nc") << S(u"a\r\nb\nc") << false;
    QTest::newRow("CR at the end") << QByteArray("a\r\nb\r") << S(u"a\r\nb\r") << false;
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << S(u"a\r\r\nb") << false;
    // The byte 9C is œ in Windows-1252 but a control character in Latin-1, so this row fails if
    // the text is decoded as Latin-1.
    QTest::newRow("accents") << QByteArray("\xC9t\xE9\r\n\x9C") << S(u"Été\nœ") << true;
    // Counted eight bytes at a time: a pair across two words, a CR ending a
    // word before a byte that is no LF.
    QTest::newRow("CR LF across bytes 7 and 8")
        << QByteArray("couplet\r\nrefrain") << S(u"couplet\nrefrain") << true;
    QTest::newRow("CR at byte 7, LF at byte 9")
        << QByteArray("couplet\rx\nrefrain") << S(u"couplet\rx\nrefrain") << false;
    // Moves one pair through three words of eight bytes. At 7 and 15 the pair straddles two words;
    // at 22, the last start that leaves room for the LF, it ends the text. The expected text has
    // 23 characters, as the pair becomes one.
    for (int p = 0; p < 23; ++p) {
        QByteArray octets(24, 'a');
        octets[p] = '\r';
        octets[p + 1] = '\n';
        QString texte(23, u'a');
        texte[p] = u'\n';
        QTest::addRow("24 bytes, CR LF at byte %d", p) << octets << texte << true;
    }
}

void TestExportation::paroles()
{
    QFETCH(QByteArray, octets);
    QFETCH(QString, texte);
    QFETCH(bool, crlf);
    const ParolesExportees p = ExporterParoles(octets);
    QCOMPARE(p.Texte, texte);
    QCOMPARE(p.Crlf, crlf);
    QByteArray retour;
    // The way back must give the original bytes from the text and the flag alone, for the kept
    // texts as well as for the converted ones.
    QVERIFY(ReprendreParoles(p, retour));
    QCOMPARE(retour, octets);
}

void TestExportation::allerRetour_data()
{
    QTest::addColumn<QString>("chemin");
    // False for a file read to its end that cannot be written again as it
    // is: the records keep a list's elements, not its dimensions, and a
    // header's last index below -1 reads as -1.
    QTest::addColumn<bool>("refaisable");
    QTest::newRow("exemple.wzk") << QStringLiteral(TIRLOU_EXEMPLE) << true;
    const QStringList pasRefaisables = {QStringLiteral("dimensions-5.wzk"),
                                        QStringLiteral("entete-moins-2.wzk"),
                                        QStringLiteral("entete-moins-32768.wzk")};
    const QDir corpus(QStringLiteral(TIRLOU_CORPUS));
    // A file put in the corpus folder gets its row without any change here, and is expected to be
    // rewritten identically unless its name is in the list above.
    for (const QString &f : corpus.entryList({QStringLiteral("*.wzk")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(f)) << corpus.filePath(f) << !pasRefaisables.contains(f);
}

// The JSON alone gives back every record read; written out again, a file
// read to its end is the same bytes up to where reading ended.
void TestExportation::allerRetour()
{
    QFETCH(QString, chemin);
    QFETCH(bool, refaisable);
    Collection c;
    const RapportLecture r = ChargerFichier(c, chemin, SansProgression());
    // Only opening is required: a file whose reading stops early still goes through the
    // comparisons below, with the records read before the stop.
    QVERIFY(r.Ouvert);
    const QJsonObject j = Json(c, r);
    const QJsonObject entete = j[u"entete"].toObject();
    QCOMPARE(entete[u"version"].toInt(), int(c.VersionBase));
    QCOMPARE(entete[u"dernierGenerique"].toInt(), c.DernierGenerique());
    QCOMPARE(j[u"lecture"][u"complete"].toBool(), r.Cause == Arret::Aucun);
    // The position passes through a JSON double, which is exact for any size below 2^53 bytes.
    QCOMPARE(qint64(j[u"lecture"][u"octet"].toDouble()), r.Position);

    QVector<TitreLibre> titres;
    for (const QJsonValue t : j[u"titres"].toArray())
        titres.append({Octets(t[u"Nom"]), Octets(t[u"Divers"])});
    // Compared with the records stored, not with the count the header announces, which can be
    // higher when reading stopped early.
    QCOMPARE(titres.size(), c.Titres.Stockes());
    for (qsizetype i = 0; i < titres.size(); ++i) {
        QCOMPARE(titres[i].Nom, c.Titres[i].Nom);
        QCOMPARE(titres[i].Divers, c.Titres[i].Divers);
    }
    QVector<GeneriqueLibre> generiques;
    for (const QJsonValue g : j[u"generiques"].toArray())
        generiques.append(GeneriqueDe(g.toObject()));
    QCOMPARE(generiques.size(), c.Generiques.Stockes());
    for (qsizetype i = 0; i < generiques.size(); ++i)
        QCOMPARE(Textes(generiques[i]), Textes(c.Generiques[i]));

    // Rewriting makes sense only when all announced records were read. The last index is one less
    // than the count: a header giving -1 announces none and agrees with 0 records. Other files end
    // their test here, having passed the checks above.
    if (!refaisable || r.Cause != Arret::Aucun || generiques.size() != c.DernierGenerique() + 1
        || titres.size() != c.DernierTitre() + 1)
        return;
    // The date, titles and entries come from the JSON. The version is taken from the collection,
    // but was found equal to the JSON's above.
    QByteArray refait = Fichier(c.VersionBase, VariantDe(entete[u"date"].toObject()), titres,
                                generiques);
    // Reading may end before the end of the file, so the new bytes are compared with that many
    // from its start and anything after them is left out.
    QCOMPARE(refait.size(), r.Position);
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(refait == f.read(r.Position));
}

// Every byte of the code page in a text comes back, the five it leaves
// unassigned and NUL too; a text variant and a currency keep their values.
void TestExportation::toutOctet()
{
    // Bytes 0 to 255 in order hold an LF at 10 and a CR at 13, which are not a pair. As lyrics
    // this text must therefore keep its line ends, which the last check of the test confirms.
    QByteArray tous;
    for (int b = 0; b < 256; ++b)
        tous.append(char(b));
    GeneriqueLibre g;
    g.NomFichier = "cle";
    g.Intitule = tous;
    g.Paroles = tous;
    g.Divers7 = tous;
    g.DateFiche.Type = VarTexte;
    g.DateFiche.Texte = "hier, \"vers midi\"";
    g.Credits.AutresChaines = QByteArray(1, char(255));
    Variant monnaie;
    monnaie.Type = VarMonnaie;
    // This is 2^53 + 1: taken through a double it would come back as 9007199254740992, so the
    // check on Monnaie fails if the exact string is not used.
    monnaie.Monnaie = 9007199254740993LL; // past a double's exact integers
    monnaie.Nombre = double(monnaie.Monnaie) / 10000;
    Collection c;
    // The entry is written as a file in memory and read back first, so the export works on records
    // as the reader makes them. The currency variant is put in the header's date, the text variant
    // in the entry's.
    QVERIFY(LireCollection(c, Fichier(3, monnaie, {}, {g}), SansProgression()).Cause
            == Arret::Aucun);
    const QJsonObject j = Json(c, {true, Echec::Aucun, Arret::Aucun, 0});
    const GeneriqueLibre retour = GeneriqueDe(j[u"generiques"][0].toObject());
    QCOMPARE(retour.Intitule, tous);
    QCOMPARE(retour.Paroles, tous);
    QCOMPARE(retour.Divers7, tous);
    QCOMPARE(retour.DateFiche.Texte, g.DateFiche.Texte);
    QCOMPARE(j[u"generiques"][0][u"DateFiche"][u"valeur"].toString(), S(u"hier, \"vers midi\""));
    QCOMPARE(VariantDe(j[u"entete"][u"date"].toObject()).Monnaie, monnaie.Monnaie);
    QCOMPARE(j[u"generiques"][0][u"ParolesCrlf"].toBool(), false);
}

void TestExportation::annee_data()
{
    QTest::addColumn<int>("annee");
    QTest::addColumn<QString>("diffusion"); // empty: no year

    // The calendar year is the stored number plus 1959: 1 gives 1960, 25 gives 1984 and -32768
    // gives -30809. Zero is set apart as unknown and does not give 1959.
    QTest::newRow("1") << 1 << S(u"1960");
    QTest::newRow("25") << 25 << S(u"1984");
    QTest::newRow("0: unknown") << 0 << QString();
    QTest::newRow("-1") << -1 << S(u"1958");
    QTest::newRow("smallest") << -32768 << S(u"-30809");
    // 30808 + 1959 is 32767, which still fits 16 bits signed. The next stored value, 30809, would
    // give 32768, and counts as having no year instead of wrapping to a negative one.
    QTest::newRow("32767, the last 16-bit year") << 32767 - 1959 << S(u"32767");
    QTest::newRow("past 16 bits") << 32767 - 1958 << QString();
    QTest::newRow("largest") << 32767 << QString();
}

// The year of the first broadcast is the same on the sheet, in the year view
// and in the three exports, and so is its absence.
void TestExportation::annee()
{
    QFETCH(int, annee);
    QFETCH(QString, diffusion);
    GeneriqueLibre g = EntreeVide();
    g.AvecCredits = 1;
    g.Credits.Annee = qint16(annee);
    const Collection c = UneEntree(g);

    const QString fiche = FicheTexte(c, 0);
    // The line is sought with the line ends on both sides, so a year with extra digits or text
    // after it does not match.
    const QString ligne = S(u"\r\n         Première diffusion : ");
    if (diffusion.isEmpty())
        QVERIFY(!fiche.contains(ligne));
    else
        QVERIFY(fiche.contains(ligne + diffusion + S(u"\r\n")));
    QCOMPARE(GroupeDe(c, VueAnnee, S(u"cle")), diffusion.isEmpty() ? S(u"???") : diffusion);
    const QJsonValue json = Json(c, {})[u"generiques"][0][u"Credits"][u"AnneeDiffusion"];
    QCOMPARE(json,
             diffusion.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(diffusion.toInt()));
    QCOMPARE(LigneCsv(c)[S(u"AnneeDiffusion")], diffusion);
    QCOMPARE(LigneBase(c)[S(u"AnneeDiffusion")], diffusion);
}

void TestExportation::autresChaines_data()
{
    QTest::addColumn<QByteArray>("autres");
    QTest::addColumn<QStringList>("noms");

    QTest::newRow("the single 255: none") << QByteArray(1, char(255)) << QStringList();
    QTest::newRow("an empty list") << QByteArray() << QStringList();
    // The size and fill constructor is needed for a NUL byte: built from a string literal, the
    // array would stop at it and be the empty list of the row above.
    QTest::newRow("0 names TF1") << QByteArray(1, 0) << QStringList{S(u"TF1")};
    QTest::newRow("2 and 5") << QByteArray("\x02\x05") << QStringList{S(u"FR3"), S(u"M6")};
    QTest::newRow("15, the last") << QByteArray("\x0f") << QStringList{S(u"Cartoon N.")};
    // A number without a name is skipped and does not end the list: the 2 after it still gives
    // FR3. The 255 in the middle of the next row behaves likewise.
    QTest::newRow("16, past the table") << QByteArray("\x10\x02") << QStringList{S(u"FR3")};
    QTest::newRow("255 among others")
        << QByteArray("\x01\xff\x0e") << QStringList{S(u"Antenne 2"), S(u"Série Club")};
    QTest::newRow("two 255s") << QByteArray("\xff\xff") << QStringList();
}

// The further channels: the sheet's line and the three exports name the
// same.
void TestExportation::autresChaines()
{
    QFETCH(QByteArray, autres);
    QFETCH(QStringList, noms);
    GeneriqueLibre g = EntreeVide();
    g.AvecCredits = 1;
    // The main channel counts from 1 while the further ones count from 0, so 1 here and a byte 0
    // in the list both name TF1. The sheet's line starts with the main one, and the exports' list
    // leaves it out.
    g.Credits.NumChaine = 1;
    g.Credits.AutresChaines = autres;
    const Collection c = UneEntree(g);

    QStringList ligne{S(u"TF1")};
    ligne += noms;
    QVERIFY(FicheTexte(c, 0).contains(S(u"\r\n     Chaîne(s) de diffusion : ")
                                      + ligne.join(S(u", ")) + S(u"\r\n")));
    QStringList json;
    for (const QJsonValue v :
         Json(c, {})[u"generiques"][0][u"Credits"][u"AutresChaines"][u"noms"].toArray())
        json << v.toString();
    QCOMPARE(json, noms);
    QCOMPARE(TexteCellule(LigneCsv(c)[S(u"AutresChainesTextes")]), noms.join(S(u", ")));
    QCOMPARE(LigneBase(c)[S(u"AutresChainesTextes")], noms.join(S(u", ")));
}

void TestExportation::typeEmission_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("nom"); // empty: no kind

    QTest::newRow("0") << 0 << S(u"Dessin Animé");
    QTest::newRow("1") << 1 << S(u"Émission");
    QTest::newRow("2") << 2 << S(u"Série");
    QTest::newRow("3") << 3 << QString();
    QTest::newRow("255") << 255 << QString();
}

// The kind of show: the sheet's sub-heading, underlined to its width, and the
// name the three exports give.
void TestExportation::typeEmission()
{
    QFETCH(int, type);
    QFETCH(QString, nom);
    GeneriqueLibre g = EntreeVide();
    g.AvecCredits = 1;
    g.Credits.TypeEmission = quint8(type);
    const Collection c = UneEntree(g);

    const QString fiche = FicheTexte(c, 0);
    const QString credits = S(u"Crédits\r\n                         =======");
    // indexOf gives -1 when the heading is absent, which makes this one less than the heading's
    // size and fails the next check. That check must come before the text after the heading is
    // looked at.
    const qsizetype apres = fiche.indexOf(credits) + credits.size();
    QVERIFY(apres > credits.size());
    // With a kind, a blank line and the sub-heading follow. The underline is two longer than the
    // name, to run under the " :" as well: "Série" gets 7 dashes. Without a kind, no blank line
    // may follow directly.
    if (nom.isEmpty())
        QVERIFY(!fiche.mid(apres).startsWith(S(u"\r\n\r\n")));
    else
        QVERIFY(fiche.mid(apres).startsWith(S(u"\r\n\r\n") + nom + S(u" :\r\n")
                                            + QString(nom.size() + 2, u'-') + S(u"\r\n")));
    const QJsonValue json = Json(c, {})[u"generiques"][0][u"Credits"][u"TypeEmission"][u"texte"];
    QCOMPARE(json, nom.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(nom));
    QCOMPARE(LigneCsv(c)[S(u"TypeEmissionTexte")], nom);
    QCOMPARE(LigneBase(c)[S(u"TypeEmissionTexte")], nom);
}

void TestExportation::lettre_data()
{
    QTest::addColumn<int>("lettre");
    QTest::addColumn<QString>("nom"); // empty: no name, the views' "?" group

    // The character's code is the number plus 65: 0 is A, 30 is 95 or the underscore, 136 is 201
    // or É, and 190 is 255, the last byte. 191 would need 256 and has no name.
    QTest::newRow("0") << 0 << S(u"A");
    QTest::newRow("25") << 25 << S(u"Z");
    QTest::newRow("30, past Z") << 30 << S(u"_");
    QTest::newRow("136, a letter of the code page") << 136 << S(u"É");
    QTest::newRow("190, the last") << 190 << S(u"ÿ");
    QTest::newRow("191, past the code page") << 191 << QString();
}

// The letter group of an entry without a show title: the alphabetical
// view's letter node and the name the three exports give.
void TestExportation::lettre()
{
    QFETCH(int, lettre);
    QFETCH(QString, nom);
    GeneriqueLibre g = EntreeVide();
    g.Lettre = quint8(lettre);
    const Collection c = UneEntree(g);

    QCOMPARE(GroupeDe(c, VueAlphabetique, S(u"cle")), nom.isEmpty() ? S(u"?") : nom);
    const QJsonValue json = Json(c, {})[u"generiques"][0][u"Lettre"][u"texte"];
    QCOMPARE(json, nom.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(nom));
    // The CSV has the name under "Lettre", while in the database it is under "LettreTexte".
    QCOMPARE(LigneCsv(c)[S(u"Lettre")], nom);
    QCOMPARE(LigneBase(c)[S(u"LettreTexte")], nom);
}

// The sample's lyrics all end their lines with CR LF: every entry says so.
void TestExportation::exempleCrlf()
{
    Collection c;
    QCOMPARE(ChargerFichier(c, QStringLiteral(TIRLOU_EXEMPLE), SansProgression()).Cause,
             Arret::Aucun);
    // Without this check, an empty collection would pass the loops below with nothing tested.
    QVERIFY(c.Generiques.Stockes() > 0);
    const QJsonArray generiques = Json(c, {})[u"generiques"].toArray();
    QCOMPARE(generiques.size(), c.Generiques.Stockes());
    for (qsizetype i = 0; i < generiques.size(); ++i)
        QVERIFY2(generiques[i][u"ParolesCrlf"].toBool(), qPrintable(QString::number(i)));
    const QList<QStringList> csv = CellulesCsv(QString::fromUtf8(ExporterCsv(c)));
    // value() gives an empty row if the CSV has none, so that a lost header shows as a failed
    // check and not as an access out of range.
    const qsizetype colonne = csv.value(0).indexOf(S(u"ParolesCrlf"));
    QVERIFY(colonne >= 0);
    QCOMPARE(csv.size(), c.Generiques.Stockes() + 1);
    // Row 0 is the header, so the entry's index is one less than the row's. A row too short gives
    // an empty cell and fails.
    for (qsizetype i = 1; i < csv.size(); ++i)
        QVERIFY2(csv[i].value(colonne) == u"1", qPrintable(QString::number(i - 1)));
}

void TestExportation::date_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("jours");
    QTest::addColumn<QJsonValue>("json");
    QTest::addColumn<QString>("csv");

    // For days that have a calendar form, the JSON and the CSV must give the same ISO text.
    const auto date = [](const char *nom, double jours, const char16_t *iso) {
        QTest::newRow(nom) << int(VarDate) << jours << QJsonValue(S(iso)) << S(iso);
    };
    date("day 0", 0, u"1899-12-30");
    date("noon", 36526.5, u"2000-01-01T12:00:00");
    date("one millisecond", 36526 + 1 / 86400000.0, u"2000-01-01T00:00:00.001");
    // 0.99999999 of a day is 86399999.136 ms, so the time is 23:59:59.999.
    date("0.99999999 day", 36526.99999999, u"2000-01-01T23:59:59.999");
    // Rounded to the millisecond, these are midnight: they stay in their day.
    date("0.4 ms before midnight", 36526.9999999954, u"2000-01-01T23:59:59.999");
    date("0.1 ms before midnight", 36526 + (86400000 - 0.1) / 86400000.0,
         u"2000-01-01T23:59:59.999");
    // The whole part counts days back from day 0 and the fraction is still a time going forward:
    // -1.5 is day -1 at noon. Rounding down to -2 first would give 28 December.
    date("before day 0: the fraction is the time", -1.5, u"1899-12-29T12:00:00");
    date("before day 0, 0.4 ms before midnight", -0.9999999954, u"1899-12-30T23:59:59.999");
    date("31 December 9999", 2958465.25, u"9999-12-31T06:00:00");
    date("1 January 100", -657434, u"0100-01-01");
    // 2958465 is 31 December 9999, the last day written as a date. From the next one on, as before
    // -657434 at the other end, the plain number is exported so that nothing is lost.
    QTest::newRow("past the year 9999: the day count")
        << int(VarDate) << 2958466.0 << QJsonValue(2958466) << S(u"2958466");
    QTest::newRow("before the year 100")
        << int(VarDate) << -657435.5 << QJsonValue(-657435.5) << S(u"-657435.5");
    // JSON has no infinity or NaN, so both are exported as no value, like the empty and null types
    // below.
    QTest::newRow("infinite") << int(VarDate) << qInf() << QJsonValue(QJsonValue::Null)
                              << QString();
    QTest::newRow("undefined") << int(VarDate) << qQNaN() << QJsonValue(QJsonValue::Null)
                               << QString();
    QTest::newRow("empty") << int(VarVide) << 0.0 << QJsonValue(QJsonValue::Null) << QString();
    QTest::newRow("null") << int(VarNull) << 0.0 << QJsonValue(QJsonValue::Null) << QString();
    QTest::newRow("16-bit integer") << int(VarEntier16) << -5.0 << QJsonValue(-5) << S(u"-5");
    QTest::newRow("real") << int(VarReel64) << 0.25 << QJsonValue(0.25) << S(u"0.25");
}

// The sheet's date as the three exports write it; the database keeps a
// number a number.
void TestExportation::date()
{
    QFETCH(int, type);
    QFETCH(double, jours);
    QFETCH(QJsonValue, json);
    QFETCH(QString, csv);
    GeneriqueLibre g = EntreeVide();
    g.DateFiche.Type = quint16(type);
    g.DateFiche.Nombre = jours;
    const Collection c = UneEntree(g);
    QCOMPARE(Json(c, {})[u"generiques"][0][u"DateFiche"][u"valeur"], json);
    QCOMPARE(LigneCsv(c)[S(u"DateFiche")], csv);
    const QString base = LigneBase(c)[S(u"DateFiche")];
    // Numbers are compared as doubles, so the way the database's value is put into text does not
    // count.
    if (json.isDouble())
        QCOMPARE(base.toDouble(), json.toDouble());
    else
        QCOMPARE(base, json.toString());
    // QCOMPARE holds a null string and an empty one to be equal, so this check is what tells an
    // absent value in the database from an empty text.
    QCOMPARE(base.isNull(), json.isNull());
}

void TestExportation::volume_data()
{
    QTest::addColumn<int>("dansCollection");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("volume"); // empty: in no volume

    // The stored number counts from 0 and the volume shown from 1.
    QTest::newRow("volume 1") << 1 << 0 << S(u"1");
    QTest::newRow("volume 12") << 1 << 11 << S(u"12");
    QTest::newRow("any other than 0 is in") << 7 << 2 << S(u"3");
    QTest::newRow("in no volume") << 0 << 0 << QString();
    // DansCollection decides, not the number: a number left in an entry outside the volumes is not
    // shown.
    QTest::newRow("in no volume, a number all the same") << 0 << 5 << QString();
    // 255 + 1 does not fit a byte: added in 8 bits, it would give volume 0.
    QTest::newRow("the last byte") << 1 << 255 << S(u"256");
}

// The volume: the sheet's last line and the three exports give the same
// number, from 1, and no number for an entry in no volume.
void TestExportation::volume()
{
    QFETCH(int, dansCollection);
    QFETCH(int, numero);
    QFETCH(QString, volume);
    GeneriqueLibre g = EntreeVide();
    g.DansCollection = quint8(dansCollection);
    g.Volume.Numero = quint8(numero);
    const Collection c = UneEntree(g);

    const QString fiche = FicheTexte(c, 0);
    if (volume.isEmpty())
        QVERIFY(!fiche.contains(S(u"Collection vol.")));
    else
        QVERIFY(fiche.endsWith(S(u"Collection vol.") + volume + S(u"\r\n")));
    const QJsonValue json = Json(c, {})[u"generiques"][0][u"Volume"];
    QCOMPARE(json[u"volume"],
             volume.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(volume.toInt()));
    // The raw number is exported whether the entry is in a volume or not, which lets allerRetour
    // write the same byte again.
    QCOMPARE(json[u"Numero"].toInt(), numero);
    QCOMPARE(LigneCsv(c)[S(u"Volume")], volume);
    QCOMPARE(LigneBase(c)[S(u"Volume")], volume);
}

void TestExportation::titre_data()
{
    QTest::addColumn<int>("indexTitre");
    QTest::addColumn<QString>("index"); // empty: no title
    QTest::addColumn<QString>("titre");

    QTest::newRow("no title") << 0 << QString() << QString();
    QTest::newRow("the first title") << 1 << S(u"0") << S(u"Galopin");
    // The stored 2 means index 1, but the collection has a single title. The index is still
    // exported, with no name beside it.
    QTest::newRow("past the titles") << 2 << S(u"1") << QString();
}

// The show title an entry belongs to, by the same index from 0 in the three
// exports, as the titles count; the view files it under that title.
void TestExportation::titre()
{
    QFETCH(int, indexTitre);
    QFETCH(QString, index);
    QFETCH(QString, titre);
    GeneriqueLibre g = EntreeVide();
    // Letter 3 is D. It is the group expected only when the entry has no title; an index past the
    // titles gives a group without text, not the letter.
    g.Lettre = 3;
    g.IndexTitre = quint8(indexTitre);
    const Collection c = UneEntree(g);

    const QString groupe = GroupeDe(c, VueAlphabetique, S(u"cle"));
    QCOMPARE(groupe, indexTitre == 0 ? S(u"D") : titre);
    const QJsonObject j = Json(c, {});
    const QJsonValue json = j[u"generiques"][0][u"IndexTitre"];
    QCOMPARE(json[u"numero"].toInt(), indexTitre);
    QCOMPARE(json[u"index"],
             index.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(index.toInt()));
    QCOMPARE(json[u"texte"], titre.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(titre));
    // The exported index must lead to the same name in the JSON's own list of titles, so a reader
    // can follow it without adjusting it.
    if (!titre.isEmpty())
        QCOMPARE(j[u"titres"][index.toInt()][u"Nom"].toString(), titre);
    const QMap<QString, QString> csv = LigneCsv(c);
    QCOMPARE(csv[S(u"IndexTitre")], index);
    QCOMPARE(csv[S(u"Titre")], titre);
    const QMap<QString, QString> base = LigneBase(c);
    QCOMPARE(base[S(u"IndexTitre")], index);
    QCOMPARE(base[S(u"Titre")], titre);
}

// This main() makes no application object, so a test added here cannot count on an event loop or
// on anything else that needs QCoreApplication.
QTEST_APPLESS_MAIN(TestExportation)
#include "tst_exportation.moc"
