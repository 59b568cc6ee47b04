// The marks of a listing search in an entry's sheet: where the search text
// matches the searched field, found by the search's own rules and placed
// where that field stands in the sheet text.
//
// The expected marks are written as the sheet's lines that hold one, each
// mark between brackets, so that a mark put one place off, in the wrong
// field or on the indentation of a credit shows at once.
#include <QTest>

#include "model/collection.h"
#include "model/cp1252.h"
#include "model/progression.h"
#include "search/recherche.h"
#include "sheet/fiche.h"
#include "sheet/marques.h"
#include "writer/ecriture.h"
#include "tests/fixture/fiches.h"
#include "tests/fixture/textes.h"

using namespace tirlou;
using namespace tirlou::essai;
using namespace tirlou::ecriture;

// Lets a whole entry be a column of marques_data(): addColumn and QFETCH carry their values
// through Qt's meta-types. The macro has to stand outside every namespace, hence the qualified
// name.
Q_DECLARE_METATYPE(tirlou::GeneriqueLibre)

namespace {

// Only the title and the lyrics replace those of FicheDeBase(), so two rows differ by nothing but
// what they spell out.
GeneriqueLibre Entree(const QString &intitule, const QString &paroles)
{
    GeneriqueLibre g = FicheDeBase();
    g.Intitule = Cp(intitule);
    g.Paroles = Cp(paroles);
    return g;
}

// `avec` goes to AvecGenerique: with the default 1 the sheet prints these credits, while the tests
// below expect none of them with 0 or 2. placesDesChamps() also relies on the title and lyrics set
// here.
GeneriqueLibre AvecAuteurs(const QString &interpretes, const QString &editeur = {}, quint8 avec = 1)
{
    GeneriqueLibre g = Entree(S(u"La Bataille"), S(u"la la"));
    g.AvecGenerique = avec;
    g.Auteurs.Interpretes = Cp(interpretes);
    g.Auteurs.Editeur = Cp(editeur);
    return g;
}

// The sheet's lines that hold a mark, each mark between brackets.
QStringList LignesMarquees(const QString &fiche, const QVector<Occurrence> &marques)
{
    QString s = fiche;
    // From the last mark to the first, as each insertion shifts all that follows it and the
    // earlier positions must still hold. The closing bracket goes in before the opening one for
    // the same reason: with marks at 0, 2 and 4, "lalala" becomes "lala[la]", then "la[la][la]",
    // then "[la][la][la]".
    for (qsizetype k = marques.size() - 1; k >= 0; --k) {
        s.insert(marques[k].Debut + marques[k].Longueur, u']');
        s.insert(marques[k].Debut, u'[');
    }
    QStringList lignes;
    // Cut at CR LF only, so a lone line feed stays inside its line. Any "[" counts, so an entry's
    // own text must hold none.
    for (const QString &l : s.split(S(u"\r\n")))
        if (l.contains(u'['))
            lignes << l;
    return lignes;
}

} // namespace

class TestMarques : public QObject {
    Q_OBJECT

private slots:
    void marques_data();
    void marques();
    void placesDesChamps();
};

void TestMarques::marques_data()
{
    QTest::addColumn<GeneriqueLibre>("g");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("chaine");
    QTest::addColumn<QStringList>("lignes");

    // Both fields hold "la", so a mark made in the wrong one adds a line to the result.
    const GeneriqueLibre bataille = Entree(S(u"La Bataille de la Lune"), S(u"la la\r\nlalala"));
    QTest::newRow("title: shown upper-cased, every match; the lyrics not marked")
        << bataille << int(ModeTitre) << S(u"la") << QStringList{S(u"[LA] BATAILLE DE [LA] LUNE")};
    QTest::newRow("title, \"_la\": only at the field's start")
        << bataille << int(ModeTitre) << S(u"_la") << QStringList{S(u"[LA] BATAILLE DE LA LUNE")};
    QTest::newRow("lyrics: the title's match not marked, twice in a line, side by side")
        << bataille << int(ModeParoles) << S(u"la")
        << QStringList{S(u"[la] [la]"), S(u"[la][la][la]")};
    QTest::newRow("\"_\" alone: a hit, but nothing to mark")
        << bataille << int(ModeTitre) << S(u"_") << QStringList{};
    QTest::newRow("no match: nothing")
        << bataille << int(ModeTitre) << S(u"soleil") << QStringList{};

    // "fin" ends a line and "début" starts the next, so "fin début" would match only if the line
    // end were read as a space.
    const GeneriqueLibre ete = Entree(S(u"Été"), S(u"ÉTÉ, l'été\r\nen été\r\nla fin\r\ndébut"));
    QTest::newRow("accented capitals match their lower case")
        << ete << int(ModeParoles) << S(u"été")
        << QStringList{S(u"[ÉTÉ], l'[été]"), S(u"en [été]")};
    QTest::newRow("\"_\" text in the lyrics: their start only")
        << ete << int(ModeParoles) << S(u"_été") << QStringList{S(u"[ÉTÉ], l'été")};
    QTest::newRow("a text across a lyric's CR LF: no hit, no mark")
        << ete << int(ModeParoles) << S(u"fin début") << QStringList{};
    QTest::newRow("accents count: a plain e is no é")
        << ete << int(ModeParoles) << S(u"ete") << QStringList{};
    // Were the line feed widened to CR LF on the sheet, "deux" would move from place 3 to 4 and
    // the brackets would fall one off.
    QTest::newRow("a lone line feed in the lyrics stays one character")
        << Entree(S(u"t"), S(u"un\ndeux deux")) << int(ModeParoles) << S(u"deux")
        << QStringList{S(u"un\n[deux] [deux]")};

    // The width of a credit's label, 14 spaces and the 16 characters of "Interprète(s) : ", which
    // the credit's next lines are indented by.
    const QString marge(30, u' ');
    const GeneriqueLibre odeline = AvecAuteurs(S(u"Odeline\r\net Firmulin\r\net Odeline"),
                                               S(u"Cœur Œuvre"));
    QTest::newRow("credit of three lines: matches on the indented lines too")
        << odeline << int(ModeInterprete) << S(u"odeline")
        << QStringList{S(u"              Interprète(s) : [Odeline]"), marge + S(u"et [Odeline]")};
    // "Firmulin" is at 12 in the field (7 for "Odeline", 2 for the line end, 3 for "et "), but 42
    // past the credit's start on the sheet, with the 30 of the indentation.
    QTest::newRow("credit, a match after the first line end")
        << odeline << int(ModeInterprete) << S(u"firmulin")
        << QStringList{marge + S(u"et [Firmulin]")};
    QTest::newRow("credit, \"_\" text: its first line's start")
        << odeline << int(ModeInterprete) << S(u"_ode")
        << QStringList{S(u"              Interprète(s) : [Ode]line")};
    QTest::newRow("publisher, œ and Œ")
        << odeline << int(ModeEditeur) << S(u"œ")
        << QStringList{S(u"       Productions/Éditions : C[œ]ur [Œ]uvre")};
    QTest::newRow("a credit the sheet does not print: a hit, no mark")
        << AvecAuteurs(S(u"Odeline"), {}, 0) << int(ModeInterprete) << S(u"odeline")
        << QStringList{};
    // Title and lyrics both equal the search text, so a mark made there by mistake would show.
    QTest::newRow("key: not on the sheet")
        << Entree(S(u"titre"), S(u"titre")) << int(ModeFichier) << S(u"titre") << QStringList{};
    QTest::newRow("a mode outside the fields") << bataille << 7 << S(u"la") << QStringList{};
}

void TestMarques::marques()
{
    QFETCH(GeneriqueLibre, g);
    QFETCH(int, mode);
    QFETCH(QString, chaine);
    QFETCH(QStringList, lignes);

    const QString fiche = FicheTexte(g);
    // The marks are computed from the entry, not from `fiche`, so their positions hold only if
    // both calls lay out the same text.
    const QVector<Occurrence> marques = MarquesFiche(g, chaine, mode);
    QCOMPARE(LignesMarquees(fiche, marques), lignes);

    // Each mark is the search text as the sheet shows it, in order, apart.
    const QString sans = chaine.startsWith(u'_') ? chaine.mid(1) : chaine;
    // Only the sheet's side is put in lower case, so a row that expects marks must give its search
    // text in lower case. Marks may touch but not overlap: in "lalala" the second starts at 2,
    // just where the first ends.
    for (qsizetype k = 0; k < marques.size(); ++k) {
        QCOMPARE(Minuscules(fiche.mid(marques[k].Debut, marques[k].Longueur)), sans);
        if (k > 0)
            QVERIFY(marques[k].Debut >= marques[k - 1].Debut + marques[k - 1].Longueur);
    }
    // An entry the search does not take has no mark.
    Collection c;
    // The entry is alone, so a hit can only be index 0. The check goes one way: "_" alone or an
    // unprinted credit is a hit without a mark.
    c.Generiques = {g};
    if (Rechercher(c, chaine, -1, mode, SansProgression()) != 0)
        QVERIFY(marques.isEmpty());
}

// Each field's place is where the sheet shows its first character.
void TestMarques::placesDesChamps()
{
    GeneriqueLibre g = AvecAuteurs(S(u"Odeline"), S(u"Lune"));
    g.Complement = Cp(u"Note");
    g.AvecCredits = 1;
    g.Auteurs.Parolier = Cp(u"Paul");
    g.Auteurs.Compositeur = Cp(u"Wolf");
    PlacesFiche p;
    const QString fiche = FicheTexte(g, p);
    // Asking for the places must not alter the text, or they would not fit the sheet that
    // marques() reads.
    QCOMPARE(fiche, FicheTexte(g));
    QCOMPARE(fiche.mid(p.Intitule, 11), S(u"LA BATAILLE"));
    QCOMPARE(fiche.mid(p.Paroles, 5), S(u"la la"));
    QCOMPARE(fiche.mid(p.Interpretes, 7), S(u"Odeline"));
    QCOMPARE(fiche.mid(p.Parolier, 4), S(u"Paul"));
    QCOMPARE(fiche.mid(p.Compositeur, 4), S(u"Wolf"));
    QCOMPARE(fiche.mid(p.Editeur, 4), S(u"Lune"));

    // Nothing printed, no place.
    g.Auteurs.Parolier.clear();
    g.AvecGenerique = 2;
    // `p` still holds the places of the first call, so the -1 values also show that they are
    // overwritten.
    FicheTexte(g, p);
    QCOMPARE(p.Interpretes, -1);
    QCOMPARE(p.Parolier, -1);
    QCOMPARE(p.Editeur, -1);
    // Strictly greater, so it would fail too if both places were -1.
    QVERIFY(p.Paroles > p.Intitule);
}

// No application object is made: the tests call plain functions, with no window or event loop.
QTEST_APPLESS_MAIN(TestMarques)
#include "tst_marques.moc"
