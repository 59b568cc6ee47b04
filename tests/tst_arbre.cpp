// The node store of the browsing tree: keys, refused adds, the order of
// children, selection, opening and what an observer is told.
#include <algorithm>
#include <memory>

#include <QCollator>
#include <QTest>

#include "tests/fixture/arbres.h"
#include "tests/fixture/textes.h"
#include "tree/arbre.h"
#include "tree/collation.h"

using namespace tirlou;
using essai::Francais;
using essai::S;

namespace {

int Racine(Arbre &a, const QString &cle = QStringLiteral("Racine"))
{
    return a.Add(cle, cle, Icone::Tiroir, Icone::TiroirOuvert);
}

QStringList Textes(const Arbre &a, int parent)
{
    QStringList t;
    for (int n : a.Enfants(parent))
        t << a[n].Text;
    return t;
}

// Children keyed by their own text under one parent.
void Ajouter(Arbre &a, const QString &parent, const QStringList &textes)
{
    for (const QString &t : textes)
        QVERIFY(a.AddEnfant(parent, parent + u'/' + t, t, Icone::Texte) >= 0);
}

// What the observer is told, by node key.
class Journal : public ObservateurArbre {
public:
    explicit Journal(const Arbre &a) : arbre_(a) { }
    QStringList lignes;

    void Vide() override { lignes << QStringLiteral("Vide"); }
    void Ajoute(int n) override { lignes << QStringLiteral("Ajoute ") + arbre_[n].Key; }
    void Modifie(int n, Propriete p) override
    {
        static const char *const kNoms[] = {"Image", "Bold", "Expanded", "Selected", "Ordre"};
        lignes << QStringLiteral("Modifie ") + arbre_[n].Key + u' ' + QLatin1String(kNoms[int(p)]);
    }
    void Montre(int n) override { lignes << QStringLiteral("Montre ") + arbre_[n].Key; }

private:
    const Arbre &arbre_;
};

// The nodes opened or closed, in order, into `sortie`.
class Ouvertures : public ObservateurArbre {
public:
    Ouvertures(const Arbre &a, QStringList &sortie) : arbre_(a), sortie_(sortie) { }
    void Modifie(int n, Propriete p) override
    {
        if (p == Propriete::Expanded)
            sortie_ << arbre_[n].Key + (arbre_[n].Expanded ? u'+' : u'-');
    }

private:
    const Arbre &arbre_;
    QStringList &sortie_;
};

} // namespace

class TestArbre : public QObject {
    Q_OBJECT

private slots:
    void ajoutRefuse_data();
    void ajoutRefuse();
    void clesDeChiffres();
    void ordreTrie_data();
    void ordreTrie();
    void ordreTrieSuitLaCollation();
    void ordreTrieApresUnePremiereLecture();
    void ordreDAjoutSansTri();
    void lectureNeDeplacePasLesPrecedentes();
    void egalitesDeCollation_data();
    void egalitesDeCollation();
    void nomsDesTouches_data();
    void nomsDesTouches();
    void clear();
    void selection();
    void ensureVisible();
    void deploiementDitSurChangementSeulement();
    void observateur();
};

void TestArbre::ajoutRefuse_data()
{
    QTest::addColumn<QString>("relative"); // empty: a top node
    QTest::addColumn<QString>("cle");

    // The tree holds Racine > A > a1 and Racine > B.
    QTest::newRow("clé de nœud racine, en racine") << QString() << S(u"Racine");
    QTest::newRow("clé d'un nœud, en racine") << QString() << S(u"a1");
    QTest::newRow("clé d'un frère") << S(u"A") << S(u"a1");
    QTest::newRow("clé d'un nœud d'une autre branche") << S(u"B") << S(u"a1");
    QTest::newRow("clé de son propre parent") << S(u"A") << S(u"A");
    QTest::newRow("clé de la racine, sous un nœud") << S(u"B") << S(u"Racine");
    QTest::newRow("parent inconnu") << S(u"Z") << S(u"nouveau");
    QTest::newRow("parent inconnu, ne différant que par la casse") << S(u"racine") << S(u"nouveau");
    QTest::newRow("parent inconnu et clé en double") << S(u"Z") << S(u"a1");
}

void TestArbre::ajoutRefuse()
{
    QFETCH(QString, relative);
    QFETCH(QString, cle);

    Arbre a;
    Racine(a);
    QVERIFY(a.AddEnfant(S(u"Racine"), S(u"A"), S(u"A"), Icone::Tiroir) >= 0);
    QVERIFY(a.AddEnfant(S(u"A"), S(u"a1"), S(u"premier"), Icone::Texte) >= 0);
    QVERIFY(a.AddEnfant(S(u"Racine"), S(u"B"), S(u"B"), Icone::Tiroir) >= 0);
    Journal journal(a);
    a.SetObservateur(&journal);
    const int avant = a.Count();
    const int dejaLa = a.Trouver(cle);

    const int n = relative.isNull() ? a.Add(cle, S(u"autre texte"), Icone::Texte, Icone::Aucune)
                                    : a.AddEnfant(relative, cle, S(u"autre texte"), Icone::Texte);

    QCOMPARE(n, -1);
    QCOMPARE(a.Count(), avant);
    QCOMPARE(a.Trouver(cle), dejaLa);
    if (dejaLa >= 0)
        QVERIFY(a[dejaLa].Text != S(u"autre texte"));
    QCOMPARE(a.Racines().size(), 1);
    QCOMPARE(Textes(a, a.Trouver(S(u"Racine"))), (QStringList{S(u"A"), S(u"B")}));
    QCOMPARE(Textes(a, a.Trouver(S(u"A"))), QStringList{S(u"premier")});
    QVERIFY(a.Enfants(a.Trouver(S(u"B"))).isEmpty());
    QVERIFY(journal.lignes.isEmpty());
}

void TestArbre::clesDeChiffres()
{
    Arbre a;
    Racine(a);
    for (const QString &cle : {S(u"1"), S(u"1984"), S(u"0"), S(u"007")})
        QVERIFY2(a.AddEnfant(S(u"Racine"), cle, cle, Icone::Texte) >= 0, qPrintable(cle));
    QCOMPARE(a.Count(), 5);
    QCOMPARE(a[a.Trouver(S(u"1984"))].Text, S(u"1984"));
    QVERIFY(a.Trouver(S(u"007")) != a.Trouver(S(u"0")));
    // A child under a key of digits.
    QVERIFY(a.AddEnfant(S(u"1984"), S(u"albaroc"), S(u"Albaroc"), Icone::Texte) >= 0);
    QCOMPARE(a[a.Trouver(S(u"albaroc"))].Parent, a.Trouver(S(u"1984")));
}

void TestArbre::ordreTrie_data()
{
    QTest::addColumn<QStringList>("ajouts");
    QTest::addColumn<QStringList>("attendu");

    QTest::newRow("casse ignorée") << QStringList{S(u"ABE"), S(u"abc"), S(u"Abd")}
                                   << QStringList{S(u"abc"), S(u"Abd"), S(u"ABE")};
    QTest::newRow("accents parmi les e")
        << QStringList{S(u"f"), S(u"été"), S(u"etz"), S(u"eta"), S(u"d")}
        << QStringList{S(u"d"), S(u"eta"), S(u"été"), S(u"etz"), S(u"f")};
    QTest::newRow("capitale accentuée parmi les E")
        << QStringList{S(u"Zigomuche"), S(u"École"), S(u"Albaroc"), S(u"Falôtin"), S(u"Dragon")}
        << QStringList{S(u"Albaroc"), S(u"Dragon"), S(u"École"), S(u"Falôtin"), S(u"Zigomuche")};
    QTest::newRow("cédille parmi les c")
        << QStringList{S(u"cb"), S(u"ça"), S(u"bz")} << QStringList{S(u"bz"), S(u"ça"), S(u"cb")};
    QTest::newRow("mots de longueurs différentes")
        << QStringList{S(u"Gondolax"), S(u"Gond"), S(u"go")}
        << QStringList{S(u"go"), S(u"Gond"), S(u"Gondolax")};
}

void TestArbre::ordreTrie()
{
    QFETCH(QStringList, ajouts);
    QFETCH(QStringList, attendu);

    // The expected order is written by hand; make sure the collation agrees
    // with it, so that a failure below is the tree's.
    for (qsizetype k = 1; k < attendu.size(); ++k)
        QVERIFY2(Francais().compare(attendu[k - 1], attendu[k]) < 0,
                 qPrintable(attendu[k - 1] + S(u" / ") + attendu[k]));

    Arbre a;
    const int r = Racine(a);
    a.SetSorted(r, true);
    Ajouter(a, S(u"Racine"), ajouts);
    QCOMPARE(Textes(a, r), attendu);
}

void TestArbre::ordreTrieSuitLaCollation()
{
    // Texts mixing case, accents, signs and digits: every neighbour in the
    // shown order must be in order for the collation.
    const QStringList textes{
        S(u"zèbre"),      S(u"Zebre"), S(u"(Re)Bobine"),  S(u"1001 Grelots"), S(u"Œil"),
        S(u"oeil"),       S(u"été"),   S(u"Été"),         S(u"ete"),          S(u"Ursulin 31"),
        S(u"ursulin 31"), S(u"Ça"),    S(u"les Miroirs"), S(u"Les miroirs"),  S(u"a"),
        S(u"A"),          S(u"à")};
    Arbre a;
    const int r = Racine(a);
    a.SetSorted(r, true);
    Ajouter(a, S(u"Racine"), textes);
    const QStringList vus = Textes(a, r);
    QCOMPARE(vus.size(), textes.size());
    for (qsizetype k = 1; k < vus.size(); ++k) {
        QVERIFY2(Francais().compare(vus[k - 1], vus[k]) <= 0,
                 qPrintable(vus[k - 1] + S(u" / ") + vus[k]));
    }
}

void TestArbre::ordreTrieApresUnePremiereLecture()
{
    Arbre a;
    const int r = Racine(a);
    a.SetSorted(r, true);
    Ajouter(a, S(u"Racine"), {S(u"d"), S(u"b")});
    QCOMPARE(Textes(a, r), (QStringList{S(u"b"), S(u"d")}));

    // Added after the order was read once: the order must take them in.
    Ajouter(a, S(u"Racine"), {S(u"c"), S(u"a"), S(u"e")});
    QCOMPARE(Textes(a, r), (QStringList{S(u"a"), S(u"b"), S(u"c"), S(u"d"), S(u"e")}));

    // A child added under one of the children changes nothing up here, and
    // is itself in order under its sorted parent.
    const int d = a.Trouver(S(u"Racine/d"));
    a.SetSorted(d, true);
    QVERIFY(a.AddEnfant(S(u"Racine/d"), S(u"d2"), S(u"zz"), Icone::Texte) >= 0);
    QCOMPARE(Textes(a, d), QStringList{S(u"zz")});
    QVERIFY(a.AddEnfant(S(u"Racine/d"), S(u"d1"), S(u"aa"), Icone::Texte) >= 0);
    QCOMPARE(Textes(a, d), (QStringList{S(u"aa"), S(u"zz")}));
    QCOMPARE(Textes(a, r), (QStringList{S(u"a"), S(u"b"), S(u"c"), S(u"d"), S(u"e")}));

    // Unsorted again: the order of adding; sorted again: sorted, with the
    // children added in between.
    a.SetSorted(r, false);
    QCOMPARE(Textes(a, r), (QStringList{S(u"d"), S(u"b"), S(u"c"), S(u"a"), S(u"e")}));
    Ajouter(a, S(u"Racine"), {S(u"0")});
    a.SetSorted(r, true);
    QCOMPARE(Textes(a, r), (QStringList{S(u"0"), S(u"a"), S(u"b"), S(u"c"), S(u"d"), S(u"e")}));
}

void TestArbre::ordreDAjoutSansTri()
{
    Arbre a;
    const int r = Racine(a);
    const QStringList textes{S(u"Zigomuche"), S(u"albaroc"), S(u"Musardin"), S(u"Albaroc")};
    Ajouter(a, S(u"Racine"), textes);
    QCOMPARE(Textes(a, r), textes);
    Ajouter(a, S(u"Racine"), {S(u"Astibule")});
    QCOMPARE(Textes(a, r), textes + QStringList{S(u"Astibule")});
    // Top nodes stay in the order of adding too.
    Racine(a, S(u"Z"));
    Racine(a, S(u"B"));
    QCOMPARE(a.Racines().size(), 3);
    QCOMPARE(a[a.Racines()[1]].Key, S(u"Z"));
    QCOMPARE(a[a.Racines()[2]].Key, S(u"B"));
}

// A model keeps what Enfants returned while it reads other nodes' children:
// those first reads (which sort) must not move it.
void TestArbre::lectureNeDeplacePasLesPrecedentes()
{
    Arbre a;
    const int r = Racine(a);
    a.SetSorted(r, true);
    Ajouter(a, S(u"Racine"), {S(u"zèbre"), S(u"âne")});
    QVector<int> groupes;
    for (int g = 0; g < 200; ++g) {
        const QString cle = S(u"g") + QString::number(g);
        const int n = a.AddEnfant(S(u"Racine"), cle, cle, Icone::Tiroir);
        a.SetSorted(n, true);
        Ajouter(a, cle, {S(u"b"), S(u"a")});
        groupes << n;
    }
    const QVector<int> &premiers = a.Enfants(groupes[0]);
    const QVector<int> copie = premiers;
    for (int g : groupes)
        a.Enfants(g);
    a.Enfants(r);
    QCOMPARE(premiers, copie);
    QCOMPARE(a[premiers[0]].Text, S(u"a"));
}

void TestArbre::egalitesDeCollation_data()
{
    QTest::addColumn<QStringList>("textes");

    // Texts the collation holds equal: whatever the order of adding, they
    // must always come out in one order.
    QTest::newRow("a A") << QStringList{S(u"a"), S(u"A")};
    QTest::newRow("été Été ÉTÉ") << QStringList{S(u"été"), S(u"Été"), S(u"ÉTÉ")};
    QTest::newRow("avec d'autres") << QStringList{S(u"b"), S(u"A"), S(u"B"), S(u"a")};
}

void TestArbre::egalitesDeCollation()
{
    QFETCH(QStringList, textes);
    QStringList ordre = textes;
    std::sort(ordre.begin(), ordre.end());

    QStringList premier;
    do {
        Arbre a;
        const int r = Racine(a);
        a.SetSorted(r, true);
        Ajouter(a, S(u"Racine"), ordre);
        const QStringList vus = Textes(a, r);
        if (premier.isEmpty())
            premier = vus;
        QVERIFY2(vus == premier, qPrintable(ordre.join(u',') + S(u" -> ") + vus.join(u',')));
        // A list sorted at once (search results) comes out in the tree's order.
        QStringList tries = ordre;
        TrierNoms(tries);
        QCOMPARE(tries, vus);
    } while (std::next_permutation(ordre.begin(), ordre.end()));
    // Texts equal for the collation stay side by side.
    for (qsizetype k = 1; k < premier.size(); ++k)
        QVERIFY(Francais().compare(premier[k - 1], premier[k]) <= 0);
}

void TestArbre::nomsDesTouches_data()
{
    QTest::addColumn<QVector<int>>("touches");
    // Entries: 0 zèbre, 1 écho, 2 (no key), 3 Echo, 4 abc, 5 écho, 6 Été, 7 ete.
    QTest::newRow("toutes") << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("aucune") << QVector<int>{};
    QTest::newRow("sans clé seule") << QVector<int>{2};
    QTest::newRow("dans le désordre, répétées") << QVector<int>{7, 5, 5, 0, 1, 6};
    QTest::newRow("hors de la collection") << QVector<int>{-1, 4, 8, 3};
}

// The names of any hits taken out of the collection's order are those hits'
// names sorted as a list is sorted, repeats kept.
void TestArbre::nomsDesTouches()
{
    QFETCH(QVector<int>, touches);
    const Collection c = essai::Faire({}, {{.cle = u"zèbre"},
                                           {.cle = u"écho"},
                                           {.cle = u""},
                                           {.cle = u"Echo"},
                                           {.cle = u"abc"},
                                           {.cle = u"écho"},
                                           {.cle = u"Été"},
                                           {.cle = u"ete"}});
    const NomsTries ordre = TrierEntrees(c);
    QCOMPARE(ordre.entrees.size(), 7);
    for (qsizetype k = 1; k < ordre.entrees.size(); ++k) {
        const QString a = ordre.noms[k - 1], b = ordre.noms[k];
        QCOMPARE(a, *NomAffiche(c.Generiques[ordre.entrees[k - 1]].NomFichier));
        QVERIFY(Francais().compare(a, b) <= 0);
        // Equal names by index, so that the order never depends on the sort.
        if (a == b)
            QVERIFY(ordre.entrees[k - 1] < ordre.entrees[k]);
    }
    QStringList attendus;
    for (int i : touches)
        if (i >= 0 && i < c.Generiques.size())
            if (const auto nom = NomAffiche(c.Generiques[i].NomFichier))
                attendus << *nom;
    TrierNoms(attendus);
    QCOMPARE(NomsDesEntrees(ordre, touches), attendus);
}

void TestArbre::clear()
{
    Arbre a;
    Journal journal(a);
    a.SetObservateur(&journal);
    const int r = Racine(a);
    a.SetSorted(r, true);
    Ajouter(a, S(u"Racine"), {S(u"b"), S(u"a")});
    a.SetSelected(a.Trouver(S(u"Racine/a")), true);
    QVERIFY(Textes(a, r).size() == 2);

    a.Clear();
    QCOMPARE(journal.lignes.last(), S(u"Vide"));
    QCOMPARE(a.Count(), 0);
    QVERIFY(a.Racines().isEmpty());
    QCOMPARE(a.Trouver(S(u"Racine")), -1);
    QCOMPARE(a.Trouver(S(u"Racine/a")), -1);
    QCOMPARE(a.SelectedItem(), -1);

    // Every key is free again, and the new nodes start with no flag set.
    const int r2 = Racine(a);
    QVERIFY(r2 >= 0);
    QVERIFY(a.AddEnfant(S(u"Racine"), S(u"Racine/a"), S(u"a"), Icone::Texte) >= 0);
    QCOMPARE(a.Count(), 2);
    QVERIFY(!a[r2].Sorted);
    QVERIFY(!a[a.Trouver(S(u"Racine/a"))].Selected);
    QCOMPARE(a.SelectedItem(), -1);
}

void TestArbre::selection()
{
    Arbre a;
    Racine(a);
    Ajouter(a, S(u"Racine"), {S(u"a"), S(u"b")});
    const int ra = a.Trouver(S(u"Racine")), na = a.Trouver(S(u"Racine/a")),
              nb = a.Trouver(S(u"Racine/b"));
    QCOMPARE(a.SelectedItem(), -1);

    a.SetSelected(na, true);
    QCOMPARE(a.SelectedItem(), na);
    QVERIFY(a[na].Selected);

    a.SetSelected(nb, true);
    QCOMPARE(a.SelectedItem(), nb);
    QVERIFY(!a[na].Selected);
    QVERIFY(a[nb].Selected);

    // Unselecting a node that is not the selected one changes nothing.
    a.SetSelected(na, false);
    QCOMPARE(a.SelectedItem(), nb);
    QVERIFY(a[nb].Selected);

    a.SetSelected(ra, true);
    QCOMPARE(a.SelectedItem(), ra);
    QCOMPARE(
        std::count_if(a.Racines().begin(), a.Racines().end(), [&](int n) { return a[n].Selected; }),
        1);
    QVERIFY(!a[nb].Selected);

    a.SetSelected(ra, false);
    QCOMPARE(a.SelectedItem(), -1);
    for (int n = 0; n < a.Count(); ++n)
        QVERIFY(!a[n].Selected);
}

void TestArbre::ensureVisible()
{
    // Racine > L > Titre_x > e, with a sibling branch that must stay closed.
    Arbre a;
    Racine(a);
    QVERIFY(a.AddEnfant(S(u"Racine"), S(u"L"), S(u"L"), Icone::Tiroir) >= 0);
    QVERIFY(a.AddEnfant(S(u"L"), S(u"Titre_x"), S(u"x"), Icone::Tiroir) >= 0);
    QVERIFY(a.AddEnfant(S(u"Titre_x"), S(u"e"), S(u"E"), Icone::Texte) >= 0);
    QVERIFY(a.AddEnfant(S(u"Titre_x"), S(u"f"), S(u"F"), Icone::Texte) >= 0);
    QVERIFY(a.AddEnfant(S(u"Racine"), S(u"M"), S(u"M"), Icone::Tiroir) >= 0);
    QVERIFY(a.AddEnfant(S(u"M"), S(u"g"), S(u"G"), Icone::Texte) >= 0);

    QStringList ouverts;
    a.AjouterObservateur(std::make_unique<Ouvertures>(a, ouverts));
    Journal journal(a);
    a.SetObservateur(&journal);

    a.EnsureVisible(a.Trouver(S(u"e")));
    for (const char16_t *cle : {u"Racine", u"L", u"Titre_x"})
        QVERIFY2(a[a.Trouver(S(cle))].Expanded, qPrintable(S(cle)));
    for (const char16_t *cle : {u"e", u"f", u"M", u"g"})
        QVERIFY2(!a[a.Trouver(S(cle))].Expanded, qPrintable(S(cle)));
    ouverts.sort();
    QCOMPARE(ouverts, (QStringList{S(u"L+"), S(u"Racine+"), S(u"Titre_x+")}));
    QVERIFY(journal.lignes.contains(S(u"Montre e")));
    // It selects nothing.
    QCOMPARE(a.SelectedItem(), -1);

    // Ancestors already open: nothing is opened again.
    ouverts.clear();
    a.EnsureVisible(a.Trouver(S(u"f")));
    QVERIFY(ouverts.isEmpty());

    // A top node has no ancestor to open.
    a.SetExpanded(a.Trouver(S(u"Racine")), false);
    ouverts.clear();
    a.EnsureVisible(a.Trouver(S(u"Racine")));
    QVERIFY(ouverts.isEmpty());
    QVERIFY(!a[a.Trouver(S(u"Racine"))].Expanded);
}

void TestArbre::deploiementDitSurChangementSeulement()
{
    Arbre a;
    const int r = Racine(a);
    Ajouter(a, S(u"Racine"), {S(u"a")});
    QStringList evenements;
    a.AjouterObservateur(std::make_unique<Ouvertures>(a, evenements));

    a.SetExpanded(r, false); // already closed
    a.SetExpanded(r, true);
    a.SetExpanded(r, true);
    a.SetExpanded(r, false);
    a.SetExpanded(r, false);
    a.SetExpanded(r, true);
    QCOMPARE(evenements, (QStringList{S(u"Racine+"), S(u"Racine-"), S(u"Racine+")}));
    QVERIFY(a[r].Expanded);

    // Other changes raise no opening event.
    evenements.clear();
    a.SetBold(r, true);
    a.SetSorted(r, true);
    a.SetImage(r, Icone::TiroirOuvert);
    a.SetSelected(r, true);
    QVERIFY(evenements.isEmpty());
}

void TestArbre::observateur()
{
    Arbre a;
    Journal journal(a);
    a.SetObservateur(&journal);

    const int r = Racine(a);
    QVERIFY(a.AddEnfant(S(u"Racine"), S(u"b"), S(u"b"), Icone::Texte) >= 0);
    QCOMPARE(a.AddEnfant(S(u"Racine"), S(u"b"), S(u"b"), Icone::Texte), -1);
    QCOMPARE(a.AddEnfant(S(u"absent"), S(u"c"), S(u"c"), Icone::Texte), -1);
    QVERIFY(a.AddEnfant(S(u"Racine"), S(u"a"), S(u"a"), Icone::Texte) >= 0);
    QCOMPARE(journal.lignes, (QStringList{S(u"Ajoute Racine"), S(u"Ajoute b"), S(u"Ajoute a")}));

    // Each property change is told, with the node it falls on.
    journal.lignes.clear();
    a.SetSorted(r, true);
    a.SetBold(r, true);
    a.SetImage(r, Icone::TiroirOuvert);
    a.SetExpanded(r, true);
    a.SetSelected(a.Trouver(S(u"a")), true);
    QCOMPARE(journal.lignes, (QStringList{S(u"Modifie Racine Ordre"), S(u"Modifie Racine Bold"),
                                          S(u"Modifie Racine Image"), S(u"Modifie Racine Expanded"),
                                          S(u"Modifie a Selected")}));

    // Moving the selection tells both nodes.
    journal.lignes.clear();
    a.SetSelected(a.Trouver(S(u"b")), true);
    QVERIFY(journal.lignes.contains(S(u"Modifie a Selected")));
    QVERIFY(journal.lignes.contains(S(u"Modifie b Selected")));

    journal.lignes.clear();
    a.Clear();
    QCOMPARE(journal.lignes, QStringList{S(u"Vide")});
}

QTEST_APPLESS_MAIN(TestArbre)
#include "tst_arbre.moc"
