// The credits block of the entry sheet, line by line: the broadcast part
// (sub-headings, original name, first broadcast, channels, episodes) and the
// theme part, whose fields of several lines are indented.
//
// The expected texts are written out by hand from the layout (see
// tests/fixture/fiches.h).
#include <functional>

#include <QTest>

#include "model/collection.h"
#include "sheet/fiche.h"
#include "tests/fixture/fiches.h"
#include "writer/ecriture.h"

using namespace tirlou;
using namespace tirlou::essai;
using namespace tirlou::ecriture;

// Lets QVariant carry the entry, which addColumn and QFETCH need. It has to stand outside any
// namespace and before the first addColumn that uses the type.
Q_DECLARE_METATYPE(tirlou::GeneriqueLibre)

namespace {

// An entry with broadcast credits only, of a kind that has no sub-heading.
GeneriqueLibre Diffusion(const std::function<void(CreditsEmissionLibre &)> &f)
{
    GeneriqueLibre g = FicheDeBase();
    g.AvecCredits = 1;
    g.Credits.TypeEmission = 3;
    // Runs after the default kind is set, so a case can replace TypeEmission with its own.
    f(g.Credits);
    return g;
}

// An entry with theme credits only.
GeneriqueLibre Theme(const std::function<void(AuteursGeneriqueLibre &)> &f)
{
    GeneriqueLibre g = FicheDeBase();
    g.AvecGenerique = 1;
    f(g.Auteurs);
    return g;
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data, then runs it once for
// each row that one added. Renaming one of a pair without the other breaks the link.
class TestCredits : public QObject {
    Q_OBJECT

private slots:
    void diffusion_data();
    void diffusion();
    void theme_data();
    void theme();
    void indenter_data();
    void indenter();
};

// The broadcast part, line by line. Unless a case says otherwise the entry has
// TypeEmission 3 (no sub-heading) and no theme credits.
void TestCredits::diffusion_data()
{
    // Names and types must match the QFETCH calls in diffusion(). An empty partie means that no
    // line of the broadcast part is expected.
    QTest::addColumn<GeneriqueLibre>("g");
    QTest::addColumn<QString>("partie");

    // Sub-headings and the label of Origine.
    QTest::newRow("type 0 cartoon, Origine") << Diffusion([](CreditsEmissionLibre &c) {
        c.TypeEmission = 0;
        c.Origine = "Japon";
    }) << SousDessin + LOrigine + QStringLiteral("Japon") + F;
    // For this kind the same Origine field is printed under the presenters' label instead of the
    // origin label.
    QTest::newRow("type 1 programme, presenters") << Diffusion([](CreditsEmissionLibre &c) {
        c.TypeEmission = 1;
        c.Origine = Cp(u"Clarimée");
    }) << SousEmission + LPresentateurs + QStringLiteral(u"Clarimée") + F;
    QTest::newRow("type 2 series, Origine") << Diffusion([](CreditsEmissionLibre &c) {
        c.TypeEmission = 2;
        c.Origine = "USA";
    }) << SousSerie + LOrigine + QStringLiteral("USA") + F;
    QTest::newRow("type 3: no sub-heading, Origine")
        << Diffusion([](CreditsEmissionLibre &c) { c.Origine = "France"; })
        << LOrigine + QStringLiteral("France") + F;
    // A kind outside the known ones is treated like 3: the sub-heading is dropped but the fields
    // are still printed.
    QTest::newRow("type 255: no sub-heading, Origine") << Diffusion([](CreditsEmissionLibre &c) {
        c.TypeEmission = 255;
        c.Origine = "France";
    }) << LOrigine + QStringLiteral("France") + F;
    // The second lines start at the left edge here, while the theme fields get a margin after each
    // line end.
    QTest::newRow("original name and origin as stored, not indented")
        << Diffusion([](CreditsEmissionLibre &c) {
               c.NomOriginal = "Un\r\nDeux";
               c.Origine = "Trois\r\nQuatre";
           })
        << LNomOriginal + QStringLiteral("Un\r\nDeux") + F + LOrigine
               + QStringLiteral("Trois\r\nQuatre") + F;
    // The value is not trimmed before the sheet decides whether to print it, so two spaces count
    // as content.
    QTest::newRow("original name of blanks is printed")
        << Diffusion([](CreditsEmissionLibre &c) { c.NomOriginal = "  "; })
        << LNomOriginal + QStringLiteral("  ") + F;

    // First broadcast.
    const auto date = [](quint8 jour, quint8 mois, qint16 annee) {
        // Annee counts from 1959: the printed year is Annee + 1959, so 26 gives 1985 and 41 gives
        // 2000.
        return Diffusion([=](CreditsEmissionLibre &c) {
            c.Jour = jour;
            c.Mois = mois;
            c.Annee = annee;
        });
    };
    // Day 1 is written "1er"; the other days are plain numbers, as in the row for 2 février.
    QTest::newRow("1er septembre 1985")
        << date(1, 9, 26) << LDiffusion + QStringLiteral("1er septembre 1985") + F;
    QTest::newRow("year alone") << date(0, 0, 26) << LDiffusion + QStringLiteral("1985") + F;
    QTest::newRow("day without month")
        << date(14, 0, 26) << LDiffusion + QStringLiteral("14 1985") + F;
    QTest::newRow("month without day")
        << date(0, 12, 41) << LDiffusion + QStringLiteral(u"décembre 2000") + F;
    QTest::newRow("31 août 1960") << date(31, 8, 1)
                                  << LDiffusion + QStringLiteral(u"31 août 1960") + F;
    QTest::newRow("2 février") << date(2, 2, 40)
                               << LDiffusion + QStringLiteral(u"2 février 1999") + F;
    QTest::newRow("month 13 gives nothing")
        << date(5, 13, 26) << LDiffusion + QStringLiteral("5 1985") + F;
    // Only the month is checked against its range. Day 255 is printed as it stands, while month
    // 255 has no name and is left out.
    QTest::newRow("month 255, day 255")
        << date(255, 255, 26) << LDiffusion + QStringLiteral("255 1985") + F;
    const char16_t *const mois[12] = {u"janvier",   u"février", u"mars",     u"avril",
                                      u"mai",       u"juin",    u"juillet",  u"août",
                                      u"septembre", u"octobre", u"novembre", u"décembre"};
    for (int m = 1; m <= 12; ++m)
        QTest::addRow("month %d", m)
            << date(10, quint8(m), 1)
            << LDiffusion + QStringLiteral("10 ") + QString::fromUtf16(mois[m - 1])
                   + QStringLiteral(" 1960") + F;
    // Year 0 means that no date is known, so the day and month are dropped with it.
    QTest::newRow("year 0 hides the line") << date(1, 9, 0) << QString();
    // Only 0 hides the date; a negative Annee is still added up: -2000 + 1959 = -41.
    QTest::newRow("negative year written with its sign")
        << date(0, 0, -2000) << LDiffusion + QStringLiteral("-41") + F;
    QTest::newRow("largest year that fits 16 bits")
        << date(0, 0, 32767 - 1959) << LDiffusion + QStringLiteral("32767") + F;
    // 30809 + 1959 = 32768, one more than a signed 16-bit number holds. The line must go rather
    // than show a wrapped, negative year.
    QTest::newRow("year past 16 bits: line left out") << date(1, 1, 32767 - 1958) << QString();
    QTest::newRow("largest Annee: line left out") << date(1, 1, 32767) << QString();

    // Channels.
    const auto chaines = [](quint8 principale, QByteArray autres) {
        // The two fields count differently: the main channel starts at 1 and the further ones at
        // 0. FR3 is therefore 3 as main channel but 2 in the list.
        return Diffusion([=](CreditsEmissionLibre &c) {
            c.NumChaine = principale;
            c.AutresChaines = autres;
        });
    };
    QTest::newRow("single 255: main channel alone")
        << chaines(1, QByteArray(1, char(255))) << LChaines + QStringLiteral("TF1") + F;
    // Byte 0 is a real channel in the list, although 0 as main channel means none.
    QTest::newRow("single 0 names TF1")
        << chaines(3, QByteArray(1, 0)) << LChaines + QStringLiteral("FR3, TF1") + F;
    QTest::newRow("elements 2 and 5")
        << chaines(1, QByteArray("\x02\x05", 2)) << LChaines + QStringLiteral("TF1, FR3, M6") + F;
    // Main channel 16 and further value 15 are the same channel, and it is named twice: repeats
    // are not removed.
    QTest::newRow("last names: 14 and 15")
        << chaines(16, QByteArray("\x0e\x0f", 2))
        << LChaines + QStringLiteral(u"Cartoon N., Série Club, Cartoon N.") + F;
    // Without a main channel the further ones are not printed either, even when they are valid.
    QTest::newRow("main channel 0 hides the line")
        << chaines(0, QByteArray("\x02\x05", 2)) << QString();
    QTest::newRow("main channel 15")
        << chaines(15, QByteArray(1, char(255))) << LChaines + QStringLiteral(u"Série Club") + F;
    // Damaged values: the faulty piece is left out, the sheet goes on.
    QTest::newRow("main channel 17: line left out") << chaines(17, QByteArray(1, 0)) << QString();
    QTest::newRow("main channel 255: line left out")
        << chaines(255, QByteArray(1, char(255))) << QString();
    // The list knows the values 0 to 15. 16 is skipped on its own, and the 5 after it still gives
    // M6.
    QTest::newRow("further value 16 left out") << chaines(1, QByteArray("\x02\x10\x05", 3))
                                               << LChaines + QStringLiteral("TF1, FR3, M6") + F;
    // 255 means "none" only when it stands alone, so the 0 beside it still adds TF1. The explicit
    // length is needed because the literal starts with a zero byte.
    QTest::newRow("255 among others is left out, not 'none'")
        << chaines(1, QByteArray("\x00\xff", 2)) << LChaines + QStringLiteral("TF1, TF1") + F;
    QTest::newRow("two 255s: neither names a channel")
        << chaines(2, QByteArray("\xff\xff", 2)) << LChaines + QStringLiteral("Antenne 2") + F;
    QTest::newRow("empty further list counts as none")
        << chaines(4, QByteArray()) << LChaines + QStringLiteral("Canal +") + F;

    // Episodes.
    const auto episodes = [](qint16 nombre, quint8 duree) {
        return Diffusion([=](CreditsEmissionLibre &c) {
            c.NbEpisodes = nombre;
            c.Duree = duree;
        });
    };
    QTest::newRow("1 episode without length, plural kept")
        << episodes(1, 0) << LEpisodes + QStringLiteral(u"1 épisodes") + F;
    // The length is only an addition to the number of episodes, so without a number it has nothing
    // to follow.
    QTest::newRow("length without number: no line") << episodes(0, 26) << QString();
    QTest::newRow("number and length")
        << episodes(52, 26) << LEpisodes + QStringLiteral(u"52 épisodes de 26 minutes") + F;
    // 255 is an ordinary length here, not a mark for "none" as it is in the channel list.
    QTest::newRow("largest values")
        << episodes(32767, 255) << LEpisodes + QStringLiteral(u"32767 épisodes de 255 minutes") + F;
    QTest::newRow("negative number")
        << episodes(-3, 0) << LEpisodes + QStringLiteral(u"-3 épisodes") + F;

    // Everything, in order.
    QTest::newRow("every line in order")
        << Diffusion([](CreditsEmissionLibre &c) {
               c.TypeEmission = 0;
               c.NomOriginal = Cp(u"Tonkarin Hoshimaru");
               c.Jour = 2;
               c.Mois = 4;
               // 29 + 1959 gives the 1988 expected below.
               c.Annee = 29;
               c.NumChaine = 5;
               // Not a repeat of the main channel: 5 is La 5 there, but M6 in this list, which
               // counts from 0.
               c.AutresChaines = QByteArray("\x05", 1);
               c.Origine = "Japon";
               c.NbEpisodes = 48;
               c.Duree = 25;
           })
        << SousDessin + LNomOriginal + QStringLiteral("Tonkarin Hoshimaru") + F + LDiffusion
               + QStringLiteral("2 avril 1988") + F + LChaines + QStringLiteral("La 5, M6") + F
               + LOrigine + QStringLiteral("Japon") + F + LEpisodes
               + QStringLiteral(u"48 épisodes de 25 minutes") + F;
}

void TestCredits::diffusion()
{
    QFETCH(GeneriqueLibre, g);
    QFETCH(QString, partie);
    // Compares the whole sheet, not just the part under test, so a stray line anywhere else fails
    // the row too.
    COMPARER_TEXTE(FicheTexte(g), FicheAttendue(Bloc(partie)));
}

void TestCredits::theme_data()
{
    // The column lignes leaves out the sub-heading, which theme() puts in front of every row. Each
    // row therefore sets at least one field.
    QTest::addColumn<GeneriqueLibre>("g");
    QTest::addColumn<QString>("lignes");

    // The fields are set in the reverse of the printed order, so the order expected below can only
    // come from the sheet.
    QTest::newRow("all four, in order")
        << Theme([](AuteursGeneriqueLibre &a) {
               a.Editeur = Cp(u"Productions Grelot");
               a.Compositeur = Cp(u"Oscarin");
               a.Parolier = Cp(u"Gaspard Tumulte");
               a.Interpretes = Cp(u"Aurélin");
           })
        << LInterpretes + QStringLiteral(u"Aurélin") + F + LParoles
               + QStringLiteral("Gaspard Tumulte") + F + LMusique + QStringLiteral("Oscarin") + F
               + LEditions + QStringLiteral("Productions Grelot") + F;
    QTest::newRow("empty fields skipped") << Theme([](AuteursGeneriqueLibre &a) {
        a.Parolier = "P";
        a.Editeur = "E";
    }) << LParoles + QStringLiteral("P") + F + LEditions + QStringLiteral("E") + F;
    // The first line follows the label, which already fills the left column; only the lines after
    // it need the margin.
    QTest::newRow("performer on two lines")
        << Theme([](AuteursGeneriqueLibre &a) { a.Interpretes = "Bertolin\r\nFirmulin"; })
        << LInterpretes + QStringLiteral("Bertolin\r\n") + Marge + QStringLiteral("Firmulin") + F;
    QTest::newRow("performer on three lines")
        << Theme([](AuteursGeneriqueLibre &a) { a.Interpretes = "A\r\nB\r\nC"; })
        << LInterpretes + QStringLiteral("A\r\n") + Marge + QStringLiteral("B\r\n") + Marge
               + QStringLiteral("C") + F;
    QTest::newRow("each theme field is indented")
        << Theme([](AuteursGeneriqueLibre &a) {
               a.Parolier = "p1\r\np2";
               a.Compositeur = "m1\r\nm2";
               a.Editeur = "e1\r\ne2";
           })
        << LParoles + QStringLiteral("p1\r\n") + Marge + QStringLiteral("p2") + F + LMusique
               + QStringLiteral("m1\r\n") + Marge + QStringLiteral("m2") + F + LEditions
               + QStringLiteral("e1\r\n") + Marge + QStringLiteral("e2") + F;
    // The margin is added after each line end without looking at what follows, so a value that
    // ends with one leaves a line of spaces.
    QTest::newRow("value ending with a line end: 30 trailing spaces")
        << Theme([](AuteursGeneriqueLibre &a) { a.Editeur = "E\r\n"; })
        << LEditions + QStringLiteral("E\r\n") + Marge + F;
    QTest::newRow("lone CR and LF are not line ends")
        << Theme([](AuteursGeneriqueLibre &a) { a.Interpretes = "a\rb\nc"; })
        << LInterpretes + QStringLiteral("a\rb\nc") + F;
}

void TestCredits::theme()
{
    QFETCH(GeneriqueLibre, g);
    QFETCH(QString, lignes);
    COMPARER_TEXTE(FicheTexte(g), FicheAttendue(Bloc(SousGenerique + lignes)));
}

// Tests IndenterLignes by itself, without a sheet around it. The rule behind the rows is that each
// CR LF pair is kept and followed by one margin, and nothing else changes.
void TestCredits::indenter_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");

    const QString m = Marge;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no line end") << QStringLiteral("abc def") << QStringLiteral("abc def");
    QTest::newRow("one") << QStringLiteral("a\r\nb")
                         << QStringLiteral("a\r\n") + m + QStringLiteral("b");
    QTest::newRow("several") << QStringLiteral("a\r\nbb\r\nccc")
                             << QStringLiteral("a\r\n") + m + QStringLiteral("bb\r\n") + m
                                    + QStringLiteral("ccc");
    QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("a\rb");
    QTest::newRow("lone LF") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("LF CR is no pair") << QStringLiteral("a\n\rb") << QStringLiteral("a\n\rb");
    QTest::newRow("trailing line end") << QStringLiteral("a\r\n") << QStringLiteral("a\r\n") + m;
    QTest::newRow("leading line end")
        << QStringLiteral("\r\na") << QStringLiteral("\r\n") + m + QStringLiteral("a");
    // An empty line in the middle gets its margin as well: two pairs give two margins.
    QTest::newRow("consecutive line ends")
        << QStringLiteral("a\r\n\r\nb")
        << QStringLiteral("a\r\n") + m + QStringLiteral("\r\n") + m + QStringLiteral("b");
    QTest::newRow("only line ends")
        << QStringLiteral("\r\n\r\n\r\n")
        << QStringLiteral("\r\n") + m + QStringLiteral("\r\n") + m + QStringLiteral("\r\n") + m;
    // The first CR stands alone and the second belongs to the pair. A search that skipped the
    // character after an unpaired CR would miss that pair.
    QTest::newRow("CR before a pair")
        << QStringLiteral("\r\r\nx") << QStringLiteral("\r\r\n") + m + QStringLiteral("x");
    QTest::newRow("LF after a pair")
        << QStringLiteral("x\r\n\n") << QStringLiteral("x\r\n") + m + QStringLiteral("\n");
    QTest::newRow("spaces of the text kept")
        << QStringLiteral("  a  \r\n  b  ")
        << QStringLiteral("  a  \r\n") + m + QStringLiteral("  b  ");
}

void TestCredits::indenter()
{
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    // QString shares its data until one side is written to, so this copy keeps the old text if the
    // function were to change its argument, and the last check would show it.
    const QString copie = texte;
    COMPARER_TEXTE(IndenterLignes(texte), attendu);
    QCOMPARE(texte, copie);
}

QTEST_APPLESS_MAIN(TestCredits)
#include "tst_credits.moc"
