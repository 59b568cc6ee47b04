// The entry sheet, checked byte for byte against the layout it must have:
// the pieces and their order, the title, the footer with the sheet date and
// the volume line, and one whole sheet written out in full.
//
// The expected texts are written out by hand from the layout (see
// tests/fixture/fiches.h). Only the web address comes from the build settings.
#include <functional>
#include <limits>

#include <QDate>
#include <QTest>

#include "model/collection.h"
#include "model/reglages.h"
#include "sheet/fiche.h"
#include "tests/fixture/fiches.h"
#include "writer/ecriture.h"

using namespace tirlou;
using namespace tirlou::essai;
using namespace tirlou::ecriture;

// Compares the text FicheTexte() makes from an entry with texts put together from named pieces
// such as Sep, Bloc() and Pied(), so one changed byte in the layout fails. The rows start from
// FicheDeBase() and change a few fields through Modifie(); disposition() covers the pieces and the
// title, pied() the footer date. ficheComplete() spells out one sheet instead, which also catches
// a mistake made alike in the helpers and in the sheet. indexHorsCollection() covers the form that
// takes a collection and an index. The metatype declarations let QTest carry entries and dates in
// its data columns.
Q_DECLARE_METATYPE(tirlou::GeneriqueLibre)
Q_DECLARE_METATYPE(tirlou::Variant)

namespace {

// The entry of FicheDeBase() changed by `f`.
GeneriqueLibre Modifie(const std::function<void(GeneriqueLibre &)> &f)
{
    // The change is made to a local copy, so one row's changes do not reach the next.
    GeneriqueLibre g = FicheDeBase();
    f(g);
    return g;
}

} // namespace

// Qt Test finds the tests through the private slots and calls X_data() before X() to fill its
// rows. Renaming one of a pair without the other leaves the test without its data.
class TestFiche : public QObject {
    Q_OBJECT

private slots:
    void disposition_data();
    void disposition();
    void pied_data();
    void pied();
    void ficheComplete();
    void indexHorsCollection();
};

void TestFiche::disposition_data()
{
    QTest::addColumn<GeneriqueLibre>("g");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("minimal: footer right after the separator")
        << FicheDeBase() << FicheAttendue({});

    // The second text comes after the first separator: an empty line, the text as stored, then a
    // separator and an empty line of its own.
    QTest::newRow("second text") << Modifie([](GeneriqueLibre &g) {
        g.Complement = "note\r\nsuite";
    }) << FicheAttendue(F + QStringLiteral("note\r\nsuite") + F + Sep + F);

    // Emptiness is judged without trimming: one blank is enough to print the part and its
    // separator.
    QTest::newRow("second text of blanks is not empty")
        << Modifie([](GeneriqueLibre &g) { g.Complement = " "; })
        << FicheAttendue(F + QStringLiteral(" ") + F + Sep + F);

    // The empty line that closes the second text and the one that opens the credits block add up.
    // TypeEmission 3 prints no sub-heading, so only the spacing is at stake here.
    QTest::newRow("second text then credits: two empty lines before the heading")
        << Modifie([](GeneriqueLibre &g) {
               g.Complement = "note";
               g.AvecCredits = 1;
               g.Credits.TypeEmission = 3;
           })
        << FicheAttendue(F + QStringLiteral("note") + F + Sep + F + Bloc({}));

    QTest::newRow("theme credits only: heading straight into the theme part")
        << Modifie([](GeneriqueLibre &g) {
               g.AvecGenerique = 1;
               g.Auteurs.Interpretes = "Odeline";
           })
        << FicheAttendue(Bloc(SousGenerique + LInterpretes + QStringLiteral("Odeline") + F));

    QTest::newRow("broadcast credits only: closed right after them")
        << Modifie([](GeneriqueLibre &g) {
               g.AvecCredits = 1;
               g.Credits.TypeEmission = 2;
               g.Credits.NomOriginal = "Original";
           })
        << FicheAttendue(Bloc(SousSerie + LNomOriginal + QStringLiteral("Original") + F));

    // TypeEmission picks the sub-heading: 0 gives SousDessin here, 2 gives SousSerie in the row
    // above, and 3 gives none.
    QTest::newRow("both parts, broadcast first")
        << Modifie([](GeneriqueLibre &g) {
               g.AvecCredits = 1;
               g.Credits.TypeEmission = 0;
               g.AvecGenerique = 1;
               g.Auteurs.Compositeur = "Trombin";
           })
        << FicheAttendue(
               Bloc(SousDessin + SousGenerique + LMusique + QStringLiteral("Trombin") + F));

    // Both flags must be exactly 1: with 2 and 255 the parts stay hidden although their fields are
    // filled. DansCollection is read differently, as the volume rows below show.
    QTest::newRow("credits flags other than 1 count as absent") << Modifie([](GeneriqueLibre &g) {
        g.AvecCredits = 2;
        g.AvecGenerique = 255;
        g.Credits.NomOriginal = "Original";
        g.Auteurs.Interpretes = "Odeline";
    }) << FicheAttendue({});

    // The other way round, AvecGenerique alone is enough for the SousGenerique sub-heading, with
    // no credit under it.
    QTest::newRow("credit fields without their flag are not printed")
        << Modifie([](GeneriqueLibre &g) {
               g.AvecCredits = 0;
               g.AvecGenerique = 1;
               g.Credits.NomOriginal = "Original";
               g.Credits.Annee = 26;
               g.Credits.NumChaine = 1;
           })
        << FicheAttendue(Bloc(SousGenerique));

    // The flag prints the credits heading even when nothing follows it.
    QTest::newRow("empty broadcast part of a kind without sub-heading")
        << Modifie([](GeneriqueLibre &g) {
               g.AvecCredits = 1;
               g.Credits.TypeEmission = 3;
           })
        << FicheAttendue(Bloc({}));

    // Numero counts from 0 and the sheet from 1, so 0 prints vol.1. The line comes after the
    // footer.
    QTest::newRow("volume 1")
        << Modifie([](GeneriqueLibre &g) {
               g.DansCollection = 1;
               g.Volume.Numero = 0;
           })
        << FicheAttendue(
               {}, Pied(),
               QStringLiteral(u"   Présent dans The FrOuZ's ToNiTrUs Collection vol.1\r\n"));

    // Numero is a single byte, so the 1 has to be added in a wider type: in a byte, 255 would wrap
    // round to 0. DansCollection 200 still gives the line, unlike the credits flags, which need
    // exactly 1.
    QTest::newRow("volume number 255 shows 256")
        << Modifie([](GeneriqueLibre &g) {
               g.DansCollection = 200;
               g.Volume.Numero = 255;
           })
        << FicheAttendue(
               {}, Pied(),
               QStringLiteral(u"   Présent dans The FrOuZ's ToNiTrUs Collection vol.256\r\n"));

    QTest::newRow("volume number without DansCollection: no line")
        << Modifie([](GeneriqueLibre &g) { g.Volume.Numero = 4; }) << FicheAttendue({});

    // Line ends inside the lyrics are not normalised. The bare line feed goes through, and the
    // stored carriage return at the end is followed by the sheet's own line end, which gives CR CR
    // LF.
    QTest::newRow("lyrics as stored, no indentation")
        << Modifie([](GeneriqueLibre &g) { g.Paroles = "un\r\ndeux\ntrois\r"; })
        << (Banniere + QStringLiteral("TITRE\r\n\r\nun\r\ndeux\ntrois\r\r\n\r\n") + Sep + Pied());

    // In Windows-1252 most accented capitals lie 0x20 below their small letter, as À does below à,
    // but œ (9C) becomes Œ (8C) and ÿ (FF) becomes Ÿ (9F). A fixed offset would get these two
    // wrong.
    QTest::newRow("title upper-cased, accents too")
        << Modifie([](GeneriqueLibre &g) { g.Intitule = Cp(u"l'été d'œillet à ÿvoire, ça 2"); })
        << (Banniere + QStringLiteral(u"L'ÉTÉ D'ŒILLET À ŸVOIRE, ÇA 2\r\n\r\nla la\r\n\r\n") + Sep
            + Pied());

    // Plain Unicode upper-casing would turn ß into SS and µ into a Greek capital; the title must
    // keep both as they are.
    QTest::newRow("title letters without a capital stay")
        << Modifie([](GeneriqueLibre &g) { g.Intitule = Cp(u"straße µ"); })
        << (Banniere + QStringLiteral(u"STRAßE µ\r\n\r\nla la\r\n\r\n") + Sep + Pied());

    // Empty texts keep their lines: a line end for the title, an empty line, a line end for the
    // lyrics and another empty line make the four.
    QTest::newRow("empty title and lyrics") << Modifie([](GeneriqueLibre &g) {
        g.Intitule.clear();
        g.Paroles.clear();
    }) << (Banniere + QStringLiteral("\r\n\r\n\r\n\r\n") + Sep + Pied());
}

void TestFiche::disposition()
{
    QFETCH(GeneriqueLibre, g);
    QFETCH(QString, attendu);
    COMPARER_TEXTE(FicheTexte(g), attendu);
}

void TestFiche::pied_data()
{
    QTest::addColumn<Variant>("date");
    QTest::addColumn<QString>("jour"); // empty: no "Fiche modifiée le" line

    // Day 0 is 30 December 1899 and a date is the number of days since then: 22 April 2001 is
    // 37003.
    const auto jours = [](int a, int m, int j) {
        return Variant::Date(double(QDate(1899, 12, 30).daysTo(QDate(a, m, j))));
    };
    QTest::newRow("no leading zeros") << jours(2001, 3, 5) << QStringLiteral("5/3/2001");
    QTest::newRow("two-digit day and month") << jours(1999, 11, 22) << QStringLiteral("22/11/1999");
    QTest::newRow("day 0") << Variant::Date(0) << QStringLiteral("30/12/1899");
    // 0.99 is about a quarter of an hour before midnight; rounding to the nearest day would print
    // the 23rd.
    QTest::newRow("time of day ignored")
        << Variant::Date(QDate(1899, 12, 30).daysTo(QDate(2001, 4, 22)) + 0.99)
        << QStringLiteral("22/4/2001");
    // Before day 0 the fraction is still the time of day: -1.5 is noon on the 29th.
    QTest::newRow("negative day with time") << Variant::Date(-1.5) << QStringLiteral("29/12/1899");
    QTest::newRow("last day of 9999") << jours(9999, 12, 31) << QStringLiteral("31/12/9999");
    QTest::newRow("leap day") << jours(2000, 2, 29) << QStringLiteral("29/2/2000");
    // The year is padded to four digits, while the day and the month are not padded.
    QTest::newRow("year below 1000 on four digits")
        << jours(100, 1, 1) << QStringLiteral("1/1/0100");

    // A sheet date that holds no date: line left out.
    QTest::newRow("empty variant") << Variant() << QString();
    Variant nul;
    nul.Type = VarNull;
    QTest::newRow("null") << nul << QString();
    // A text that reads like a date is not parsed; only the variant's type counts.
    Variant texte;
    texte.Type = VarTexte;
    texte.Texte = "22/04/2001";
    QTest::newRow("text") << texte << QString();
    // The same number as 22 April 2001, but typed as a double, so it must not be printed as a
    // date.
    Variant reel;
    reel.Type = VarReel64;
    reel.Nombre = 37003;
    QTest::newRow("double, not a date") << reel << QString();
    // NaN and infinity have to be ruled out before the value is turned into a day number, since
    // converting them to an integer is undefined in C++.
    QTest::newRow("NaN") << Variant::Date(std::numeric_limits<double>::quiet_NaN()) << QString();
    QTest::newRow("infinity") << Variant::Date(std::numeric_limits<double>::infinity())
                              << QString();
    QTest::newRow("past year 9999") << Variant::Date(1e9) << QString();
    QTest::newRow("before year 100") << Variant::Date(-1e9) << QString();
}

void TestFiche::pied()
{
    QFETCH(Variant, date);
    QFETCH(QString, jour);

    GeneriqueLibre g = FicheDeBase();
    g.DateFiche = date;
    // The volume line is switched on in every row, so the test also shows that it still follows
    // when the date line is left out.
    g.DansCollection = 1;
    // Without a date only the first line of the footer goes; the web address line stays.
    const QString pied = jour.isEmpty()
                             ? QStringLiteral("    Site web d'origine -> ") + AdresseSite() + F
                             : Pied(jour);
    COMPARER_TEXTE(
        FicheTexte(g),
        FicheAttendue(
            {}, pied,
            QStringLiteral(u"   Présent dans The FrOuZ's ToNiTrUs Collection vol.1\r\n")));
}

// One whole sheet, written out in full without the helpers above.
void TestFiche::ficheComplete()
{
    GeneriqueLibre g;
    // The key has no place on the sheet: it appears nowhere in the expected text.
    g.NomFichier = "dragon";
    g.DateFiche = Variant::Date(QDate(1899, 12, 30).daysTo(QDate(2001, 4, 22)));
    g.Intitule = Cp(u"Élève œuf");
    g.Paroles = "Refrain\r\nCouplet";
    g.Complement = "Bonus";
    g.AvecCredits = 1;
    g.Credits.TypeEmission = 1;
    g.Credits.NomOriginal = "Orig";
    // Day 1 prints as 1er, month 9 by its name, and year 26 as 1985, which is 1959 plus 26.
    g.Credits.Jour = 1;
    g.Credits.Mois = 9;
    g.Credits.Annee = 26;
    // The main channel is printed first, then those of the list: 1, 2 and 5 come out as TF1, FR3
    // and M6.
    g.Credits.NumChaine = 1;
    g.Credits.AutresChaines = QByteArray("\x02\x05", 2);
    g.Credits.Origine = "Anatolin";
    g.Credits.NbEpisodes = 1;
    g.AvecGenerique = 1;
    // The second performer goes on a line of its own, indented to the column where the values
    // start.
    g.Auteurs.Interpretes = "Un\r\nDeux";
    g.Auteurs.Editeur = "Grelot";
    g.DansCollection = 1;

    const QString attendu =
        QStringLiteral(u"            The FrOuZ's ToNiTrUs Collection\r\n"
                       "=======================================================\r\n"
                       "\r\n"
                       "ÉLÈVE ŒUF\r\n"
                       "\r\n"
                       "Refrain\r\n"
                       "Couplet\r\n"
                       "\r\n"
                       "=======================================================\r\n"
                       "\r\n"
                       "Bonus\r\n"
                       "=======================================================\r\n"
                       "\r\n"
                       "\r\n"
                       "                         Crédits\r\n"
                       "                         =======\r\n"
                       "\r\n"
                       "Émission :\r\n"
                       "----------\r\n"
                       "\r\n"
                       "               Nom original : Orig\r\n"
                       "\r\n"
                       "         Première diffusion : 1er septembre 1985\r\n"
                       "\r\n"
                       "     Chaîne(s) de diffusion : TF1, FR3, M6\r\n"
                       "\r\n"
                       "            Présentateur(s) : Anatolin\r\n"
                       "\r\n"
                       "          Nombre d'épisodes : 1 épisodes\r\n"
                       "\r\n"
                       "\r\n"
                       "Générique :\r\n"
                       "-----------\r\n"
                       "\r\n"
                       "              Interprète(s) : Un\r\n"
                       "                              Deux\r\n"
                       "\r\n"
                       "       Productions/Éditions : Grelot\r\n"
                       "\r\n"
                       "=======================================================\r\n"
                       "             Fiche modifiée le 22/4/2001\r\n"
                       "    Site web d'origine -> ")
        + AdresseSite()
        + QStringLiteral(u"\r\n"
                         "   Présent dans The FrOuZ's ToNiTrUs Collection vol.1\r\n");
    COMPARER_TEXTE(FicheTexte(g), attendu);

    // Every line of the sheet ends with CR LF, and no line feed stands alone.
    const QString s = FicheTexte(g);
    QVERIFY(s.endsWith(F));
    QCOMPARE(s.count(u'\n'), s.count(F));
    // This holds because the texts stored above use whole CR LF pairs; lyrics with a lone carriage
    // return would pass it on to the sheet.
    QCOMPARE(s.count(u'\r'), s.count(F));
}

// The indexed form must give the very text of the entry it points at. An index below 0 or past the
// last entry gives an empty text, and so does index 0 of an empty collection.
void TestFiche::indexHorsCollection()
{
    Collection c;
    c.Generiques = {FicheDeBase(), Modifie([](GeneriqueLibre &g) { g.Intitule = "autre"; })};
    COMPARER_TEXTE(FicheTexte(c, 1), FicheTexte(c.Generiques[1]));
    QVERIFY(FicheTexte(c, 1).contains(QStringLiteral("AUTRE")));
    QVERIFY(FicheTexte(c, -1).isEmpty());
    QVERIFY(FicheTexte(c, 2).isEmpty());
    QVERIFY(FicheTexte(Collection(), 0).isEmpty());
}

// The sheet is plain text, so no application object is created. The include below brings in the
// moc output, which a Q_OBJECT class defined in a .cpp file needs.
QTEST_APPLESS_MAIN(TestFiche)
#include "tst_fiche.moc"
