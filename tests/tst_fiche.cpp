// The entry sheet, checked byte for byte against the layout it must have.
//
// The expected texts are written out here by hand from the layout: the banner,
// the separator, the labels (each 30 characters after its line feed) and the
// order of the pieces. Only the web address comes from the build settings.
#include <functional>
#include <limits>

#include <QDate>
#include <QTest>

#include "model/collection.h"
#include "model/reglages.h"
#include "sheet/fiche.h"
#include "tests/fixture/ecriture.h"

using namespace tirlou;
using tirlou::essai::Cp;

Q_DECLARE_METATYPE(tirlou::Generique)
Q_DECLARE_METATYPE(tirlou::Variant)

namespace {

const QString F = QStringLiteral("\r\n");
const QString Sep = QStringLiteral("=======================================================\r\n");
const QString Banniere = QStringLiteral("            The FrOuZ's ToNiTrUs Collection\r\n") + Sep + F;
const QString Marge = QStringLiteral("                              "); // 30 spaces
const QString TeteCredits = QStringLiteral(
    u"\r\n                         Crédits\r\n                         =======");
const QString SousDessin = QStringLiteral(u"\r\n\r\nDessin Animé :\r\n--------------\r\n");
const QString SousEmission = QStringLiteral(u"\r\n\r\nÉmission :\r\n----------\r\n");
const QString SousSerie = QStringLiteral(u"\r\n\r\nSérie :\r\n-------\r\n");
const QString SousGenerique = QStringLiteral(u"\r\n\r\nGénérique :\r\n-----------\r\n");

// The labels, spaces counted by hand.
const QString LNomOriginal = QStringLiteral(u"\r\n               Nom original : ");
const QString LDiffusion = QStringLiteral(u"\r\n         Première diffusion : ");
const QString LChaines = QStringLiteral(u"\r\n     Chaîne(s) de diffusion : ");
const QString LPresentateurs = QStringLiteral(u"\r\n            Présentateur(s) : ");
const QString LOrigine = QStringLiteral(u"\r\n                    Origine : ");
const QString LEpisodes = QStringLiteral(u"\r\n          Nombre d'épisodes : ");
const QString LInterpretes = QStringLiteral(u"\r\n              Interprète(s) : ");
const QString LParoles = QStringLiteral(u"\r\n                    Paroles : ");
const QString LMusique = QStringLiteral(u"\r\n                    Musique : ");
const QString LEditions = QStringLiteral(u"\r\n       Productions/Éditions : ");

// 5 March 2001, the sheet date of every entry below unless a case says otherwise.
const double kJourFiche = QDate(1899, 12, 30).daysTo(QDate(2001, 3, 5));

QString Pied(const QString &date = QStringLiteral("5/3/2001"))
{
    return QStringLiteral(u"             Fiche modifiée le ") + date + F
           + QStringLiteral("    Site web d'origine -> ") + AdresseSite() + F;
}

// The sheet of an entry titled "titre" with the lyrics "la la": `corps` is
// what stands between the separator after the lyrics and the footer.
QString Attendu(const QString &corps, const QString &pied = Pied(), const QString &volume = {})
{
    return Banniere + QStringLiteral("TITRE\r\n\r\nla la\r\n\r\n") + Sep + corps + pied + volume;
}

// The credits block around its broadcast and theme parts.
QString Bloc(const QString &parties) { return TeteCredits + parties + F + Sep; }

Generique Base()
{
    Generique g;
    g.NomFichier = "titre";
    g.DateFiche = Variant::Date(kJourFiche);
    g.Intitule = "titre";
    g.Paroles = "la la";
    g.Credits.AutresChaines = QByteArray(1, char(255));
    return g;
}

Generique Modifie(const std::function<void(Generique &)> &f)
{
    Generique g = Base();
    f(g);
    return g;
}

// An entry with broadcast credits only, of a kind that has no sub-heading.
Generique Diffusion(const std::function<void(CreditsEmission &)> &f)
{
    Generique g = Base();
    g.AvecCredits = 1;
    g.Credits.TypeEmission = 3;
    f(g.Credits);
    return g;
}

// An entry with theme credits only.
Generique Theme(const std::function<void(AuteursGenerique &)> &f)
{
    Generique g = Base();
    g.AvecGenerique = 1;
    f(g.Auteurs);
    return g;
}

QString Visible(QStringView s)
{
    QString r;
    for (QChar c : s) {
        if (c == u'\r')
            r += QStringLiteral("\\r");
        else if (c == u'\n')
            r += QStringLiteral("\\n");
        else
            r += c;
    }
    return r;
}

// Fails with the first differing place of two texts and what surrounds it.
void ComparerTexte(const QString &obtenu, const QString &attendu, const char *fichier, int ligne)
{
    if (obtenu == attendu)
        return;
    qsizetype p = 0;
    while (p < obtenu.size() && p < attendu.size() && obtenu[p] == attendu[p])
        ++p;
    const qsizetype debut = std::max<qsizetype>(0, p - 40);
    const QString message =
        QStringLiteral("texts differ at character %1 (lengths %2 and %3)\n   got: ...%4...\n  want: ...%5...")
            .arg(p)
            .arg(obtenu.size())
            .arg(attendu.size())
            .arg(Visible(QStringView(obtenu).mid(debut, 100)))
            .arg(Visible(QStringView(attendu).mid(debut, 100)));
    QTest::qFail(message.toUtf8().constData(), fichier, ligne);
}

} // namespace

#define COMPARER_TEXTE(obtenu, attendu)                                                       \
    do {                                                                                      \
        ComparerTexte((obtenu), (attendu), __FILE__, __LINE__);                               \
        if (QTest::currentTestFailed())                                                       \
            return;                                                                           \
    } while (false)

class TestFiche : public QObject {
    Q_OBJECT

private slots:
    void disposition_data();
    void disposition();
    void diffusion_data();
    void diffusion();
    void theme_data();
    void theme();
    void pied_data();
    void pied();
    void ficheComplete();
    void indexHorsCollection();
    void indenter_data();
    void indenter();
};

void TestFiche::disposition_data()
{
    QTest::addColumn<Generique>("g");
    QTest::addColumn<QString>("attendu");

    QTest::newRow("minimal: footer right after the separator") << Base() << Attendu({});

    QTest::newRow("second text")
        << Modifie([](Generique &g) { g.Complement = "note\r\nsuite"; })
        << Attendu(F + QStringLiteral("note\r\nsuite") + F + Sep + F);

    QTest::newRow("second text of blanks is not empty")
        << Modifie([](Generique &g) { g.Complement = " "; })
        << Attendu(F + QStringLiteral(" ") + F + Sep + F);

    QTest::newRow("second text then credits: two empty lines before the heading")
        << Modifie([](Generique &g) {
               g.Complement = "note";
               g.AvecCredits = 1;
               g.Credits.TypeEmission = 3;
           })
        << Attendu(F + QStringLiteral("note") + F + Sep + F + Bloc({}));

    QTest::newRow("theme credits only: heading straight into the theme part")
        << Modifie([](Generique &g) {
               g.AvecGenerique = 1;
               g.Auteurs.Interpretes = "Odeline";
           })
        << Attendu(Bloc(SousGenerique + LInterpretes + QStringLiteral("Odeline") + F));

    QTest::newRow("broadcast credits only: closed right after them")
        << Modifie([](Generique &g) {
               g.AvecCredits = 1;
               g.Credits.TypeEmission = 2;
               g.Credits.NomOriginal = "Original";
           })
        << Attendu(Bloc(SousSerie + LNomOriginal + QStringLiteral("Original") + F));

    QTest::newRow("both parts, broadcast first")
        << Modifie([](Generique &g) {
               g.AvecCredits = 1;
               g.Credits.TypeEmission = 0;
               g.AvecGenerique = 1;
               g.Auteurs.Compositeur = "Trombin";
           })
        << Attendu(Bloc(SousDessin + SousGenerique + LMusique + QStringLiteral("Trombin") + F));

    QTest::newRow("credits flags other than 1 count as absent")
        << Modifie([](Generique &g) {
               g.AvecCredits = 2;
               g.AvecGenerique = 255;
               g.Credits.NomOriginal = "Original";
               g.Auteurs.Interpretes = "Odeline";
           })
        << Attendu({});

    QTest::newRow("credit fields without their flag are not printed")
        << Modifie([](Generique &g) {
               g.AvecCredits = 0;
               g.AvecGenerique = 1;
               g.Credits.NomOriginal = "Original";
               g.Credits.Annee = 26;
               g.Credits.NumChaine = 1;
           })
        << Attendu(Bloc(SousGenerique));

    QTest::newRow("empty broadcast part of a kind without sub-heading")
        << Modifie([](Generique &g) {
               g.AvecCredits = 1;
               g.Credits.TypeEmission = 3;
           })
        << Attendu(Bloc({}));

    QTest::newRow("volume 1")
        << Modifie([](Generique &g) {
               g.DansCollection = 1;
               g.Volume.Numero = 0;
           })
        << Attendu({}, Pied(),
                   QStringLiteral(u"   Présent dans The FrOuZ's ToNiTrUs Collection vol.1\r\n"));

    QTest::newRow("volume number 255 shows 256")
        << Modifie([](Generique &g) {
               g.DansCollection = 200;
               g.Volume.Numero = 255;
           })
        << Attendu({}, Pied(),
                   QStringLiteral(u"   Présent dans The FrOuZ's ToNiTrUs Collection vol.256\r\n"));

    QTest::newRow("volume number without DansCollection: no line")
        << Modifie([](Generique &g) { g.Volume.Numero = 4; }) << Attendu({});

    QTest::newRow("lyrics as stored, no indentation")
        << Modifie([](Generique &g) { g.Paroles = "un\r\ndeux\ntrois\r"; })
        << (Banniere + QStringLiteral("TITRE\r\n\r\nun\r\ndeux\ntrois\r\r\n\r\n") + Sep + Pied());

    QTest::newRow("title upper-cased, accents too")
        << Modifie([](Generique &g) { g.Intitule = Cp(u"l'été d'œillet à ÿvoire, ça 2"); })
        << (Banniere + QStringLiteral(u"L'ÉTÉ D'ŒILLET À ŸVOIRE, ÇA 2\r\n\r\nla la\r\n\r\n") + Sep
            + Pied());

    QTest::newRow("title letters without a capital stay")
        << Modifie([](Generique &g) { g.Intitule = Cp(u"straße µ"); })
        << (Banniere + QStringLiteral(u"STRAßE µ\r\n\r\nla la\r\n\r\n") + Sep + Pied());

    QTest::newRow("empty title and lyrics")
        << Modifie([](Generique &g) {
               g.Intitule.clear();
               g.Paroles.clear();
           })
        << (Banniere + QStringLiteral("\r\n\r\n\r\n\r\n") + Sep + Pied());
}

void TestFiche::disposition()
{
    QFETCH(Generique, g);
    QFETCH(QString, attendu);
    COMPARER_TEXTE(FicheTexte(g), attendu);
}

// The broadcast part, line by line. Unless a case says otherwise the entry has
// TypeEmission 3 (no sub-heading) and no theme credits.
void TestFiche::diffusion_data()
{
    QTest::addColumn<Generique>("g");
    QTest::addColumn<QString>("partie");

    // Sub-headings and the label of Origine.
    QTest::newRow("type 0 cartoon, Origine")
        << Diffusion([](CreditsEmission &c) {
               c.TypeEmission = 0;
               c.Origine = "Japon";
           })
        << SousDessin + LOrigine + QStringLiteral("Japon") + F;
    QTest::newRow("type 1 programme, presenters")
        << Diffusion([](CreditsEmission &c) {
               c.TypeEmission = 1;
               c.Origine = Cp(u"Clarimée");
           })
        << SousEmission + LPresentateurs + QStringLiteral(u"Clarimée") + F;
    QTest::newRow("type 2 series, Origine")
        << Diffusion([](CreditsEmission &c) {
               c.TypeEmission = 2;
               c.Origine = "USA";
           })
        << SousSerie + LOrigine + QStringLiteral("USA") + F;
    QTest::newRow("type 3: no sub-heading, Origine")
        << Diffusion([](CreditsEmission &c) { c.Origine = "France"; })
        << LOrigine + QStringLiteral("France") + F;
    QTest::newRow("type 255: no sub-heading, Origine")
        << Diffusion([](CreditsEmission &c) {
               c.TypeEmission = 255;
               c.Origine = "France";
           })
        << LOrigine + QStringLiteral("France") + F;
    QTest::newRow("original name and origin as stored, not indented")
        << Diffusion([](CreditsEmission &c) {
               c.NomOriginal = "Un\r\nDeux";
               c.Origine = "Trois\r\nQuatre";
           })
        << LNomOriginal + QStringLiteral("Un\r\nDeux") + F + LOrigine
               + QStringLiteral("Trois\r\nQuatre") + F;
    QTest::newRow("original name of blanks is printed")
        << Diffusion([](CreditsEmission &c) { c.NomOriginal = "  "; })
        << LNomOriginal + QStringLiteral("  ") + F;

    // First broadcast.
    const auto date = [](quint8 jour, quint8 mois, qint16 annee) {
        return Diffusion([=](CreditsEmission &c) {
            c.Jour = jour;
            c.Mois = mois;
            c.Annee = annee;
        });
    };
    QTest::newRow("1er septembre 1985") << date(1, 9, 26)
                                        << LDiffusion + QStringLiteral("1er septembre 1985") + F;
    QTest::newRow("year alone") << date(0, 0, 26) << LDiffusion + QStringLiteral("1985") + F;
    QTest::newRow("day without month") << date(14, 0, 26) << LDiffusion + QStringLiteral("14 1985") + F;
    QTest::newRow("month without day") << date(0, 12, 41)
                                       << LDiffusion + QStringLiteral(u"décembre 2000") + F;
    QTest::newRow("31 août 1960") << date(31, 8, 1) << LDiffusion + QStringLiteral(u"31 août 1960") + F;
    QTest::newRow("2 février") << date(2, 2, 40) << LDiffusion + QStringLiteral(u"2 février 1999") + F;
    QTest::newRow("month 13 gives nothing") << date(5, 13, 26) << LDiffusion + QStringLiteral("5 1985") + F;
    QTest::newRow("month 255, day 255") << date(255, 255, 26)
                                        << LDiffusion + QStringLiteral("255 1985") + F;
    const char16_t *const mois[12] = {u"janvier", u"février", u"mars",      u"avril",
                                      u"mai",     u"juin",    u"juillet",   u"août",
                                      u"septembre", u"octobre", u"novembre", u"décembre"};
    for (int m = 1; m <= 12; ++m)
        QTest::addRow("month %d", m) << date(10, quint8(m), 1)
                                     << LDiffusion + QStringLiteral("10 ")
                                            + QString::fromUtf16(mois[m - 1])
                                            + QStringLiteral(" 1960") + F;
    QTest::newRow("year 0 hides the line") << date(1, 9, 0) << QString();
    QTest::newRow("negative year written with its sign")
        << date(0, 0, -2000) << LDiffusion + QStringLiteral("-41") + F;
    QTest::newRow("largest year that fits 16 bits")
        << date(0, 0, 32767 - 1959) << LDiffusion + QStringLiteral("32767") + F;
    QTest::newRow("year past 16 bits: line left out") << date(1, 1, 32767 - 1958) << QString();
    QTest::newRow("largest Annee: line left out") << date(1, 1, 32767) << QString();

    // Channels.
    const auto chaines = [](quint8 principale, QByteArray autres) {
        return Diffusion([=](CreditsEmission &c) {
            c.NumChaine = principale;
            c.AutresChaines = autres;
        });
    };
    QTest::newRow("single 255: main channel alone")
        << chaines(1, QByteArray(1, char(255))) << LChaines + QStringLiteral("TF1") + F;
    QTest::newRow("single 0 names TF1")
        << chaines(3, QByteArray(1, 0)) << LChaines + QStringLiteral("FR3, TF1") + F;
    QTest::newRow("elements 2 and 5")
        << chaines(1, QByteArray("\x02\x05", 2)) << LChaines + QStringLiteral("TF1, FR3, M6") + F;
    QTest::newRow("last names: 14 and 15")
        << chaines(16, QByteArray("\x0e\x0f", 2))
        << LChaines + QStringLiteral(u"Cartoon N., Série Club, Cartoon N.") + F;
    QTest::newRow("main channel 0 hides the line")
        << chaines(0, QByteArray("\x02\x05", 2)) << QString();
    QTest::newRow("main channel 15")
        << chaines(15, QByteArray(1, char(255))) << LChaines + QStringLiteral(u"Série Club") + F;
    // Damaged values: the faulty piece is left out, the sheet goes on.
    QTest::newRow("main channel 17: line left out")
        << chaines(17, QByteArray(1, 0)) << QString();
    QTest::newRow("main channel 255: line left out")
        << chaines(255, QByteArray(1, char(255))) << QString();
    QTest::newRow("further value 16 left out")
        << chaines(1, QByteArray("\x02\x10\x05", 3)) << LChaines + QStringLiteral("TF1, FR3, M6") + F;
    QTest::newRow("255 among others is left out, not 'none'")
        << chaines(1, QByteArray("\x00\xff", 2)) << LChaines + QStringLiteral("TF1, TF1") + F;
    QTest::newRow("two 255s: neither names a channel")
        << chaines(2, QByteArray("\xff\xff", 2)) << LChaines + QStringLiteral("Antenne 2") + F;
    QTest::newRow("empty further list counts as none")
        << chaines(4, QByteArray()) << LChaines + QStringLiteral("Canal +") + F;

    // Episodes.
    const auto episodes = [](qint16 nombre, quint8 duree) {
        return Diffusion([=](CreditsEmission &c) {
            c.NbEpisodes = nombre;
            c.Duree = duree;
        });
    };
    QTest::newRow("1 episode without length, plural kept")
        << episodes(1, 0) << LEpisodes + QStringLiteral(u"1 épisodes") + F;
    QTest::newRow("length without number: no line") << episodes(0, 26) << QString();
    QTest::newRow("number and length")
        << episodes(52, 26) << LEpisodes + QStringLiteral(u"52 épisodes de 26 minutes") + F;
    QTest::newRow("largest values")
        << episodes(32767, 255) << LEpisodes + QStringLiteral(u"32767 épisodes de 255 minutes") + F;
    QTest::newRow("negative number")
        << episodes(-3, 0) << LEpisodes + QStringLiteral(u"-3 épisodes") + F;

    // Everything, in order.
    QTest::newRow("every line in order")
        << Diffusion([](CreditsEmission &c) {
               c.TypeEmission = 0;
               c.NomOriginal = Cp(u"Tonkarin Hoshimaru");
               c.Jour = 2;
               c.Mois = 4;
               c.Annee = 29;
               c.NumChaine = 5;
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

void TestFiche::diffusion()
{
    QFETCH(Generique, g);
    QFETCH(QString, partie);
    COMPARER_TEXTE(FicheTexte(g), Attendu(Bloc(partie)));
}

void TestFiche::theme_data()
{
    QTest::addColumn<Generique>("g");
    QTest::addColumn<QString>("lignes");

    QTest::newRow("all four, in order")
        << Theme([](AuteursGenerique &a) {
               a.Editeur = Cp(u"Productions Grelot");
               a.Compositeur = Cp(u"Oscarin");
               a.Parolier = Cp(u"Gaspard Tumulte");
               a.Interpretes = Cp(u"Aurélin");
           })
        << LInterpretes + QStringLiteral(u"Aurélin") + F + LParoles
               + QStringLiteral("Gaspard Tumulte") + F + LMusique + QStringLiteral("Oscarin") + F
               + LEditions + QStringLiteral("Productions Grelot") + F;
    QTest::newRow("empty fields skipped")
        << Theme([](AuteursGenerique &a) {
               a.Parolier = "P";
               a.Editeur = "E";
           })
        << LParoles + QStringLiteral("P") + F + LEditions + QStringLiteral("E") + F;
    QTest::newRow("performer on two lines")
        << Theme([](AuteursGenerique &a) { a.Interpretes = "Bertolin\r\nFirmulin"; })
        << LInterpretes + QStringLiteral("Bertolin\r\n") + Marge + QStringLiteral("Firmulin") + F;
    QTest::newRow("performer on three lines")
        << Theme([](AuteursGenerique &a) { a.Interpretes = "A\r\nB\r\nC"; })
        << LInterpretes + QStringLiteral("A\r\n") + Marge + QStringLiteral("B\r\n") + Marge
               + QStringLiteral("C") + F;
    QTest::newRow("each theme field is indented")
        << Theme([](AuteursGenerique &a) {
               a.Parolier = "p1\r\np2";
               a.Compositeur = "m1\r\nm2";
               a.Editeur = "e1\r\ne2";
           })
        << LParoles + QStringLiteral("p1\r\n") + Marge + QStringLiteral("p2") + F + LMusique
               + QStringLiteral("m1\r\n") + Marge + QStringLiteral("m2") + F + LEditions
               + QStringLiteral("e1\r\n") + Marge + QStringLiteral("e2") + F;
    QTest::newRow("value ending with a line end: 30 trailing spaces")
        << Theme([](AuteursGenerique &a) { a.Editeur = "E\r\n"; })
        << LEditions + QStringLiteral("E\r\n") + Marge + F;
    QTest::newRow("lone CR and LF are not line ends")
        << Theme([](AuteursGenerique &a) { a.Interpretes = "a\rb\nc"; })
        << LInterpretes + QStringLiteral("a\rb\nc") + F;
}

void TestFiche::theme()
{
    QFETCH(Generique, g);
    QFETCH(QString, lignes);
    COMPARER_TEXTE(FicheTexte(g), Attendu(Bloc(SousGenerique + lignes)));
}

void TestFiche::pied_data()
{
    QTest::addColumn<Variant>("date");
    QTest::addColumn<QString>("jour"); // empty: no "Fiche modifiée le" line

    const auto jours = [](int a, int m, int j) {
        return Variant::Date(double(QDate(1899, 12, 30).daysTo(QDate(a, m, j))));
    };
    QTest::newRow("no leading zeros") << jours(2001, 3, 5) << QStringLiteral("5/3/2001");
    QTest::newRow("two-digit day and month") << jours(1999, 11, 22) << QStringLiteral("22/11/1999");
    QTest::newRow("day 0") << Variant::Date(0) << QStringLiteral("30/12/1899");
    QTest::newRow("time of day ignored")
        << Variant::Date(QDate(1899, 12, 30).daysTo(QDate(2001, 4, 22)) + 0.99)
        << QStringLiteral("22/4/2001");
    // Before day 0 the fraction is still the time of day: -1.5 is noon on the 29th.
    QTest::newRow("negative day with time") << Variant::Date(-1.5) << QStringLiteral("29/12/1899");
    QTest::newRow("last day of 9999") << jours(9999, 12, 31) << QStringLiteral("31/12/9999");
    QTest::newRow("leap day") << jours(2000, 2, 29) << QStringLiteral("29/2/2000");
    QTest::newRow("year below 1000 on four digits") << jours(100, 1, 1) << QStringLiteral("1/1/0100");

    // A sheet date that holds no date: line left out.
    QTest::newRow("empty variant") << Variant() << QString();
    Variant nul;
    nul.Type = VarNull;
    QTest::newRow("null") << nul << QString();
    Variant texte;
    texte.Type = VarTexte;
    texte.Texte = "22/04/2001";
    QTest::newRow("text") << texte << QString();
    Variant reel;
    reel.Type = VarReel64;
    reel.Nombre = 37003;
    QTest::newRow("double, not a date") << reel << QString();
    QTest::newRow("NaN") << Variant::Date(std::numeric_limits<double>::quiet_NaN()) << QString();
    QTest::newRow("infinity") << Variant::Date(std::numeric_limits<double>::infinity()) << QString();
    QTest::newRow("past year 9999") << Variant::Date(1e9) << QString();
    QTest::newRow("before year 100") << Variant::Date(-1e9) << QString();
}

void TestFiche::pied()
{
    QFETCH(Variant, date);
    QFETCH(QString, jour);

    Generique g = Base();
    g.DateFiche = date;
    g.DansCollection = 1;
    const QString pied = jour.isEmpty()
                             ? QStringLiteral("    Site web d'origine -> ") + AdresseSite() + F
                             : Pied(jour);
    COMPARER_TEXTE(FicheTexte(g),
                   Attendu({}, pied,
                           QStringLiteral(u"   Présent dans The FrOuZ's ToNiTrUs Collection vol.1\r\n")));
}

// One whole sheet, written out in full without the helpers above.
void TestFiche::ficheComplete()
{
    Generique g;
    g.NomFichier = "dragon";
    g.DateFiche = Variant::Date(QDate(1899, 12, 30).daysTo(QDate(2001, 4, 22)));
    g.Intitule = Cp(u"Élève œuf");
    g.Paroles = "Refrain\r\nCouplet";
    g.Complement = "Bonus";
    g.AvecCredits = 1;
    g.Credits.TypeEmission = 1;
    g.Credits.NomOriginal = "Orig";
    g.Credits.Jour = 1;
    g.Credits.Mois = 9;
    g.Credits.Annee = 26;
    g.Credits.NumChaine = 1;
    g.Credits.AutresChaines = QByteArray("\x02\x05", 2);
    g.Credits.Origine = "Anatolin";
    g.Credits.NbEpisodes = 1;
    g.AvecGenerique = 1;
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
    QCOMPARE(s.count(u'\r'), s.count(F));
}

void TestFiche::indexHorsCollection()
{
    Collection c;
    c.Generiques = {Base(), Modifie([](Generique &g) { g.Intitule = "autre"; })};
    c.DernierGenerique = 1;
    COMPARER_TEXTE(FicheTexte(c, 1), FicheTexte(c.Generiques[1]));
    QVERIFY(FicheTexte(c, 1).contains(QStringLiteral("AUTRE")));
    QVERIFY(FicheTexte(c, -1).isEmpty());
    QVERIFY(FicheTexte(c, 2).isEmpty());
    QVERIFY(FicheTexte(Collection(), 0).isEmpty());
}

void TestFiche::indenter_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");

    const QString m = Marge;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no line end") << QStringLiteral("abc def") << QStringLiteral("abc def");
    QTest::newRow("one") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\n") + m + QStringLiteral("b");
    QTest::newRow("several")
        << QStringLiteral("a\r\nbb\r\nccc")
        << QStringLiteral("a\r\n") + m + QStringLiteral("bb\r\n") + m + QStringLiteral("ccc");
    QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("a\rb");
    QTest::newRow("lone LF") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("LF CR is no pair") << QStringLiteral("a\n\rb") << QStringLiteral("a\n\rb");
    QTest::newRow("trailing line end") << QStringLiteral("a\r\n") << QStringLiteral("a\r\n") + m;
    QTest::newRow("leading line end") << QStringLiteral("\r\na") << QStringLiteral("\r\n") + m + QStringLiteral("a");
    QTest::newRow("consecutive line ends")
        << QStringLiteral("a\r\n\r\nb")
        << QStringLiteral("a\r\n") + m + QStringLiteral("\r\n") + m + QStringLiteral("b");
    QTest::newRow("only line ends")
        << QStringLiteral("\r\n\r\n\r\n")
        << QStringLiteral("\r\n") + m + QStringLiteral("\r\n") + m + QStringLiteral("\r\n") + m;
    QTest::newRow("CR before a pair") << QStringLiteral("\r\r\nx") << QStringLiteral("\r\r\n") + m + QStringLiteral("x");
    QTest::newRow("LF after a pair") << QStringLiteral("x\r\n\n") << QStringLiteral("x\r\n") + m + QStringLiteral("\n");
    QTest::newRow("spaces of the text kept")
        << QStringLiteral("  a  \r\n  b  ") << QStringLiteral("  a  \r\n") + m + QStringLiteral("  b  ");
}

void TestFiche::indenter()
{
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    const QString copie = texte;
    COMPARER_TEXTE(IndenterLignes(texte), attendu);
    QCOMPARE(texte, copie);
}

QTEST_APPLESS_MAIN(TestFiche)
#include "tst_fiche.moc"
