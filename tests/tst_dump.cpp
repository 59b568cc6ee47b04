// tirlou-dump, run as a separate program on collection files written here.
#include <QByteArrayList>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "export/sortieutf8.h"
#include "model/collection.h"
#include "tests/fixture/dump.h"
#include "model/cp1252.h"
#include "sheet/fiche.h"
#include "writer/ecriture.h"

using namespace tirlou;
using namespace tirlou::ecriture;
using namespace tirlou::essai;

namespace {

// A day as a variant date holds it: the number of days since 30 December 1899. Jour(2000, 1, 9)
// gives 36534; a time of day would be the fraction, zero here.
double Jour(int a, int m, int j) { return double(QDate(1899, 12, 30).daysTo(QDate(a, m, j))); }

const Variant kDateCollection = Variant::Date(Jour(2001, 4, 22));

// Builds a plain entry whose lyrics and sheet date are the same every time, so a search in the
// lyrics can hit all of them. AvecGenerique is set only where performers are given.
GeneriqueLibre Entree(const QString &cle, const QString &intitule, const QString &interpretes = {})
{
    GeneriqueLibre g;
    g.NomFichier = Cp(cle);
    g.DateFiche = Variant::Date(Jour(2000, 1, 9));
    g.Intitule = Cp(intitule);
    g.Paroles = Cp(u"Couplet\r\nRefrain");
    // A single byte 255, for which the CSV test expects no channel name.
    g.Credits.AutresChaines = QByteArray(1, char(255));
    g.AvecGenerique = interpretes.isEmpty() ? 0 : 1;
    g.Auteurs.Interpretes = Cp(interpretes);
    return g;
}

// The tests below rely on the position of these five entries: the listing, the hits of the
// searches and the file offsets follow from it. Entry 1 has an empty key and title, entry 3 a key
// with capitals, entries 2 and 4 letters outside ASCII.
QVector<GeneriqueLibre> Entrees()
{
    QVector<GeneriqueLibre> e = {
        Entree(QStringLiteral("abc"), QStringLiteral("La Bataille"),
               QStringLiteral("Odeline\r\net Firmulin")),
        Entree(QString(), QString()),
        Entree(QStringLiteral(u"été"), QStringLiteral(u"Été des hiboux"),
               QStringLiteral(u"Clarimée")),
        Entree(QStringLiteral("k-ZU"), QStringLiteral("Samovar")),
        Entree(QStringLiteral(u"œuf"), QStringLiteral(u"Balade de l'œuf")),
    };
    // A reference into the list: appending to e after this could move the entries and leave it
    // dangling.
    GeneriqueLibre &riche = e[0];
    riche.Complement = Cp(u"Version longue");
    riche.AvecCredits = 1;
    riche.Credits.TypeEmission = 0;
    riche.Credits.NomOriginal = Cp(u"Kôtenpa");
    riche.Credits.Jour = 1;
    riche.Credits.Mois = 9;
    // Years count from 1959, so 26 is the 1985 that the CSV test expects in AnneeDiffusion.
    riche.Credits.Annee = 26;
    riche.Credits.NumChaine = 5;
    // The two channel fields number differently: 5 in NumChaine is La 5, while the bytes 2 and 5
    // here are FR3 and M6. The sheet lists them in that order, the main one first.
    riche.Credits.AutresChaines = QByteArray("\x02\x05", 2);
    riche.Credits.Origine = Cp(u"Japon");
    riche.Credits.NbEpisodes = 52;
    riche.Credits.Duree = 26;
    riche.Auteurs.Editeur = Cp(u"Productions Grelot");
    riche.DansCollection = 1;
    // Counted from 0: the sheet says "vol.3".
    riche.Volume.Numero = 2;
    // AvecGenerique stays 0 for this entry, yet the publisher search must find it, so that search
    // goes by the text and not by the flag.
    e[3].Auteurs.Editeur = Cp(u"Tumulte");
    return e;
}

// DebutEntree writes just the first title, so a second one here would make its offsets wrong.
QVector<TitreLibre> Titres() { return {TitreLibre{Cp(u"La Bataille"), {}}}; }

// The offset of entry `n` in the file of Entrees(), or the file's size for n = 5.
qint64 DebutEntree(int n)
{
    const QVector<GeneriqueLibre> e = Entrees();
    EcrivainWzk w;
    // Writes the same header, title and first n entries as the full file has, then measures. The
    // header is given the highest index and not the count: 4 for five entries.
    w.EnTete(3, kDateCollection, qint16(e.size() - 1), 0).EcrireTitre(Titres()[0]);
    for (int i = 0; i < n; ++i)
        w.EcrireGenerique(e[i]);
    return w.Octets().size();
}

// Drops one final line end, so "a\nb\n" gives two lines and not a third, empty one. Empty output
// gives an empty list, where split alone would give one empty line.
QByteArrayList Lignes(QByteArray s)
{
    if (s.endsWith('\n'))
        s.chop(1);
    return s.isEmpty() ? QByteArrayList() : s.split('\n');
}

} // namespace

// The tests share one collection file, written once by initTestCase; those that need a damaged or
// renamed file write another beside it, so their order does not matter.
class TestDump : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void liste();
    void listeVide();
    void fiche_data();
    void fiche();
    void recherche_data();
    void recherche();
    void fichierAbsent_data();
    void fichierAbsent();
    void mauvaisArguments_data();
    void mauvaisArguments();
    void aide_data();
    void aide();
    void parSonNom_data();
    void parSonNom();
    void finDesOptions();
    void fichierTronque_data();
    void fichierTronque();
    void donneeIllisible();
    void exemple();
    void exportControles();

private:
    QString Chemin(const QString &nom) const { return dossier_.filePath(nom); }

    // Removed with its files when the test object goes.
    QTemporaryDir dossier_;
    QString collection_;
};

void TestDump::initTestCase()
{
    // A failure in this function ends the run, since Qt Test then skips the tests: without the
    // program or the collection their results would mean nothing.
    QVERIFY(dossier_.isValid());
    QVERIFY(QFileInfo(QStringLiteral(TIRLOU_DUMP)).isExecutable());
    collection_ = Chemin(QStringLiteral("collection.wzk"));
    QVERIFY(EcrireSurDisque(collection_, Fichier(3, kDateCollection, Titres(), Entrees())));
}

void TestDump::liste()
{
    const Sortie s = LancerDump({collection_});
    QCOMPARE(s.fin, QProcess::NormalExit);
    QCOMPARE(s.code, 0);
    QCOMPARE(s.err, QByteArray());
    QVERIFY(s.out.endsWith('\n'));
    // The listing ends its lines with LF alone, unlike the sheets, which use CR LF.
    QVERIFY(!s.out.contains('\r'));
    // Index, key and display name, parted by tabs. The display name has a capital first and small
    // letters after it: "k-ZU" becomes "K-zu".
    const QByteArrayList attendu = {
        "Version : 3 (22/04/2001)",
        "Total : 5",
        "0\tabc\tAbc",
        "1\t\t", // no display name for an empty key
        QStringLiteral(u"2\tété\tÉté").toUtf8(),
        "3\tk-ZU\tK-zu",
        QStringLiteral(u"4\tœuf\tŒuf").toUtf8(),
    };
    QCOMPARE(Lignes(s.out), attendu);
}

void TestDump::listeVide()
{
    const QString chemin = Chemin(QStringLiteral("vide.wzk"));
    // A header without titles or entries. The third of December comes out as 03/12/1999, day first
    // and padded to two figures, where a sheet would write 3/12/1999.
    QVERIFY(EcrireSurDisque(chemin, Fichier(12, Variant::Date(Jour(1999, 12, 3)), {}, {})));
    const Sortie s = LancerDump({chemin});
    QCOMPARE(s.code, 0);
    QCOMPARE(s.err, QByteArray());
    QCOMPARE(Lignes(s.out), (QByteArrayList{"Version : 12 (03/12/1999)", "Total : 0"}));
}

void TestDump::fiche_data()
{
    QTest::addColumn<int>("n");
    // One row for each entry of Entrees(); the bound must follow if that list grows.
    for (int n = 0; n < 5; ++n)
        QTest::addRow("entry %d", n) << n;
}

// The expected sheet is made here from the record in memory, the other by the program from the
// record it read back from the file, so an error in reading shows as well as one in output.
void TestDump::fiche()
{
    QFETCH(int, n);
    const Sortie s = LancerDump({collection_, QStringLiteral("--sheet"), QString::number(n)});
    QCOMPARE(s.fin, QProcess::NormalExit);
    QCOMPARE(s.code, 0);
    QCOMPARE(s.err, QByteArray());
    // Exactly the sheet of the record as written, in UTF-8, nothing added.
    QCOMPARE(s.out, FicheTexte(Entrees()[n]).toUtf8());
    // Every line ends with CR LF.
    QVERIFY(s.out.endsWith("\r\n"));
    // Equal counts mean that no LF stands without a CR before it.
    QCOMPARE(s.out.count('\n'), s.out.count("\r\n"));
    QVERIFY(s.out.contains(QStringLiteral(u"Fiche modifiée le 9/1/2000\r\n").toUtf8()));
    // Entry 0 alone has its credits and volume filled in, so these lines can be looked for there.
    if (n == 0) {
        QVERIFY(s.out.contains(QStringLiteral(u"Crédits").toUtf8()));
        QVERIFY(s.out.contains(QStringLiteral(u"Nom original : Kôtenpa\r\n").toUtf8()));
        QVERIFY(
            s.out.contains(QStringLiteral(u"Chaîne(s) de diffusion : La 5, FR3, M6\r\n").toUtf8()));
        QVERIFY(s.out.endsWith(QStringLiteral(u"Collection vol.3\r\n").toUtf8()));
    }
}

void TestDump::recherche_data()
{
    // The column touches holds the indexes of the entries found, one per output line, in the order
    // of the collection.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QByteArrayList>("touches");

    // Titles: 0 "La Bataille", 1 "", 2 "Été des hiboux", 3 "Samovar", 4 "Balade de l'œuf".
    QTest::newRow("title la") << 1 << QStringLiteral("la") << QByteArrayList{"0", "4"};
    QTest::newRow("capitals lower-cased first")
        << 1 << QStringLiteral("LA") << QByteArrayList{"0", "4"};
    // A leading underscore ties the text to the start: "La Bataille" still matches, "Balade de
    // l'œuf", with its "la" inside, does not.
    QTest::newRow("anchored") << 1 << QStringLiteral("_la") << QByteArrayList{"0"};
    // With nothing after the underscore every title matches, the empty one of entry 1 included;
    // among performers, below, empty texts are left out.
    QTest::newRow("'_' every title")
        << 1 << QStringLiteral("_") << QByteArrayList{"0", "1", "2", "3", "4"};
    QTest::newRow("accented capitals") << 1 << QStringLiteral(u"ÉTÉ") << QByteArrayList{"2"};
    // Case is ignored but accents are not: "ÉTÉ" finds entry 2 and "ete" does not.
    QTest::newRow("accents count") << 1 << QStringLiteral("ete") << QByteArrayList{};
    QTest::newRow("oe ligature") << 1 << QStringLiteral(u"L'ŒUF") << QByteArrayList{"4"};
    QTest::newRow("keys") << 0 << QStringLiteral("k-zu") << QByteArrayList{"3"};
    // CR LF is part of the lyrics and of the text searched for, so a match can run across it.
    QTest::newRow("lyrics across a line end")
        << 2 << QStringLiteral("couplet\r\nref") << QByteArrayList{"0", "1", "2", "3", "4"};
    QTest::newRow("performers, '_' skips empty ones")
        << 3 << QStringLiteral("_") << QByteArrayList{"0", "2"};
    QTest::newRow("performer with accent")
        << 3 << QStringLiteral(u"CLARIMÉE") << QByteArrayList{"2"};
    QTest::newRow("publisher") << 6 << QStringLiteral("tumulte") << QByteArrayList{"3"};
    // No entry has a lyricist. Finding nothing is still a success: the test expects status 0 and
    // no output.
    QTest::newRow("lyricist: nobody") << 4 << QStringLiteral("_") << QByteArrayList{};
    // The snowman has no byte in code page 1252, in which the texts are stored, so it can match
    // nothing, and this is not an error either.
    QTest::newRow("outside the code page") << 1 << QStringLiteral(u"☃") << QByteArrayList{};
}

void TestDump::recherche()
{
    QFETCH(int, mode);
    QFETCH(QString, texte);
    QFETCH(QByteArrayList, touches);
    const Sortie s = LancerDump(
        {collection_, QStringLiteral("--search"), QString::number(mode), texte});
    QCOMPARE(s.fin, QProcess::NormalExit);
    QCOMPARE(s.code, 0);
    QCOMPARE(s.err, QByteArray());
    QCOMPARE(Lignes(s.out), touches);
    QVERIFY(s.out.isEmpty() || s.out.endsWith('\n'));
}

void TestDump::fichierAbsent_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString absent = Chemin(QStringLiteral("absent.wzk"));
    QTest::newRow("listing") << QStringList{absent};
    QTest::newRow("sheet") << QStringList{absent, QStringLiteral("--sheet"), QStringLiteral("0")};
    QTest::newRow("search") << QStringList{absent, QStringLiteral("--search"), QStringLiteral("1"),
                                           QStringLiteral("a")};
    // A folder exists but cannot be read as a collection, and must end the same way as a missing
    // file.
    QTest::newRow("a folder") << QStringList{dossier_.path()};
}

void TestDump::fichierAbsent()
{
    QFETCH(QStringList, arguments);
    const Sortie s = LancerDump(arguments);
    QCOMPARE(s.fin, QProcess::NormalExit);
    // Status 1 is for a file that cannot be read, 2 for a wrong command line. Here a single line
    // is expected, without the usage text that follows the errors of mauvaisArguments.
    QCOMPARE(s.code, 1);
    QCOMPARE(s.out, QByteArray());
    QVERIFY(s.err.endsWith('\n'));
    QCOMPARE(s.err.count('\n'), 1);
}

void TestDump::mauvaisArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // what standard error's first line says
    const QString f = collection_;
    const QString sheet = QStringLiteral("--sheet");
    const QString search = QStringLiteral("--search");
    const QString view = QStringLiteral("--view");
    const QString exp = QStringLiteral("--export");
    // The messages hold accents and guillemets; this turns their UTF-16 literals into QString.
    const auto a = [](const char16_t *s) { return QString::fromUtf16(s); };
    QTest::newRow("no argument") << QStringList{} << a(u"FICHIER manque");
    // The 0 belongs to --sheet, so it is not taken for the file name.
    QTest::newRow("option without file") << QStringList{sheet, a(u"0")} << a(u"FICHIER manque");
    // The valid numbers are 0 to 4, so 5 is the first one out of range.
    QTest::newRow("sheet N = number of entries")
        << QStringList{f, sheet, a(u"5")} << a(u"N hors des entrées de la collection");
    // The largest value of the signed 16-bit number in which the header is given the last entry's
    // index.
    QTest::newRow("sheet N far out")
        << QStringList{f, sheet, a(u"32767")} << a(u"N hors des entrées de la collection");
    // After --sheet, -1 is read as its value and refused for its range; where no value is awaited,
    // as with "-x" below, a leading dash makes an option.
    QTest::newRow("sheet N = -1") << QStringList{f, sheet, a(u"-1")}
                                  << a(u"N hors des entrées de la collection");
    QTest::newRow("sheet N not a number")
        << QStringList{f, sheet, a(u"abc")} << a(u"N doit être un nombre entier");
    QTest::newRow("sheet N not an integer")
        << QStringList{f, sheet, a(u"1.5")} << a(u"N doit être un nombre entier");
    QTest::newRow("sheet without N")
        << QStringList{f, sheet} << a(u"valeur manquante après « --sheet »");
    QTest::newRow("sheet with two numbers")
        << QStringList{f, sheet, a(u"0"), a(u"1")} << a(u"argument en trop « 1 »");
    QTest::newRow("mode 7") << QStringList{f, search, a(u"7"), a(u"a")}
                            << a(u"MODE doit être entre 0 et 6");
    QTest::newRow("mode -1") << QStringList{f, search, a(u"-1"), a(u"a")}
                             << a(u"MODE doit être entre 0 et 6");
    QTest::newRow("mode by an unknown name")
        << QStringList{f, search, a(u"chanteur"), a(u"a")} << a(u"MODE inconnu « chanteur »");
    QTest::newRow("search without text") << QStringList{f, search, a(u"1")} << a(u"TEXTE manque");
    // An empty text is not the same as a missing one, and has its own message.
    QTest::newRow("search for nothing")
        << QStringList{f, search, a(u"1"), QString()} << a(u"le texte cherché est vide");
    QTest::newRow("unknown option")
        << QStringList{f, a(u"--foo")} << a(u"option inconnue « --foo »");
    QTest::newRow("a word with a dash is an option")
        << QStringList{a(u"-x")} << a(u"option inconnue « -x »");
    QTest::newRow("view 4") << QStringList{f, view, a(u"4")} << a(u"VUE doit être entre 0 et 3");
    QTest::newRow("view by an unknown name")
        << QStringList{f, view, a(u"couleur")} << a(u"VUE inconnue « couleur »");
    QTest::newRow("two actions") << QStringList{f, a(u"--news"), view, a(u"1")}
                                 << a(u"une seule action à la fois");
    QTest::newRow("the same action twice")
        << QStringList{f, sheet, a(u"0"), sheet, a(u"1")} << a(u"une seule action à la fois");
    QTest::newRow("second sort without a view")
        << QStringList{f, a(u"--second-sort")} << a(u"--second-sort ne va qu'avec --view");
    // The message names the extra file by its path, so the expected text is built from it.
    QTest::newRow("a second file") << QStringList{f, f} << a(u"argument en trop « ") + f + a(u" »");
    QTest::newRow("format unknown")
        << QStringList{f, exp, a(u"xml")} << a(u"format inconnu « xml » : json, csv ou sqlite");
    QTest::newRow("database without its name")
        << QStringList{f, exp, a(u"sqlite")} << a(u"BASE manque");
    // JSON goes to standard output, so a name after it is one argument too many; sqlite, above,
    // needs one.
    QTest::newRow("JSON with a name")
        << QStringList{f, exp, a(u"json"), a(u"x.json")} << a(u"argument en trop « x.json »");
    QTest::newRow("a value given to a flag")
        << QStringList{f, a(u"--news=1")} << a(u"valeur inattendue après « --news »");
}

// Errors on standard error, one line naming what is wrong, then the usage.
void TestDump::mauvaisArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Sortie s = LancerDump(arguments);
    QCOMPARE(s.fin, QProcess::NormalExit);
    QCOMPARE(s.code, 2);
    QCOMPARE(s.out, QByteArray());
    // The first line is compared whole. The usage must follow after one empty line, which is what
    // the two line ends in the check below stand for.
    QCOMPARE(QString::fromUtf8(s.err.left(s.err.indexOf('\n'))),
             QStringLiteral("tirlou-dump: ") + message);
    QVERIFY(s.err.contains("\n\nUsage : tirlou-dump "));
}

void TestDump::aide_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The start of the output for help, the whole of it for the version: aide compares
    // accordingly.
    QTest::addColumn<QByteArray>("debut");
    const QByteArray usage = "Usage : tirlou-dump ";
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << usage;
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << usage;
    QTest::newRow("-help") << QStringList{QStringLiteral("-help")} << usage;
    // Help is given even when a file comes first, and the file is not listed.
    QTest::newRow("after a file") << QStringList{collection_, QStringLiteral("--help")} << usage;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")}
                               << QByteArray("tirlou-dump 0.0.2\n");
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << QByteArray("tirlou-dump 0.0.2\n");
}

// Help and version on standard output, status 0, nothing read.
void TestDump::aide()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, debut);
    const Sortie s = LancerDump(arguments);
    QCOMPARE(s.code, 0);
    QCOMPARE(s.err, QByteArray());
    QVERIFY(s.out.startsWith(debut));
    if (!debut.startsWith("Usage")) {
        QCOMPARE(s.out, debut);
        return;
    }
    // Every mode and view by its name and number, in French.
    for (const char *nom : {"0 fichier", "1 titre", "2 paroles", "3 interprete", "4 auteur",
                            "5 compositeur", "6 editeur", "0 alphabetique", "1 genre", "2 annee",
                            "3 chaine", "--export sqlite BASE", "--second-sort"})
        QVERIFY2(s.out.contains(nom), nom);
    QVERIFY(s.out.contains(QStringLiteral(u"l'entrée N").toUtf8()));
}

void TestDump::parSonNom_data()
{
    // FICHIER stands for the sample collection, where every field has hits.
    QTest::addColumn<QStringList>("nom");
    QTest::addColumn<QStringList>("numero");
    const QString fichier = QStringLiteral("FICHIER");
    const QString search = QStringLiteral("--search"), view = QStringLiteral("--view");
    const QString tri = QStringLiteral("--second-sort");
    // The place in the array is the mode's number: modes[3] is "interprete", so --search
    // interprete must do what --search 3 does. Reordering the names would break the pairs.
    const char *const modes[] = {"fichier", "titre",       "paroles", "interprete",
                                 "auteur",  "compositeur", "editeur"};
    // The named form puts the option before the file and the numbered one after it, so these rows
    // test the order of arguments too.
    for (int m = 0; m < 7; ++m)
        QTest::addRow("search %s", modes[m])
            << QStringList{search, QString::fromLatin1(modes[m]), fichier, QStringLiteral("_")}
            << QStringList{fichier, search, QString::number(m), QStringLiteral("_")};
    // Names are accepted with accents and capitals, here "Interprète" for mode 3.
    QTest::newRow("search, accent and capitals")
        << QStringList{fichier, search, QStringLiteral(u"Interprète"), QStringLiteral("e")}
        << QStringList{fichier, search, QStringLiteral("3"), QStringLiteral("e")};
    QTest::newRow("search Éditeur")
        << QStringList{fichier, search, QStringLiteral(u"Éditeur"), QStringLiteral("t")}
        << QStringList{fichier, search, QStringLiteral("6"), QStringLiteral("t")};
    const char *const vues[] = {"alphabetique", "genre", "annee", "chaine"};
    for (int v = 0; v < 4; ++v) {
        QTest::addRow("view %s", vues[v])
            << QStringList{view, QString::fromLatin1(vues[v]), fichier}
            << QStringList{fichier, view, QString::number(v)};
        // The flag --second-sort takes no value and may stand first or last.
        QTest::addRow("view %s, second sort", vues[v])
            << QStringList{tri, fichier, view, QString::fromLatin1(vues[v])}
            << QStringList{fichier, view, QString::number(v), tri};
    }
    QTest::newRow("view Année") << QStringList{fichier, view, QStringLiteral(u"Année")}
                                << QStringList{fichier, view, QStringLiteral("2")};
    QTest::newRow("view CHAÎNE") << QStringList{fichier, view, QStringLiteral(u"CHAÎNE")}
                                 << QStringList{fichier, view, QStringLiteral("3")};
}

// A mode or a view named does what its number does, the options in any
// order around the file.
void TestDump::parSonNom()
{
    QFETCH(QStringList, nom);
    QFETCH(QStringList, numero);
    const QString exemple = QStringLiteral(TIRLOU_EXEMPLE);
    // An absent or empty sample fails here, with a clearer cause than the program's status would
    // give; exemple(), by contrast, skips.
    QVERIFY(QFileInfo(exemple).size() > 0);
    // The replacement is case-sensitive, which keeps the mode name "fichier" intact while
    // "FICHIER" becomes the sample's path.
    nom.replaceInStrings(QStringLiteral("FICHIER"), exemple);
    numero.replaceInStrings(QStringLiteral("FICHIER"), exemple);
    const Sortie parNom = LancerDump(nom);
    const Sortie parNumero = LancerDump(numero);
    QCOMPARE(parNom.code, 0);
    QCOMPARE(parNumero.code, 0);
    QCOMPARE(parNom.err, QByteArray());
    // Two empty outputs would be equal too, so the comparison below needs this.
    QVERIFY(!parNumero.out.isEmpty());
    QCOMPARE(parNom.out, parNumero.out);
}

// "--" ends the options: a file whose name begins with a dash.
void TestDump::finDesOptions()
{
    const QString tiret = Chemin(QStringLiteral("-x.wzk"));
    QVERIFY(QFile::copy(collection_, tiret));
    // The program is started by hand, as the working directory must be the file's own: a full path
    // would not begin with a dash.
    QProcess p;
    p.setWorkingDirectory(dossier_.path());
    p.start(QStringLiteral(TIRLOU_DUMP), {QStringLiteral("--"), QStringLiteral("-x.wzk")});
    p.waitForFinished(-1);
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(), LancerDump({collection_}).out);
}

// A file that ends before the records its header announces: read anyway, the
// missing part empty, and one warning naming where reading stopped.
void TestDump::fichierTronque_data()
{
    // The column taille is how many bytes of the file are kept, arret the offset the warning must
    // name.
    QTest::addColumn<qint64>("taille");
    QTest::addColumn<qint64>("arret");
    QTest::addColumn<QByteArrayList>("entrees");

    // The total of 5 still comes from the header, so entries 2 to 4 are listed with empty keys and
    // names.
    const QByteArrayList deux = {"0\tabc\tAbc", "1\t\t", "2\t\t", "3\t\t", "4\t\t"};
    // A cut exactly between two entries: the stop is the end of the file. In the next row the file
    // ends three bytes later but the offset stays, since it is the start of the text that could
    // not be read whole.
    QTest::newRow("after two entries") << DebutEntree(2) << DebutEntree(2) << deux;
    // Inside the key of entry 2: its count and one of its three bytes remain.
    QTest::newRow("inside a text") << DebutEntree(2) + 3 << DebutEntree(2) << deux;
    // The version takes 2 bytes and the date 10, so 13 bytes leave one byte of the number after
    // them. Reading stops at 12, where that number begins, and the collection has no entries.
    QTest::newRow("inside a number of the header")
        << qint64(2 + 10 + 1) << qint64(2 + 10) << QByteArrayList{};
}

void TestDump::fichierTronque()
{
    QFETCH(qint64, taille);
    QFETCH(qint64, arret);
    QFETCH(QByteArrayList, entrees);

    const QByteArray complet = Fichier(3, kDateCollection, Titres(), Entrees());
    // DebutEntree must lay out the same bytes as Fichier, or the cuts would fall in the wrong
    // place.
    QCOMPARE(qint64(complet.size()), DebutEntree(5));
    const QString chemin = Chemin(QStringLiteral("tronque.wzk"));
    QVERIFY(EcrireSurDisque(chemin, complet.left(taille)));

    const Sortie s = LancerDump({chemin});
    QCOMPARE(s.fin, QProcess::NormalExit);
    // A shortened file is a warning and not a failure.
    QCOMPARE(s.code, 0);
    QCOMPARE(s.err.count('\n'), 1);
    // The offset may stand anywhere in the message, whose wording is not checked.
    QVERIFY2(s.err.contains(QByteArray::number(arret)), s.err.constData());
    const QByteArrayList lignes = Lignes(s.out);
    QVERIFY(lignes.size() >= 2);
    // The first two lines are the version and the total; the entries follow.
    QCOMPARE(lignes.mid(2), entrees);
    QCOMPARE(lignes[1], entrees.isEmpty() ? QByteArray("Total : 0") : QByteArray("Total : 5"));
}

// An entry whose sheet date has a type code no variant has.
void TestDump::donneeIllisible()
{
    QVector<GeneriqueLibre> e = Entrees();
    e[1].NomFichier = "cle";
    e[1].DateFiche.Type = 99;
    const QString chemin = Chemin(QStringLiteral("illisible.wzk"));
    QVERIFY(EcrireSurDisque(chemin, Fichier(3, kDateCollection, Titres(), e)));
    // DebutEntree(1) still holds, as entry 0 is unchanged; then come the 2 bytes of the key's
    // length and its 3 letters.
    const qint64 variant = DebutEntree(1) + 2 + 3; // after the key "cle"

    const Sortie s = LancerDump({chemin});
    QCOMPARE(s.fin, QProcess::NormalExit);
    QCOMPARE(s.code, 0);
    QCOMPARE(s.err.count('\n'), 1);
    QVERIFY2(s.err.contains(QByteArray::number(variant)), s.err.constData());
    // Entry 1 keeps the key read before its bad date. Reading does not go on past it, so the later
    // entries are empty though they are whole in the file.
    QCOMPARE(Lignes(s.out), (QByteArrayList{"Version : 3 (22/04/2001)", "Total : 5", "0\tabc\tAbc",
                                            "1\tcle\tCle", "2\t\t", "3\t\t", "4\t\t"}));

    // The sheet of the damaged entry can still be made: without its date line.
    const Sortie f = LancerDump({chemin, QStringLiteral("--sheet"), QStringLiteral("1")});
    QCOMPARE(f.code, 0);
    QVERIFY(!f.out.contains("Fiche modifi"));
    QVERIFY(f.out.contains("Site web d'origine -> "));
}

void TestDump::exemple()
{
    const QFileInfo exemple(QStringLiteral(TIRLOU_EXEMPLE));
    if (!exemple.exists() || exemple.size() == 0)
        QSKIP("no sample collection was written");
    const Sortie s = LancerDump({exemple.filePath()});
    QCOMPARE(s.fin, QProcess::NormalExit);
    QCOMPARE(s.code, 0);
    QCOMPARE(s.err, QByteArray());
    const QByteArrayList lignes = Lignes(s.out);
    QVERIFY(lignes.size() >= 2);
    QVERIFY(lignes[0].startsWith("Version : "));
    QVERIFY(lignes[1].startsWith("Total : "));
    // "Total : " is eight characters long; the number after it must equal the count of lines that
    // follow the first two.
    QCOMPARE(lignes.size() - 2, lignes[1].mid(8).toInt());
}

// An entry whose every text is 65,535 bytes of \x01, six bytes each in the
// JSON ("\u0001"), the first of them starting just below the point where
// the output is handed on, when the buffer has least room left: a writer
// that reserved less than the longest escape per byte would run past the
// buffer's end there, and the program would crash or damage the texts. Run
// as a program of its own, a crash is only a crash.
void TestDump::exportControles()
{
    // The longest text a 16-bit length can announce; escaped, it fills 393,210 bytes.
    const QByteArray controles(65535, '\x01');
    GeneriqueLibre g;
    for (QByteArray *t : {&g.NomFichier,        &g.Divers1,
                          &g.Intitule,          &g.Paroles,
                          &g.Complement,        &g.Credits.NomOriginal,
                          &g.Credits.Origine,   &g.Auteurs.Interpretes,
                          &g.Auteurs.Parolier,  &g.Auteurs.Compositeur,
                          &g.Auteurs.Editeur,   &g.Volume.Divers3,
                          &g.Divers5,           &g.Divers7,
                          &g.Annexes[0].Texte1, &g.Annexes[0].Texte2,
                          &g.Annexes[0].Texte3, &g.Annexes[1].Texte1,
                          &g.Annexes[1].Texte2, &g.Annexes[1].Texte3})
        *t = controles;
    // A date can hold text as well, so it gets the same bytes.
    g.DateFiche.Type = VarTexte;
    g.DateFiche.Texte = controles;
    g.Credits.AutresChaines = QByteArray(1, char(255));

    // The titles come first and are handed on with the first entry: their
    // length puts the entry's key where it should start. Where a one-byte
    // key starts tells what is missing; the header's figures may still move
    // it a few bytes.
    constexpr int kTitres = 17;
    const QString chemin = Chemin(QStringLiteral("controles.wzk"));
    // Writes a collection with this many bytes of padding and one entry, and exports it as JSON.
    // An 'a' is one byte in the output too, so the padding moves what follows by its own length.
    const auto exporter = [&](qsizetype remplissage, const GeneriqueLibre &e) {
        QVector<TitreLibre> titres(kTitres);
        // Spreads the padding evenly, the remainder going to the first titles: 20 bytes over 17
        // titles give 2 to the first three and 1 to the other fourteen.
        for (int i = 0; i < kTitres; ++i)
            titres[i].Nom = QByteArray(remplissage / kTitres + (i < remplissage % kTitres), 'a');
        if (!EcrireSurDisque(chemin, Fichier(3, {}, titres, {e})))
            return Sortie();
        return LancerDump({chemin, QStringLiteral("--export"), QStringLiteral("json")});
    };
    GeneriqueLibre sonde;
    sonde.NomFichier = "\x01";
    sonde.Credits.AutresChaines = QByteArray(1, char(255));
    constexpr qsizetype kDebut = SortieUtf8::kBloc - 64;
    qsizetype remplissage = 0;
    // The first round, without padding, measures the distance to kDebut. The second adds what is
    // still missing, or takes off an excess: a key two bytes too far adds -2.
    for (int essai = 0; essai < 2; ++essai) {
        const Sortie s = exporter(remplissage, sonde);
        QCOMPARE(s.code, 0);
        remplissage += kDebut - s.out.indexOf("\\u0001");
    }
    // The padding cannot be negative, and it must fit in the titles.
    QVERIFY(remplissage > 0 && remplissage <= kTitres * 65535);

    const Sortie s = exporter(remplissage, g);
    QCOMPARE(s.fin, QProcess::NormalExit);
    QCOMPARE(s.code, 0);
    QCOMPARE(s.err, QByteArray());
    const qsizetype debut = s.out.indexOf("\\u0001");
    // With the real entry the key must still start less than 128 bytes before kBloc and not beyond
    // it; otherwise the test could pass without reaching the tight spot.
    QVERIFY2(debut > kDebut - 64 && debut < SortieUtf8::kBloc, qPrintable(QString::number(debut)));
    QJsonParseError erreur;
    const QJsonObject e = QJsonDocument::fromJson(s.out, &erreur)[u"generiques"][0].toObject();
    QCOMPARE(erreur.error, QJsonParseError::NoError);
    // The byte \x01 decodes to U+0001, the character the JSON escape stands for, so the parsed
    // texts must match it over all 65,535 characters.
    const QString attendu = Decoder1252(controles);
    // A sample of the texts, here at the top level of the entry and below inside its objects and
    // an array, so that damage is looked for from its first text to its later ones.
    for (const char16_t *cle : {u"NomFichier", u"Intitule", u"Paroles", u"Complement", u"Divers7"})
        QVERIFY2(e[cle].toString() == attendu, qPrintable(QString::fromUtf16(cle)));
    QCOMPARE(e[u"DateFiche"][u"valeur"].toString(), attendu);
    QCOMPARE(e[u"Auteurs"][u"Editeur"].toString(), attendu);
    QCOMPARE(e[u"Annexes"][1][u"Texte3"].toString(), attendu);
}

// No window is needed, so this runs with a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestDump)
#include "tst_dump.moc"
