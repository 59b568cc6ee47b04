// The news view: the new and the corrected entries under their two groups,
// printed one node a line as the dump tool prints them, and built afresh over
// whatever the tree showed before.
#include <QTest>

#include "model/collection.h"
#include "tests/fixture/arbres.h"
#include "tests/fixture/textes.h"
#include "tree/arbre.h"
#include "tree/vues.h"
#include "model/progression.h"

using namespace tirlou;
using namespace tirlou::essai;

// Checks AfficherInformations(), which fills an Arbre with a root, the group New for entries whose
// etat is 1 and the group Correc for those whose etat is 2. Faire() builds the collection, Dump()
// or Etat() turns the tree into lines, and these are compared with lines written by hand or with a
// tree built fresh. The tests cover content and looks, the two groups left empty, and a second
// build over a used tree. The metatype declaration serves the collection column of the data test.
Q_DECLARE_METATYPE(tirlou::Collection)

class TestInformations : public QObject {
    Q_OBJECT

private slots:
    void infos();
    void infosSansNouveaute_data();
    void infosSansNouveaute();
    void infosReconstruites();
};

void TestInformations::infos()
{
    // States 0, 3 and 255 and the empty key must be left out. The keys are given out of order, so
    // the order under each group is the tree's own doing.
    const Collection c = Faire({}, {
                                       {.cle = u"zeta", .etat = 1},
                                       {.cle = u"alpha", .etat = 1},
                                       {.cle = u"mu", .etat = 2},
                                       {.cle = u"trois", .etat = 3},
                                       {.cle = u"zero", .etat = 0},
                                       // Already under "Nouveautés": not listed twice.
                                       {.cle = u"alpha", .etat = 2},
                                       {.cle = u"", .etat = 1},
                                       {.cle = u"beta", .etat = 2},
                                       {.cle = u"max", .etat = 255},
                                       {.cle = u"été", .etat = 1},
                                   });
    // A line holds the depth, the key and the text, indented by the depth. The entry été sorts
    // between alpha and zeta, as if it had no accent; by character code it would come after zeta.
    const QStringList attendu = Attendu({
        u"0|Racine|WZKR [Infos]",
        u" 1|New|Nouveautés",
        u"  2|alpha|Alpha",
        u"  2|été|Été",
        u"  2|zeta|Zeta",
        u" 1|Correc|Corrections",
        u"  2|beta|Beta",
        u"  2|mu|Mu",
    });
    // The expected list is checked first, so that a slip in its order is not taken for a fault in
    // the view.
    QString ecart;
    QVERIFY2(EnOrdre(attendu, false, &ecart), qPrintable(ecart));

    Arbre a;
    AfficherInformations(a, c);
    QCOMPARE(Dump(a), attendu);

    const Noeud &racine = a[a.Trouver(S(u"Racine"))];
    QVERIFY(racine.Bold);
    // The root has to stay unsorted: by text, Corrections would come before Nouveautés.
    QVERIFY(!racine.Sorted);
    for (const char16_t *cle : {u"Racine", u"New", u"Correc"}) {
        const Noeud &x = a[a.Trouver(S(cle))];
        QVERIFY(x.Bold);
        QCOMPARE(x.Image, Icone::Tiroir);
        QCOMPARE(x.SelectedImage, Icone::TiroirOuvert);
    }
    QVERIFY(a[a.Trouver(S(u"New"))].Sorted);
    QVERIFY(a[a.Trouver(S(u"Correc"))].Sorted);
    for (const char16_t *cle : {u"alpha", u"été", u"zeta", u"beta", u"mu"}) {
        const Noeud &x = a[a.Trouver(S(cle))];
        QCOMPARE(x.Image, Icone::Texte);
        QCOMPARE(x.SelectedImage, Icone::Aucune);
    }
    for (int n = 0; n < a.Count(); ++n)
        QVERIFY(!a[n].Expanded && !a[n].Selected);
    QCOMPARE(a.SelectedItem(), -1);
}

void TestInformations::infosSansNouveaute_data()
{
    QTest::addColumn<Collection>("collection");
    QTest::newRow("rien de chargé") << Collection();
    // Both groups are shown even with nothing in them. An entry with an empty key is passed over
    // in state 1 as in state 2.
    QTest::newRow("aucun état 1 ou 2") << Faire({}, {{.cle = u"a", .etat = 0},
                                                     {.cle = u"b", .etat = 3},
                                                     {.cle = u"", .etat = 1},
                                                     {.cle = u"", .etat = 2}});
}

void TestInformations::infosSansNouveaute()
{
    QFETCH(Collection, collection);
    Arbre a;
    AfficherInformations(a, collection);
    QCOMPARE(Dump(a),
             Attendu({u"0|Racine|WZKR [Infos]", u" 1|New|Nouveautés", u" 1|Correc|Corrections"}));
}

void TestInformations::infosReconstruites()
{
    // Designated initialisers must follow the order in which the members are declared: cle, titre,
    // lettre, etat.
    const Collection c = Faire({u"Albaroc"}, {{.cle = u"albaroc", .titre = 1, .etat = 1},
                                              {.cle = u"zigomuche", .lettre = 25, .etat = 2},
                                              {.cle = u"astibule", .etat = 1}});
    // A tree that has shown nothing yet gives the reference for both rebuilds below.
    Arbre neuf;
    AfficherInformations(neuf, c);
    const QStringList attendu = Etat(neuf);

    // Built again with its groups opened and an entry selected: closed again.
    Arbre a;
    AfficherInformations(a, c);
    for (int n = 0; n < a.Count(); ++n)
        a.SetExpanded(n, true);
    a.SetSelected(a.Trouver(S(u"astibule")), true);
    AfficherInformations(a, c);
    QCOMPARE(Etat(a), attendu);
    QCOMPARE(a.SelectedItem(), -1);

    // Built over a classified view.
    TrierArbre(a, c, VueAlphabetique, false, SansProgression());
    // The classified view was built from the same entries; a node or an opened branch left over
    // from it would show as a difference from the fresh tree.
    a.EnsureVisible(a.Trouver(S(u"albaroc")));
    AfficherInformations(a, c);
    QCOMPARE(Etat(a), attendu);
}

QTEST_APPLESS_MAIN(TestInformations)
#include "tst_informations.moc"
