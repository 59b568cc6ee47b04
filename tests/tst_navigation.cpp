// Expand all and collapse all on the alphabetical view, and the drawer icons
// that follow the opening and closing of letter and title nodes.
#include <QTest>

#include "model/collection.h"
#include "tests/fixture/arbres.h"
#include "tests/fixture/journal.h"
#include "tests/fixture/textes.h"
#include "tree/arbre.h"
#include "tree/navigation.h"
#include "tree/vues.h"
#include "model/progression.h"

using namespace tirlou;
using namespace tirlou::essai;

namespace {

// The alphabetical titles, with entries under them and under the letters "A"
// and "Z".
Collection Fixture()
{
    // titre counts the titles from 1, and an entry that leaves it out (astibule, zigomuche) hangs
    // straight under its letter. In the alphabetical view a titled entry follows its title's first
    // character, not its own lettre: miroirs has lettre 12, yet "les Miroirs ensablés" goes under
    // "L" and there is no "M" node. The tests below count on this, so a new entry or title may
    // change their key lists and totals.
    return Faire(
        TitresAlphabetiques(),
        {
            {.cle = u"albaroc78",
             .genre = 0,
             .titre = 1,
             .credits = 1,
             .annee = 19,
             .chaine = 2,
             .etat = 1},
            {.cle = u"albaroc84", .lettre = 25, .titre = 1, .credits = 1, .annee = 25, .chaine = 5},
            {.cle = u"miroirs",
             .lettre = 12,
             .genre = 2,
             .titre = 2,
             .credits = 1,
             .annee = 25,
             .chaine = 1,
             .etat = 2},
            {.cle = u"rebobine",
             .lettre = 17,
             .genre = 1,
             .titre = 3,
             .credits = 1,
             .annee = 37,
             .chaine = 6},
            {.cle = u"1001", .genre = 1, .titre = 4, .credits = 1, .annee = 39, .chaine = 4},
            {.cle = u"ecole",
             .lettre = 4,
             .genre = 5,
             .titre = 5,
             .credits = 1,
             .annee = 28,
             .chaine = 1},
            {.cle = u"gondolax2", .lettre = 6, .titre = 7, .credits = 1, .annee = 19, .chaine = 2},
            {.cle = u"gondolax", .lettre = 6, .titre = 6, .credits = 1, .annee = 19, .chaine = 2},
            {.cle = u"astibule", .credits = 1, .annee = 21, .chaine = 1, .etat = 1},
            {.cle = u"zigomuche", .lettre = 25, .genre = 1},
            {.cle = u"loustic",
             .lettre = 11,
             .genre = 2,
             .titre = 8,
             .credits = 1,
             .annee = 25,
             .chaine = 1},
        });
}

// Looks at the ancestors only: a closed node still counts as visible when all those above it are
// open. The root has a negative Parent, so the loop doesn't run and it is visible whatever its
// state.
bool EstVisible(const Arbre &a, int n)
{
    for (int p = a[n].Parent; p >= 0; p = a[p].Parent)
        if (!a[p].Expanded)
            return false;
    return true;
}

// The size is tested first, so an empty key never reaches cle[0]. "É", "(" and "1" fail the range,
// which is what sets them apart as the other letters in the tests.
bool LettreAZ(const QString &cle) { return cle.size() == 1 && cle[0] >= u'A' && cle[0] <= u'Z'; }

// The nodes opened or closed, in order.
class Ouvertures : public ObservateurArbre {
public:
    // Keeps a reference to the tree, not a copy, so the tree must outlive the observer's use of
    // it.
    explicit Ouvertures(const Arbre &a) : arbre_(a) { }
    QStringList lignes;
    // Called once the node has changed, so the sign gives the new state: opening "A" logs "A+",
    // closing it logs "A-". Changes to other properties, such as the icon, are left out.
    void Modifie(int n, Propriete p) override
    {
        if (p == Propriete::Expanded)
            lignes << arbre_[n].Key + (arbre_[n].Expanded ? u'+' : u'-');
    }

private:
    const Arbre &arbre_;
};

// Vide and RienDuTout differ: the first is the alphabetical sort of an empty collection, the
// second a tree that has been cleared and holds no node.
enum Construction { Alphabetique, Nouveautes, RienDuTout, Vide };

// Vide sorts an empty collection of its own and ignores c, and RienDuTout doesn't use c either.
// The caller has to pass the matching empty collection to the method under test itself.
void Construire(Arbre &a, Construction quoi, const Collection &c)
{
    switch (quoi) {
    case Alphabetique: TrierArbre(a, c, VueAlphabetique, false, SansProgression()); break;
    case Nouveautes: AfficherInformations(a, c); break;
    case Vide: TrierArbre(a, Collection(), VueAlphabetique, false, SansProgression()); break;
    case RienDuTout: a.Clear(); break;
    }
}

} // namespace

// Lets the enum be a QTest column and be read back with QFETCH. It has to stand outside the
// namespaces and before the first use of the type in addColumn.
Q_DECLARE_METATYPE(Construction)

class TestNavigation : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order they are declared and fills the table of a test from
    // the slot of the same name ending in _data. Renaming one of a pair without the other breaks
    // the link.
    void deroulerContracter_data();
    void deroulerContracter();
    void ordreDesOuvertures();
    void progression_data();
    void progression();
    void autresVues_data();
    void autresVues();
    void vueDesNouveautes_data();
    void vueDesNouveautes();
    void icones_data();
    void icones();
    void iconesOuvertesParLeProgramme();
};

void TestNavigation::deroulerContracter_data()
{
    QTest::addColumn<bool>("autresOuvertes");
    QTest::addColumn<int>("visu");

    // The letters other than A to Z ("(", "1", "É") closed or opened by hand
    // before: they keep that state either way.
    QTest::newRow("autres lettres fermées") << false << 0;
    QTest::newRow("autres lettres ouvertes") << true << 0;
    // A visu of -1 is handled as the alphabetical view, 0, unlike 1 to 3, for which autresVues
    // expects nothing to happen.
    QTest::newRow("aucune vue choisie") << true << -1;
}

// Expands everything, checks each node by its kind, then collapses the same tree and checks again.
// The second half starts from the state the first one left, so their order matters.
void TestNavigation::deroulerContracter()
{
    QFETCH(bool, autresOuvertes);
    QFETCH(int, visu);
    const QStringList autres{S(u"("), S(u"1"), S(u"É")};

    const Collection c = Fixture();
    Arbre a;
    BrancherTiroirs(a);
    TrierArbre(a, c, VueAlphabetique, false, SansProgression());
    for (const QString &cle : autres) {
        // Trouver gives a negative index for a key it doesn't find, so the check comes before the
        // index is used.
        QVERIFY2(a.Trouver(cle) >= 0, qPrintable(cle));
        a.SetExpanded(a.Trouver(cle), autresOuvertes);
    }
    // The drawers were connected before the letters were set by hand, so their icon already
    // matches their state here and has to stay so through both operations.
    const Icone iconeAutres = autresOuvertes ? Icone::TiroirOuvert : Icone::Tiroir;

    ToutDerouler(a, c, visu, SansProgression(), SansFenetre());
    int lettresAZ = 0;
    for (int n = 0; n < a.Count(); ++n) {
        const Noeud &x = a[n];
        const QByteArray quoi = x.Key.toUtf8();
        if (x.Key == QLatin1String("Racine")) {
            // The root opens but keeps the closed drawer: only letter and title nodes have an icon
            // that follows them.
            QVERIFY(x.Expanded);
            QCOMPARE(x.Image, Icone::Tiroir);
        } else if (x.Key.startsWith(u"Titre_") || LettreAZ(x.Key)) {
            // The bool adds 1 for a letter and 0 for a title, so titles pass through this branch
            // without being counted.
            lettresAZ += LettreAZ(x.Key);
            QVERIFY2(x.Expanded, quoi);
            QCOMPARE(x.Image, Icone::TiroirOuvert);
        } else if (autres.contains(x.Key)) {
            QCOMPARE(x.Expanded, autresOuvertes);
            QCOMPARE(x.Image, iconeAutres);
        } else {
            // An entry: neither opened nor given a drawer.
            QVERIFY2(!x.Expanded, quoi);
            QCOMPARE(x.Image, Icone::Texte);
            // Visible unless it hangs under one of the other letters.
            int lettre = n;
            // Climbs to the child of the root, which is the entry's letter: one step for astibule
            // (A), two for albaroc78 (Titre_Albaroc, then A). It must not start from the root,
            // which has no parent to climb to; the first branch above keeps the root out.
            while (a[lettre].Parent != a.Trouver(S(u"Racine")))
                lettre = a[lettre].Parent;
            // The title nodes are open in every case, so the letter decides: ecole sits under
            // "Titre_École des farfadets", open, but stays hidden while "É" is closed.
            QCOMPARE(EstVisible(a, n), LettreAZ(a[lettre].Key) || autresOuvertes);
        }
    }
    // Guards against the loop passing for want of letters to look at. A letter node missing from
    // the tree would otherwise go unnoticed.
    QCOMPARE(lettresAZ, 4); // A, G, L, Z

    ToutContracter(a, c, visu, SansProgression(), SansFenetre());
    for (int n = 0; n < a.Count(); ++n) {
        const Noeud &x = a[n];
        const QByteArray quoi = x.Key.toUtf8();
        if (autres.contains(x.Key)) {
            QCOMPARE(x.Expanded, autresOuvertes);
            QCOMPARE(x.Image, iconeAutres);
        } else {
            QVERIFY2(!x.Expanded, quoi);
            // Entries are checked for being closed but not for their icon here, as they have no
            // drawer to close.
            if (x.Key.startsWith(u"Titre_") || LettreAZ(x.Key) || x.Key == QLatin1String("Racine"))
                QCOMPARE(x.Image, Icone::Tiroir);
        }
    }
    // Only the root shows.
    for (int n = 0; n < a.Count(); ++n)
        QCOMPARE(EstVisible(a, n), a[n].Key == QLatin1String("Racine"));
}

// The observer is set after the sort, so it logs only what comes later. The exact list also proves
// that nothing else is opened or closed and that a node already in the wanted state is not
// reported.
void TestNavigation::ordreDesOuvertures()
{
    const Collection c = Fixture();
    Arbre a;
    TrierArbre(a, c, VueAlphabetique, false, SansProgression());
    Ouvertures o(a);
    a.SetObservateur(&o);

    // Between the root's closing and (for expand all) its opening: the title
    // nodes in the order of the titles, then the letters A to Z. The second
    // "Gondolax" title is already open; "(", "1" and "É" are not touched.
    const QStringList touches{S(u"Titre_Albaroc"),
                              S(u"Titre_les Miroirs ensablés"),
                              S(u"Titre_(Re)Bobine"),
                              S(u"Titre_1001 Grelots"),
                              S(u"Titre_École des farfadets"),
                              S(u"Titre_Gondolax"),
                              S(u"Titre_Loustic Lanterne"),
                              S(u"A"),
                              S(u"G"),
                              S(u"L"),
                              S(u"Z")};
    // Adds the sign to every key, so that one list serves both operations: "A" gives "A+" for
    // expanding and "A-" for collapsing.
    const auto suivis = [&](QChar signe) {
        QStringList s;
        for (const QString &cle : touches)
            s << cle + signe;
        return s;
    };

    // The root open by hand: closed first, opened again last.
    a.SetExpanded(a.Trouver(S(u"Racine")), true);
    // Drops the line logged by opening the root by hand just above.
    o.lignes.clear();
    ToutDerouler(a, c, 0, SansProgression(), SansFenetre());
    QCOMPARE(o.lignes, QStringList{S(u"Racine-")} + suivis(u'+') + QStringList{S(u"Racine+")});

    o.lignes.clear();
    ToutContracter(a, c, 0, SansProgression(), SansFenetre());
    // The root is open from the expansion, so its closing is logged first. It isn't opened again,
    // which makes 12 lines here against 13 for expanding.
    QCOMPARE(o.lignes, QStringList{S(u"Racine-")} + suivis(u'-'));
}

// The maximum is the titles, plus the 26 letters A to Z whether or not they have a node, plus the
// steps for the root: two when expanding (closed, then opened), one when collapsing. With 8 titles
// that is 8 + 26 + 2 = 36 and 8 + 26 + 1 = 35; with none, 28 and 27.
void TestNavigation::progression_data()
{
    QTest::addColumn<bool>("derouler");
    QTest::addColumn<Construction>("arbre");
    QTest::addColumn<bool>("collectionVide");
    QTest::addColumn<int>("visu");
    QTest::addColumn<int>("maximum");

    // Eight titles (last index 7), two of one name: every title counts.
    QTest::newRow("dérouler") << true << Alphabetique << false << 0 << 36;
    QTest::newRow("contracter") << false << Alphabetique << false << 0 << 35;
    QTest::newRow("dérouler, aucune vue choisie") << true << Alphabetique << false << -1 << 36;
    QTest::newRow("dérouler, collection vide") << true << Vide << true << 0 << 28;
    QTest::newRow("contracter, collection vide") << false << Vide << true << 0 << 27;
    QTest::newRow("dérouler, arbre vide") << true << RienDuTout << true << 0 << 28;
    QTest::newRow("contracter, arbre vide") << false << RienDuTout << true << -1 << 27;
    // Titles that name no node of the news view still count.
    QTest::newRow("dérouler, nouveautés") << true << Nouveautes << false << 0 << 36;
    QTest::newRow("contracter, nouveautés") << false << Nouveautes << false << 0 << 35;
}

// Compares the whole exchange with the progress display and the window, in order.
void TestNavigation::progression()
{
    QFETCH(bool, derouler);
    QFETCH(Construction, arbre);
    QFETCH(bool, collectionVide);
    QFETCH(int, visu);
    QFETCH(int, maximum);

    // Must agree with the kind of tree chosen: the titles counted come from this collection, not
    // from the nodes.
    const Collection c = collectionVide ? Collection() : Fixture();
    Arbre a;
    Construire(a, arbre, c);
    // The same journal is passed both as the progress display and as the window, so that calls to
    // either land in one list and their relative order is checked too.
    Journal j;
    if (derouler)
        ToutDerouler(a, c, visu, j, j);
    else
        ToutContracter(a, c, visu, j, j);

    QStringList attendu{derouler ? S(u"Statut Expansion de l'arborescence...")
                                 : S(u"Statut Contraction de l'arborescence..."),
                        QStringLiteral("Maximum ") + QString::number(maximum), S(u"Valeur 0"),
                        S(u"Visible 1")};
    // One step per node handled, found or not: the bar ends full.
    for (int v = 1; v <= maximum; ++v)
        attendu << QStringLiteral("Valeur ") + QString::number(v);
    // The bar is hidden before the final status is shown. With a maximum of 36 the list holds 4 +
    // 36 + 2 = 42 lines.
    attendu << S(u"Visible 0") << S(u"Statut Terminée");
    QCOMPARE(j.lignes, attendu);
}

void TestNavigation::autresVues_data()
{
    QTest::addColumn<int>("visu");
    QTest::addColumn<bool>("derouler");
    for (int visu = 1; visu <= 3; ++visu) {
        QTest::addRow("vue %d, dérouler", visu) << visu << true;
        QTest::addRow("vue %d, contracter", visu) << visu << false;
    }
}

// What counts is the view number passed in, not what the tree shows: even an alphabetical tree,
// which could be expanded, is left alone when visu is 1 to 3.
void TestNavigation::autresVues()
{
    QFETCH(int, visu);
    QFETCH(bool, derouler);

    const Collection c = Fixture();
    // The view chosen, and the alphabetical view or the news view still
    // showing after it: in no case does anything happen.
    for (int construction = 0; construction < 3; ++construction) {
        Arbre a;
        BrancherTiroirs(a);
        if (construction == 0)
            TrierArbre(a, c, visu, true, SansProgression());
        else
            Construire(a, construction == 1 ? Alphabetique : Nouveautes, c);
        // Some nodes opened by hand, others closed.
        for (int n = 0; n < a.Count(); n += 3)
            a.SetExpanded(n, true);
        // Taken after the openings by hand, so that the comparison below covers a mix of open and
        // closed nodes.
        const QStringList avant = EtatParIndex(a);
        Journal j;
        if (derouler)
            ToutDerouler(a, c, visu, j, j);
        else
            ToutContracter(a, c, visu, j, j);
        QCOMPARE(EtatParIndex(a), avant);
        // Not even a status text or a maximum is sent: the methods return before they touch the
        // display.
        QVERIFY2(j.lignes.isEmpty(), qPrintable(j.lignes.join(u", ")));
    }
}

void TestNavigation::vueDesNouveautes_data()
{
    QTest::addColumn<bool>("newOuvert");
    QTest::addColumn<bool>("correcOuvert");
    QTest::newRow("groupes fermés") << false << false;
    QTest::newRow("Nouveautés ouvert") << true << false;
    QTest::newRow("Corrections ouvert") << false << true;
}

// No title or letter node is found in this view, so only the root opens and closes. The two groups
// keep the state they were given by hand.
void TestNavigation::vueDesNouveautes()
{
    QFETCH(bool, newOuvert);
    QFETCH(bool, correcOuvert);

    const Collection c = Fixture();
    Arbre a;
    BrancherTiroirs(a);
    AfficherInformations(a, c);
    // These indexes are used again after both operations, which change nodes but don't rebuild the
    // tree.
    const int racine = a.Trouver(S(u"Racine")), nouv = a.Trouver(S(u"New")),
              correc = a.Trouver(S(u"Correc"));
    a.SetExpanded(nouv, newOuvert);
    a.SetExpanded(correc, correcOuvert);
    // A failed check leaves only this lambda: the test is marked as failed, but the method goes on
    // to its next step.
    const auto groupesInchanges = [&] {
        QCOMPARE(a[nouv].Expanded, newOuvert);
        QCOMPARE(a[correc].Expanded, correcOuvert);
        for (int n : {racine, nouv, correc})
            QCOMPARE(a[n].Image, Icone::Tiroir);
        // What remains are the entries, which stay closed with the text icon.
        for (int n = 0; n < a.Count(); ++n)
            if (n != racine && n != nouv && n != correc) {
                QVERIFY(!a[n].Expanded);
                QCOMPARE(a[n].Image, Icone::Texte);
            }
    };

    ToutDerouler(a, c, 0, SansProgression(), SansFenetre());
    QVERIFY(a[racine].Expanded);
    groupesInchanges();

    ToutContracter(a, c, 0, SansProgression(), SansFenetre());
    QVERIFY(!a[racine].Expanded);
    groupesInchanges();
}

void TestNavigation::icones_data()
{
    QTest::addColumn<int>("vue"); // -1: the news view
    // The second sort adds letter nodes inside each group, and keys such as "JaponA" or "1978_A"
    // exist only with it.
    QTest::addColumn<bool>("secondTri");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<bool>("tiroir"); // the icon follows the node

    QTest::newRow("titre") << 0 << false << S(u"Titre_Albaroc") << true;
    QTest::newRow("titre d'un autre signe") << 0 << false << S(u"Titre_(Re)Bobine") << true;
    QTest::newRow("lettre A") << 0 << false << S(u"A") << true;
    QTest::newRow("lettre É") << 0 << false << S(u"É") << true;
    QTest::newRow("lettre (") << 0 << false << S(u"(") << true;
    QTest::newRow("lettre 1") << 0 << false << S(u"1") << true;
    QTest::newRow("racine, vue alphabétique") << 0 << false << S(u"Racine") << false;
    QTest::newRow("genre") << 1 << false << S(u"Japon") << false;
    QTest::newRow("genre, lettre") << 1 << true << S(u"JaponA") << false;
    QTest::newRow("racine, vue par genre") << 1 << false << S(u"Racine") << false;
    QTest::newRow("année") << 2 << false << S(u"1978_") << false;
    QTest::newRow("année, lettre") << 2 << true << S(u"1978_A") << false;
    QTest::newRow("chaîne") << 3 << false << S(u"TF1") << false;
    QTest::newRow("chaîne inconnue") << 3 << false << S(u"???") << false;
    QTest::newRow("chaîne inconnue, lettre") << 3 << true << S(u"???Z") << false;
    QTest::newRow("nouveautés") << -1 << false << S(u"New") << false;
    QTest::newRow("corrections") << -1 << false << S(u"Correc") << false;
    QTest::newRow("racine, nouveautés") << -1 << false << S(u"Racine") << false;
}

// Opens and closes one node twice and checks its icon each time, then that no other node has
// changed.
void TestNavigation::icones()
{
    QFETCH(int, vue);
    QFETCH(bool, secondTri);
    QFETCH(QString, cle);
    QFETCH(bool, tiroir);

    const Collection c = Fixture();
    // Connected once, before the builds, as the window does.
    Arbre a;
    BrancherTiroirs(a);
    // A first build that the next one replaces, to show that the connection made above outlasts a
    // rebuild.
    TrierArbre(a, c, VueGenre, false, SansProgression());
    if (vue < 0)
        AfficherInformations(a, c);
    else
        TrierArbre(a, c, vue, secondTri, SansProgression());

    const int n = a.Trouver(cle);
    QVERIFY(n >= 0);
    QCOMPARE(a[n].Image, Icone::Tiroir);
    QStringList autres = EtatParIndex(a);
    // EtatParIndex gives one line per node in index order, so removing line n leaves the state of
    // all the others.
    autres.removeAt(n);

    a.SetExpanded(n, true);
    QCOMPARE(a[n].Image, tiroir ? Icone::TiroirOuvert : Icone::Tiroir);
    // The selected icon is the open drawer in every row, including those whose normal icon doesn't
    // follow the node.
    QCOMPARE(a[n].SelectedImage, Icone::TiroirOuvert);
    a.SetExpanded(n, false);
    QCOMPARE(a[n].Image, Icone::Tiroir);
    // A second opening shows that the icon follows every time, not just the first.
    a.SetExpanded(n, true);
    QCOMPARE(a[n].Image, tiroir ? Icone::TiroirOuvert : Icone::Tiroir);
    a.SetExpanded(n, false);

    QStringList apres = EtatParIndex(a);
    apres.removeAt(n);
    QCOMPARE(apres, autres);
}

void TestNavigation::iconesOuvertesParLeProgramme()
{
    const Collection c = Fixture();
    Arbre a;
    BrancherTiroirs(a);
    TrierArbre(a, c, VueAlphabetique, false, SansProgression());

    // Opening the way to an entry turns its title's and letter's drawers.
    a.EnsureVisible(a.Trouver(S(u"ecole")));
    QCOMPARE(a[a.Trouver(S(u"Titre_École des farfadets"))].Image, Icone::TiroirOuvert);
    QCOMPARE(a[a.Trouver(S(u"É"))].Image, Icone::TiroirOuvert);
    // The root was opened as well to show the entry, but its icon doesn't follow. The next line
    // checks that a title off that path is left as it was.
    QCOMPARE(a[a.Trouver(S(u"Racine"))].Image, Icone::Tiroir);
    QCOMPARE(a[a.Trouver(S(u"Titre_Albaroc"))].Image, Icone::Tiroir);

    // A rebuild gives closed drawers again, and they still follow.
    TrierArbre(a, c, VueAlphabetique, false, SansProgression());
    // "É" was open before the rebuild, so this shows that the state isn't carried over. Nodes are
    // looked up by key again, since a rebuild makes new ones.
    QCOMPARE(a[a.Trouver(S(u"É"))].Image, Icone::Tiroir);
    a.SetExpanded(a.Trouver(S(u"Z")), true);
    QCOMPARE(a[a.Trouver(S(u"Z"))].Image, Icone::TiroirOuvert);
}

// Makes a main without an application object. The include after it brings in the moc code, needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
