// Display names and their lookup, the name tables, the day of a date variant
// and the two labels that describe the loaded collection.
#include <optional>

#include <QTest>

#include "model/collection.h"
#include "model/cp1252.h"
#include "model/lecture.h"
#include "tests/fixture/textes.h"
#include "model/etiquettes.h"
#include "model/progression.h"
#include "writer/ecriture.h"

using namespace tirlou;
using namespace tirlou::essai;
using namespace tirlou::ecriture;

// The texteVersion rows carry a Variant in a test column, and addColumn needs the type declared to
// Qt's metatype system. The macro specialises a Qt template, so it stands at global scope, outside
// the namespaces, with the qualified name.
Q_DECLARE_METATYPE(tirlou::Variant)

namespace {

// Builds a collection whose entries have nothing but a key set. Entry i gets the i-th key of the
// list, and empty and repeated keys are kept, so a test can write the expected index as a position
// in its list.
Collection AvecCles(const QList<QByteArray> &cles)
{
    Collection c;
    for (const QByteArray &k : cles) {
        GeneriqueLibre g;
        g.NomFichier = k;
        c.Generiques.append(g);
    }
    return c;
}

} // namespace

// QTest runs the private slots as tests. A slot ending in _data is not a test itself: it fills the
// rows for the slot of the same name without the suffix, which then runs once per row. Renaming
// one of a pair means renaming the other.
class TestNoms : public QObject {
    Q_OBJECT

private slots:
    void nomAffiche_data();
    void nomAffiche();
    void nomAfficheNeChangePasSonArgument();
    void indexDeNom_data();
    void indexDeNom();
    void indexDeNomSansCollection();
    void indexDeNomDuNomAffiche();
    void tablesDeNoms_data();
    void tablesDeNoms();
    void jourDe_data();
    void jourDe();
    void texteVersion_data();
    void texteVersion();
    void texteTotal_data();
    void texteTotal();
    void etiquettesApresChargement();
};

void TestNoms::nomAffiche_data()
{
    // Keys as the file holds them: Windows-1252 bytes.
    QTest::addColumn<QByteArray>("cle");
    // Kept apart from the name, so that a key without a display name is told from one whose name
    // would be an empty string.
    QTest::addColumn<bool>("aUnNom");
    QTest::addColumn<QString>("nom");
    QTest::newRow("abc") << QByteArray("abc") << true << S(u"Abc");
    QTest::newRow("k-ZU") << QByteArray("k-ZU") << true << S(u"K-zu");
    QTest::newRow("été") << QByteArray("\xE9t\xE9") << true << S(u"Été");
    QTest::newRow("one character") << QByteArray("a") << true << S(u"A");
    QTest::newRow("one accented character") << QByteArray("\xE7") << true << S(u"Ç");
    QTest::newRow("œuvre") << QByteArray("\x9Cuvre") << true << S(u"Œuvre");
    // Both case mappings leave the Latin-1 range here: ÿ is byte FF but its capital Ÿ is 9F, while
    // Š and Ž (8A, 8E) go down to 9A and 9E. A fixed offset between capitals and small letters
    // would miss them.
    QTest::newRow("ÿ, Š and Ž") << QByteArray("\xFF\x8A\x8E") << true << S(u"Ÿšž");
    // The capital goes to the first character of the key, not of each word: PARIS comes out as
    // paris.
    QTest::newRow("all capitals") << QByteArray("\xC9T\xC9 \xC0 PARIS") << true
                                  << S(u"Été à paris");
    // A first character without case stays as it is, and the capital does not move on to the first
    // letter after it.
    QTest::newRow("no case first") << QByteArray("2 \xC9T\xC9S") << true << S(u"2 étés");
    // The literal is cut in two because a hexadecimal escape takes in every hex digit that
    // follows: written in one piece, the A would become part of the escape. The sharp s must not
    // turn into SS, and the A after it is still lower-cased.
    QTest::newRow("sharp s first") << QByteArray("\xDF"
                                                 "A")
                                   << true << S(u"ßa");
    // Unicode's capital of the micro sign is a Greek letter that Windows-1252 does not hold, so
    // the sign is expected unchanged.
    QTest::newRow("micro first") << QByteArray("\xB5m") << true << S(u"µm");
    QTest::newRow("empty") << QByteArray() << false << QString();
}

void TestNoms::nomAffiche()
{
    QFETCH(QByteArray, cle);
    QFETCH(bool, aUnNom);
    QFETCH(QString, nom);
    const std::optional<QString> r = NomAffiche(cle);
    // Compared first because QCOMPARE leaves the function on failure: the dereference below is
    // then reached only when there is a value.
    QCOMPARE(r.has_value(), aUnNom);
    if (aUnNom)
        QCOMPARE(*r, nom);
}

void TestNoms::nomAfficheNeChangePasSonArgument()
{
    const QByteArray cle("k-ZU");
    // QByteArray shares its buffer between copies until one is written to. Checking both the
    // argument and this copy would also show a write that went straight to the shared buffer.
    const QByteArray copie = cle;
    QCOMPARE(NomAffiche(cle).value_or(QString()), S(u"K-zu"));
    QCOMPARE(cle, QByteArray("k-ZU"));
    QCOMPARE(copie, QByteArray("k-ZU"));
}

void TestNoms::indexDeNom_data()
{
    QTest::addColumn<QString>("nom");
    // Position in the key list of indexDeNom, or -1 when nothing is found.
    QTest::addColumn<int>("index");
    // The keys of the collection below.
    QTest::newRow("key as it is") << S(u"abc") << 0;
    QTest::newRow("display name") << S(u"Abc") << 0;
    QTest::newRow("capitals") << S(u"ABC") << 0;
    QTest::newRow("accented") << S(u"Été") << 1;
    QTest::newRow("accented capitals") << S(u"ÉTÉ") << 1;
    QTest::newRow("empty finds the first empty key") << QString() << 2;
    // A key holding capitals is never found: the name is lower-cased first.
    QTest::newRow("key with capitals, by itself") << S(u"Mix") << -1;
    QTest::newRow("key with capitals, lower case") << S(u"mix") << -1;
    QTest::newRow("oe") << S(u"Œuvre") << 6;
    QTest::newRow("y diaeresis") << S(u"Ÿ") << 7;
    QTest::newRow("hyphen") << S(u"K-ZU") << 8;
    QTest::newRow("no such key") << S(u"abd") << -1;
    QTest::newRow("prefix") << S(u"ab") << -1;
    QTest::newRow("longer") << S(u"abcd") << -1;
    QTest::newRow("trailing space") << S(u"abc ") << -1;
    QTest::newRow("unaccented") << S(u"ete") << -1;
    // Looks the same as key 1 on screen, but é is spelled as e followed by U+0301. The name is not
    // composed before the lookup, so it does not match.
    QTest::newRow("decomposed accent") << S(u"e\u0301te\u0301") << -1;
    // No key can hold a character outside the code page.
    QTest::newRow("outside the code page") << S(u"abc\u0101") << -1;
    QTest::newRow("only outside the code page") << S(u"\u03C9") << -1;
    // Neither dropped nor replaced by a question mark.
    QTest::newRow("outside the code page, inside a key") << S(u"a\u0101bc") << -1;
    QTest::newRow("outside the code page, as a question mark") << S(u"x\u0101") << -1;
}

void TestNoms::indexDeNom()
{
    QFETCH(QString, nom);
    QFETCH(int, index);
    const Collection c = AvecCles({
        "abc", // 0
        "\xE9t\xE9", // 1 été
        "", // 2
        "abc", // 3, the same key again
        "Mix", // 4
        "", // 5, a second empty key
        "\x9Cuvre", // 6 œuvre
        "\xFF", // 7 ÿ
        "k-zu", // 8
        "x?", // 9
    });
    QCOMPARE(IndexDeNom(c, nom), index);
}

void TestNoms::indexDeNomSansCollection()
{
    const Collection c;
    QCOMPARE(c.DernierGenerique(), -1);
    for (const QString &nom : {QString(), S(u"abc"), S(u"Été")})
        QCOMPARE(IndexDeNom(c, nom), -1);

    // A collection with no empty key: the empty name finds nothing.
    QCOMPARE(IndexDeNom(AvecCles({"abc", "def"}), QString()), -1);
}

void TestNoms::indexDeNomDuNomAffiche()
{
    // For every lower-case byte of the code page, a key starting with it
    // and holding it again further on: the display name leads back to it.
    QList<QByteArray> cles;
    // The counter is an int because a byte could never reach 0x100 and the loop would not end.
    // Bytes that are their own lower case include digits and punctuation as well as small letters.
    // For 'a' the key is "ax-a", shown as "Ax-a".
    for (int b = 0x20; b < 0x100; ++b)
        if (Minuscule1252[b] == b)
            cles << QByteArray(1, char(b)) + "x-" + char(b);
    cles << "abc"
         << "k-zu"
         << "\xE9t\xE9"
         << "\x9Cuvre";
    // The same key twice: the lower index wins.
    cles << "abc";
    const Collection c = AvecCles(cles);
    for (int i = 0; i < cles.size(); ++i) {
        const std::optional<QString> nom = NomAffiche(cles[i]);
        QVERIFY(nom.has_value());
        // indexOf gives the first position of an equal key, so the last "abc" is expected at the
        // index of the earlier one and not at i.
        const int attendu = int(cles.indexOf(cles[i]));
        QVERIFY2(IndexDeNom(c, *nom) == attendu,
                 qPrintable(QStringLiteral("key %1 shown as %2").arg(Decoder1252(cles[i]), *nom)));
    }
}

// The genre and channel names: the program's table beside the names written
// out here, in index order.
void TestNoms::tablesDeNoms_data()
{
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QStringList>("noms");

    const auto ecrits = [](std::initializer_list<const char16_t *> ecrits) {
        QStringList noms;
        for (const char16_t *n : ecrits)
            noms << S(n);
        return noms;
    };
    QTest::newRow("genres") << QStringList(NomsGenres.begin(), NomsGenres.end())
                            << ecrits({u"Japon", u"USA", u"France", u"Autres", u"Live", u"TV",
                                       u"Bonus"});
    QTest::newRow("chaînes") << QStringList(NomsChaines.begin(), NomsChaines.end())
                             << ecrits({u"???", u"TF1", u"Antenne 2", u"FR3", u"Canal +", u"La 5",
                                        u"M6", u"ORTF", u"Canal J", u"Canal Jimmy", u"RTLTV",
                                        u"La Cinquieme", u"RTBF", u"TMC", u"TSR", u"Série Club",
                                        u"Cartoon N."});
}

void TestNoms::tablesDeNoms()
{
    QFETCH(QStringList, table);
    QFETCH(QStringList, noms);
    // Whole lists are compared, so a missing, extra or displaced name fails as well as a misspelt
    // one.
    QCOMPARE(table, noms);
}

void TestNoms::jourDe_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("jours");
    QTest::addColumn<QDate>("jour"); // invalid: no day
    // Held as an int because QTest expects each value streamed into a row to have the type of its
    // column; the int(...) casts further down are there for the same reason.
    const int date = VarDate;
    QTest::newRow("day 0") << date << 0.0 << QDate(1899, 12, 30);
    QTest::newRow("day 1") << date << 1.0 << QDate(1899, 12, 31);
    QTest::newRow("day 2") << date << 2.0 << QDate(1900, 1, 1);
    // 1900 was no leap year: day 60 is 28 February, day 61 is 1 March.
    QTest::newRow("day 60") << date << 60.0 << QDate(1900, 2, 28);
    QTest::newRow("day 61") << date << 61.0 << QDate(1900, 3, 1);
    QTest::newRow("22 April 2001") << date << 37003.0 << QDate(2001, 4, 22);
    // The fraction is cut off, not rounded: 37003.99 remains day 37003.
    QTest::newRow("22 April 2001, late evening") << date << 37003.99 << QDate(2001, 4, 22);
    QTest::newRow("29 February 2000") << date << 36585.5 << QDate(2000, 2, 29);
    // Before day 0 the fraction is still the time of that day.
    QTest::newRow("-0.5") << date << -0.5 << QDate(1899, 12, 30);
    QTest::newRow("-1") << date << -1.0 << QDate(1899, 12, 29);
    // The whole part is taken toward zero: -1.5 gives -1, hence 29 December. Rounding down would
    // give -2 and 28 December.
    QTest::newRow("-1.5") << date << -1.5 << QDate(1899, 12, 29);
    QTest::newRow("-1.99") << date << -1.99 << QDate(1899, 12, 29);
    QTest::newRow("-2.25") << date << -2.25 << QDate(1899, 12, 28);
    // The range of dates: 1 January 100 to 31 December 9999.
    QTest::newRow("first day") << date << -657434.0 << QDate(100, 1, 1);
    // The limits apply to the whole day, not to the raw number: -657434.5 is below -657434, yet
    // its day is still the first one.
    QTest::newRow("first day, noon") << date << -657434.5 << QDate(100, 1, 1);
    QTest::newRow("before the first day") << date << -657435.0 << QDate();
    QTest::newRow("last day") << date << 2958465.0 << QDate(9999, 12, 31);
    QTest::newRow("last day, late evening") << date << 2958465.99 << QDate(9999, 12, 31);
    QTest::newRow("after the last day") << date << 2958466.0 << QDate();
    // Converting a double this large to an integer is undefined in C++, so the range has to be
    // settled while the value is still a double.
    QTest::newRow("huge") << date << 1e300 << QDate();
    QTest::newRow("huge negative") << date << -1e300 << QDate();
    QTest::newRow("infinity") << date << qInf() << QDate();
    // NaN compares false with both limits, so a check that only refuses values below or above the
    // range would let it through.
    QTest::newRow("not a number") << date << qQNaN() << QDate();
    // Only a date variant holds a day.
    QTest::newRow("empty") << int(VarVide) << 0.0 << QDate();
    // 37003 would be 22 April 2001 in a date variant, so in these rows it is the type alone that
    // refuses the day.
    QTest::newRow("null") << int(VarNull) << 37003.0 << QDate();
    QTest::newRow("int16") << int(VarEntier16) << 37003.0 << QDate();
    QTest::newRow("int32") << int(VarEntier32) << 37003.0 << QDate();
    QTest::newRow("double") << int(VarReel64) << 37003.0 << QDate();
    QTest::newRow("currency") << int(VarMonnaie) << 37003.0 << QDate();
    QTest::newRow("text") << int(VarTexte) << 37003.0 << QDate();
    QTest::newRow("boolean") << int(VarBooleen) << -1.0 << QDate();
    QTest::newRow("byte") << int(VarOctet) << 7.0 << QDate();
}

void TestNoms::jourDe()
{
    QFETCH(int, type);
    QFETCH(double, jours);
    QFETCH(QDate, jour);
    Variant v;
    // The fields are set one by one, not through Variant::Date, so that a number can be paired
    // with a type other than a date.
    v.Type = quint16(type);
    v.Nombre = jours;
    if (type == VarTexte)
        v.Texte = "22/04/2001";
    const std::optional<QDate> r = JourDe(v);
    // An invalid QDate in the row stands for "no day", which JourDe reports as an empty optional.
    QCOMPARE(r.has_value(), jour.isValid());
    if (r)
        QCOMPARE(*r, jour);
}

void TestNoms::texteVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<Variant>("date");
    QTest::addColumn<QString>("texte");
    // Two values that resemble a date without having its type: a text written like one, and the
    // day number 37003 as a plain double.
    Variant texte;
    texte.Type = VarTexte;
    texte.Texte = "22/04/2001";
    Variant reel;
    reel.Type = VarReel64;
    reel.Nombre = 37003;

    QTest::newRow("22 April 2001") << 3 << Variant::Date(37003) << S(u"Version : 3 (22/04/2001)");
    QTest::newRow("with a time of day")
        << 3 << Variant::Date(37003.75) << S(u"Version : 3 (22/04/2001)");
    // 1 February is used because both day and month need their zero, and 01/02 also shows that the
    // day comes first.
    QTest::newRow("day and month padded")
        << 12 << Variant::Date(37653) << S(u"Version : 12 (01/02/2003)");
    QTest::newRow("day 0") << 1 << Variant::Date(0) << S(u"Version : 1 (30/12/1899)");
    QTest::newRow("before day 0") << 1 << Variant::Date(-1.5) << S(u"Version : 1 (29/12/1899)");
    QTest::newRow("last day") << 1 << Variant::Date(2958465) << S(u"Version : 1 (31/12/9999)");
    // Four digits for the year, whatever the year.
    QTest::newRow("first day") << 1 << Variant::Date(-657434) << S(u"Version : 1 (01/01/0100)");
    QTest::newRow("negative version")
        << -2 << Variant::Date(37003) << S(u"Version : -2 (22/04/2001)");
    QTest::newRow("largest version")
        << 32767 << Variant::Date(37003) << S(u"Version : 32767 (22/04/2001)");
    QTest::newRow("smallest version")
        << -32768 << Variant::Date(37003) << S(u"Version : -32768 (22/04/2001)");
    QTest::newRow("version 0 of an unread file")
        << 0 << Variant::Date(37003) << S(u"Version : 0 (22/04/2001)");
    // A date that is no date shows no parenthesis.
    QTest::newRow("empty date") << 3 << Variant() << S(u"Version : 3");
    QTest::newRow("a text instead of a date") << 3 << texte << S(u"Version : 3");
    QTest::newRow("a number instead of a date") << 3 << reel << S(u"Version : 3");
    // 3000000 lies beyond 2958465, the last day, so the variant has the date type but no day to
    // show.
    QTest::newRow("out of range") << 3 << Variant::Date(3e6) << S(u"Version : 3");
}

void TestNoms::texteVersion()
{
    QFETCH(int, version);
    QFETCH(Variant, date);
    QFETCH(QString, texte);
    // The column is an int while the function is given a qint16. The rows stay within -32768 to
    // 32767, so the cast loses nothing.
    QCOMPARE(TexteVersion(qint16(version), date), texte);
}

void TestNoms::texteTotal_data()
{
    // Index of the last entry, not a count: the label shows one more, so 1233 gives 1234 and -1,
    // the empty collection, gives 0.
    QTest::addColumn<int>("dernier");
    QTest::addColumn<QString>("texte");
    QTest::newRow("1234 entries") << 1233 << S(u"Total : 1234");
    QTest::newRow("empty collection") << -1 << S(u"Total : 0");
    QTest::newRow("one entry") << 0 << S(u"Total : 1");
    QTest::newRow("largest table") << 32766 << S(u"Total : 32767");
}

void TestNoms::texteTotal()
{
    QFETCH(int, dernier);
    QFETCH(QString, texte);
    QCOMPARE(TexteTotal(dernier), texte);
}

void TestNoms::etiquettesApresChargement()
{
    // A collection of version 3 dated 22 April 2001 with 1,234 entries.
    GeneriqueLibre g;
    g.DateFiche = Variant::Date(37003);
    g.Credits.AutresChaines = QByteArray(1, '\xFF');
    QVector<GeneriqueLibre> fiches(1234, g);
    // The entries start as copies of g; numbering them from fiche0 to fiche1233 gives each its own
    // key, equal to its index.
    for (int i = 0; i < fiches.size(); ++i)
        fiches[i].NomFichier = "fiche" + QByteArray::number(i);
    Collection c;
    // The load must end without a cause for stopping before the labels mean anything; a failure
    // here leaves the test at once.
    QCOMPARE(
        LireCollection(c, Fichier(3, Variant::Date(37003), {}, fiches), SansProgression()).Cause,
        Arret::Aucun);
    QCOMPARE(TexteVersion(c.VersionBase, c.LaDate), S(u"Version : 3 (22/04/2001)"));
    QCOMPARE(TexteTotal(c.DernierGenerique()), S(u"Total : 1234"));
    // The name is lower-cased to the key fiche1233, the last entry, which agrees with the total of
    // 1234.
    QCOMPARE(IndexDeNom(c, S(u"Fiche1233")), 1233);

    // Then one that holds no entry.
    QCOMPARE(LireCollection(c, Fichier(4, Variant::Date(37004), {}, {}), SansProgression()).Cause,
             Arret::Aucun);
    QCOMPARE(TexteVersion(c.VersionBase, c.LaDate), S(u"Version : 4 (23/04/2001)"));
    QCOMPARE(TexteTotal(c.DernierGenerique()), S(u"Total : 0"));
    // The same collection object was loaded twice. fiche0 belonged to the first load, so finding
    // it now would mean that old entries had survived the second.
    QCOMPARE(IndexDeNom(c, S(u"Fiche0")), -1);
}

// No application object is created, as these tests use values only and no widget or event loop.
// The include after it brings in the meta-object code that Q_OBJECT requires for a class defined
// in a .cpp file.
QTEST_APPLESS_MAIN(TestNoms)
#include "tst_noms.moc"
