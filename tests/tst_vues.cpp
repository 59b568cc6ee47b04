// The four classified views and their second alphabetical level, checked as
// whole trees printed one node a line (depth, key, text, in the order shown),
// as the dump tool prints them.
#include <QTest>

#include "model/collection.h"
#include "tests/fixture/arbres.h"
#include "tests/fixture/journal.h"
#include "tests/fixture/textes.h"
#include "tree/arbre.h"
#include "tree/vues.h"
#include "model/progression.h"

using namespace tirlou;
using namespace tirlou::essai;

// Lets a Collection be held in a QVariant, which the test data table needs:
// casAlphabetiques_data() puts whole collections in a column and casAlphabetiques() fetches them
// back by type.
Q_DECLARE_METATYPE(tirlou::Collection)

namespace {

// The closing status line that a build of view `vue` must leave. The view's number is the index
// into the table, so the sentences stand in the order 0 alphabetical, 1 genre, 2 year, 3 channel,
// and `vue` must stay within 0 to 3.
QString TexteFinal(int vue)
{
    static const char16_t *const kTextes[] = {u"Tri alphabétique terminé.",
                                              u"Tri par genre terminé.", u"Tri par année terminé.",
                                              u"Tri par chaîne terminé."};
    return S(kTextes[vue]);
}

// The calls of a build of view `vue` over a table of last index `dernier`
// whose entries `valeurs` are placed: the bar set up and shown, the status,
// one step per entry, the bar hidden; then the buttons and the final status
// (in either order), and the focus last.
void VerifierJournal(const QStringList &journal, int vue, int dernier, const QList<int> &valeurs)
{
    // The four calls that must come before the first step. The maximum is the last index, not the
    // number of entries: nine entries give "Maximum 8", and an empty collection gives "Maximum
    // -1".
    QStringList debut{QStringLiteral("Maximum ") + QString::number(dernier), S(u"Valeur 0"),
                      S(u"Visible 1"), S(u"Statut Tri en cours...")};
    // One line per entry that moves the bar, holding the entry's index in the table. An entry left
    // out of the view for its kind shows as a gap: 0, 1, 2, 4 when entry 3 is a bonus.
    for (int v : valeurs)
        debut << QStringLiteral("Valeur ") + QString::number(v);
    debut << S(u"Visible 0");
    // The opening is compared as one block, order included. With nine steps it is 4 + 9 + 1 = 14
    // lines. A journal that is too short gives a shorter slice here, and so fails as well.
    QCOMPARE(journal.mid(0, debut.size()), debut);
    // What is left must be exactly three lines, so that a step too many or a second status fails
    // on the count before the lines themselves are looked at.
    QStringList fin = journal.mid(debut.size());
    QCOMPARE(fin.size(), 3);
    // The focus is taken off before the sort below, since its place at the very end is part of
    // what is checked; sorted with the others, it would lose that place.
    QCOMPARE(fin.takeLast(), S(u"Focus"));
    // Sorting makes the order of the two remaining calls indifferent: "Commandes" comes before
    // "Statut" whichever was made first, and the expected list is written in that order.
    fin.sort();
    // The two figures after "Commandes" depend on the view alone: 1 0 for the alphabetical view, 0
    // 1 for the three others.
    QCOMPARE(fin, (QStringList{vue == 0 ? S(u"Commandes 1 0") : S(u"Commandes 0 1"),
                               S(u"Statut ") + TexteFinal(vue)}));
}

// Titles and entries for the alphabetical view.
Collection Alphabet()
{
    // The field `titre` counts from 1, and an entry that leaves it out has no title: 1 is
    // "Albaroc", 8 is "Loustic Lanterne". An entry without a title is filed by `lettre`, where 0
    // is A and 25 is Z. Thirteen entries, all with different keys, which attributs() relies on
    // when it counts them.
    return Faire(TitresAlphabetiques(), {
                                            {.cle = u"albaroc78", .lettre = 0, .titre = 1},
                                            // Filed under its title whatever its own letter.
                                            {.cle = u"albaroc84", .lettre = 25, .titre = 1},
                                            {.cle = u"miroirs", .lettre = 12, .titre = 2},
                                            {.cle = u"rebobine", .lettre = 17, .titre = 3},
                                            {.cle = u"1001", .lettre = 0, .titre = 4},
                                            {.cle = u"ecole", .lettre = 4, .titre = 5},
                                            // The second "Gondolax" title: same node as the first.
                                            {.cle = u"gondolax2", .lettre = 6, .titre = 7},
                                            {.cle = u"gondolax", .lettre = 6, .titre = 6},
                                            {.cle = u"astibule", .lettre = 0},
                                            {.cle = u"arbre", .lettre = 0},
                                            {.cle = u"zigomuche", .lettre = 25},
                                            // The last title: IndexTitre = DernierTitre + 1.
                                            {.cle = u"loustic", .lettre = 11, .titre = 8},
                                            {.cle = u"pâques", .lettre = 15},
                                        });
}

// Entries for the genre, year and channel views. Entry 3 is a bonus, which
// the year and channel views leave out.
Collection Classees()
{
    // The genres, years and channels are listed out of order on purpose of the checks: groups kept
    // in the order of first naming (France before Japon) then differ from sorted ones. A year is
    // stored as its distance from 1959, so 22 is 1981 and 19 is 1978. Seven entries in all, six
    // without the bonus; attributs() and journal() count on these numbers and on the bonus being
    // at index 3.
    return Faire(
        {},
        {
            {.cle = u"ursulin", .lettre = 20, .genre = 2, .credits = 1, .annee = 22, .chaine = 3},
            {.cle = u"albaroc", .lettre = 0, .genre = 0, .credits = 1, .annee = 19, .chaine = 2},
            {.cle = u"gondolax", .lettre = 6, .genre = 0, .credits = 1, .annee = 19, .chaine = 2},
            {.cle = u"bonus", .lettre = 1, .genre = 6, .credits = 1, .annee = 25, .chaine = 1},
            // No credits: its year and channel are not looked at.
            {.cle = u"cabriolin", .lettre = 2, .genre = 2, .credits = 0, .annee = 15, .chaine = 1},
            {.cle = u"astibule", .lettre = 0, .genre = 0, .credits = 1, .annee = 21, .chaine = 1},
            {.cle = u"zigomuche", .lettre = 25, .genre = 1, .credits = 1, .annee = 0, .chaine = 0},
        });
}

// One row per build the view selector offers: the alphabetical view, and
// views 1 to 3 with and without their second level.
void ChaqueConstruction()
{
    // The columns are declared here too, so a data slot needs no more than a call to this
    // function. The names must match those that the test fetches, "vue" and "secondTri".
    QTest::addColumn<int>("vue");
    QTest::addColumn<bool>("secondTri");

    // A single row for view 0, because the second level changes nothing there, as
    // vueAlphabetique() checks. With two rows for each of the three other views, that makes seven.
    QTest::newRow("alphabétique") << 0 << false;
    for (int vue = 1; vue <= 3; ++vue) {
        QTest::addRow("vue %d", vue) << vue << false;
        QTest::addRow("vue %d, second tri", vue) << vue << true;
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot named like a
// test with "_data" added to fill that test's rows. Most expected trees are compared as printed
// lines; groupe() and attributs() look at the nodes themselves, for what the lines do not single
// out.
class TestVues : public QObject {
    Q_OBJECT

private slots:
    void collectionVide_data();
    void collectionVide();
    void vueAlphabetique();
    void casAlphabetiques_data();
    void casAlphabetiques();
    void vuesClassees_data();
    void vuesClassees();
    void groupe_data();
    void groupe();
    void groupeDesCleesEnDouble_data();
    void groupeDesCleesEnDouble();
    void journal_data();
    void journal();
    void attributs_data();
    void attributs();
    void reconstruction_data();
    void reconstruction();
};

void TestVues::collectionVide_data()
{
    // With nothing loaded, the views differ in the text of the root only. The rows with a second
    // level show that it adds no node when there is no entry to file.
    QTest::addColumn<int>("vue");
    QTest::addColumn<bool>("secondTri");
    QTest::addColumn<QString>("racine");

    QTest::newRow("alphabétique") << 0 << false << S(u"WZKR [A-Z]");
    QTest::newRow("genre") << 1 << false << S(u"WZKR [Genre]");
    QTest::newRow("genre, second tri") << 1 << true << S(u"WZKR [Genre]");
    QTest::newRow("année") << 2 << false << S(u"WZKR [Annee]");
    QTest::newRow("chaîne") << 3 << false << S(u"WZKR [Chaine]");
    QTest::newRow("chaîne, second tri") << 3 << true << S(u"WZKR [Chaine]");
}

void TestVues::collectionVide()
{
    QFETCH(int, vue);
    QFETCH(bool, secondTri);
    QFETCH(QString, racine);

    const Collection c; // -1, -1: nothing loaded
    Arbre a;
    Journal j;
    // The journal is given for both of the last arguments, so that the bar's calls and the
    // buttons', status and focus calls land in one list and their relative order can be checked.
    TrierArbre(a, c, vue, secondTri, j, j);
    QCOMPARE(Dump(a), QStringList{S(u"0\tRacine\t") + racine});
    // No step is expected, but the bar is still set up, shown and hidden, and the buttons, final
    // status and focus still follow. An empty collection takes the same path as a full one.
    VerifierJournal(j.lignes, vue, -1, {});
    // A failed comparison inside VerifierJournal() returns from that function only, not from the
    // test. The failure has to be asked for here, and the whole journal is then printed to show
    // what really happened.
    if (QTest::currentTestFailed())
        qInfo() << j.lignes;
}

void TestVues::vueAlphabetique()
{
    // Titles are at depth 2 with their entries at depth 3, while entries without a title are at
    // depth 2 beside them. A title's letter is its first character as it stands: "les Miroirs
    // ensablés" goes under L, "(Re)Bobine" under "(" and "École" under É, apart from E. Entry
    // albaroc84 makes no Z node of its own for its letter 25, since its title decides.
    const QStringList attendu = Attendu({
        u"0|Racine|WZKR [A-Z]",
        u" 1|(|(",
        u"  2|Titre_(Re)Bobine|(Re)Bobine",
        u"   3|rebobine|Rebobine",
        u" 1|1|1",
        u"  2|Titre_1001 Grelots|1001 Grelots",
        u"   3|1001|1001",
        u" 1|A|A",
        u"  2|Titre_Albaroc|Albaroc",
        u"   3|albaroc78|Albaroc78",
        u"   3|albaroc84|Albaroc84",
        u"  2|arbre|Arbre",
        u"  2|astibule|Astibule",
        u" 1|É|É",
        u"  2|Titre_École des farfadets|École des farfadets",
        u"   3|ecole|Ecole",
        u" 1|G|G",
        u"  2|Titre_Gondolax|Gondolax",
        u"   3|gondolax|Gondolax",
        u"   3|gondolax2|Gondolax2",
        u" 1|L|L",
        u"  2|Titre_les Miroirs ensablés|les Miroirs ensablés",
        u"   3|miroirs|Miroirs",
        u"  2|Titre_Loustic Lanterne|Loustic Lanterne",
        u"   3|loustic|Loustic",
        u" 1|P|P",
        u"  2|pâques|Pâques",
        u" 1|Z|Z",
        u"  2|zigomuche|Zigomuche",
    });
    QString ecart;
    // The expected list is itself checked for order before anything is built, so that a slip in
    // writing it is reported as such, with the place in `ecart`, and not as an error of the build.
    QVERIFY2(EnOrdre(attendu, true, &ecart), qPrintable(ecart));

    Arbre a;
    TrierArbre(a, Alphabet(), VueAlphabetique, false, SansProgression());
    QCOMPARE(Dump(a), attendu);
    // The second level belongs to the other views only.
    TrierArbre(a, Alphabet(), VueAlphabetique, true, SansProgression());
    // The same tree is built into twice, so equal lines also show that the second build replaced
    // the nodes of the first instead of adding to them.
    QCOMPARE(Dump(a), attendu);
}

void TestVues::casAlphabetiques_data()
{
    QTest::addColumn<Collection>("collection");
    QTest::addColumn<QStringList>("attendu");

    // With one title, 1 is the last valid index. An entry pointing to 3 is left out altogether: it
    // does not fall back on its own letter, so there is no P node for its letter 15.
    QTest::newRow("IndexTitre au-delà du dernier titre + 1")
        << Faire({u"Albaroc"},
                 {{.cle = u"albaroc", .titre = 1}, {.cle = u"perdu", .lettre = 15, .titre = 3}})
        << Attendu({u"0|Racine|WZKR [A-Z]", u" 1|A|A", u"  2|Titre_Albaroc|Albaroc",
                    u"   3|albaroc|Albaroc"});
    // With no titles at all, even index 1 is out of range, and the entry is dropped as above. The
    // entry beside it has no title index and is still filed under its letter.
    QTest::newRow("IndexTitre sans aucun titre")
        << Faire({}, {{.cle = u"perdu", .lettre = 15, .titre = 1}, {.cle = u"astibule"}})
        << Attendu({u"0|Racine|WZKR [A-Z]", u" 1|A|A", u"  2|astibule|Astibule"});
    // The letter node is added before the entry node is refused.
    QTest::newRow("NomFichier en double")
        << Faire({u"Albaroc"}, {{.cle = u"albaroc", .titre = 1}, {.cle = u"albaroc", .lettre = 3}})
        << Attendu({u"0|Racine|WZKR [A-Z]", u" 1|A|A", u"  2|Titre_Albaroc|Albaroc",
                    u"   3|albaroc|Albaroc", u" 1|D|D"});
    // An empty key gets no entry node, but the letter node is made first and stays: letter 1
    // leaves an empty B.
    QTest::newRow("NomFichier vide, sans titre")
        << Faire({}, {{.cle = u"", .lettre = 1}, {.cle = u"astibule"}})
        << Attendu({u"0|Racine|WZKR [A-Z]", u" 1|A|A", u"  2|astibule|Astibule", u" 1|B|B"});
    // Here the title node exists whether or not an entry can be put under it, so the tree ends at
    // the title.
    QTest::newRow("NomFichier vide, sous un titre")
        << Faire({u"Musardin"}, {{.cle = u"", .lettre = 12, .titre = 1}})
        << Attendu({u"0|Racine|WZKR [A-Z]", u" 1|M|M", u"  2|Titre_Musardin|Musardin"});
    // Titles get their nodes from the table of titles, not from the entries that point to them, so
    // one that no entry uses is still shown.
    QTest::newRow("titre sans entrée")
        << Faire({u"Musardin"}, {})
        << Attendu({u"0|Racine|WZKR [A-Z]", u" 1|M|M", u"  2|Titre_Musardin|Musardin"});
    // An empty title has no first character to file it by, and goes under a node whose key and
    // text are a single space. Its own key is the bare prefix "Titre_", which is enough for its
    // entry to find it.
    QTest::newRow("titre vide") << Faire({u""}, {{.cle = u"sans", .titre = 1}})
                                << Attendu({u"0|Racine|WZKR [A-Z]", u" 1| | ", u"  2|Titre_|",
                                            u"   3|sans|Sans"});
    // The letter node is put in capitals, accent kept, while the title's text stays as written: é
    // gives É, and "été 85" is unchanged.
    QTest::newRow("titre en minuscule accentuée")
        << Faire({u"été 85"}, {{.cle = u"ete", .titre = 1}})
        << Attendu(
               {u"0|Racine|WZKR [A-Z]", u" 1|É|É", u"  2|Titre_été 85|été 85", u"   3|ete|Ete"});
    // Titles and entries share one order, made on the texts and not on the keys. Sorted by key,
    // "Titre_Marmouset" would not come between "maboul" and "mu".
    QTest::newRow("titres et entrées mêlés sous une lettre")
        << Faire({u"Musardin", u"Marmouset"}, {{.cle = u"maboul", .lettre = 12},
                                               {.cle = u"marmouset", .titre = 2},
                                               {.cle = u"mu", .lettre = 12}})
        << Attendu({u"0|Racine|WZKR [A-Z]", u" 1|M|M", u"  2|maboul|Maboul",
                    u"  2|Titre_Marmouset|Marmouset", u"   3|marmouset|Marmouset", u"  2|mu|Mu",
                    u"  2|Titre_Musardin|Musardin"});
    // The letter is the character whose Windows-1252 code is 65 plus the number: 0 gives 65, A; 25
    // gives 90, Z; 190 gives 255, ÿ, the last code a byte can hold.
    QTest::newRow("Lettre 190, la dernière")
        << Faire({}, {{.cle = u"ygrec", .lettre = 190}})
        << Attendu({u"0|Racine|WZKR [A-Z]", u" 1|ÿ|ÿ", u"  2|ygrec|Ygrec"});
    // From 191 on the sum passes 255 (65 + 191 = 256), so there is no such letter. These entries
    // are kept, and share one "?" node whatever their number.
    QTest::newRow("Lettre endommagée")
        << Faire({}, {{.cle = u"point", .lettre = 200},
                      {.cle = u"virgule", .lettre = 191},
                      {.cle = u"astibule", .lettre = 0}})
        << Attendu({u"0|Racine|WZKR [A-Z]", u" 1|?|?", u"  2|point|Point", u"  2|virgule|Virgule",
                    u" 1|A|A", u"  2|astibule|Astibule"});
    // After an entry of another letter: not under that entry's letter.
    QTest::newRow("Lettre endommagée après une autre lettre")
        << Faire({}, {{.cle = u"zigomuche", .lettre = 25}, {.cle = u"point", .lettre = 255}})
        << Attendu({u"0|Racine|WZKR [A-Z]", u" 1|?|?", u"  2|point|Point", u" 1|Z|Z",
                    u"  2|zigomuche|Zigomuche"});
}

void TestVues::casAlphabetiques()
{
    QFETCH(Collection, collection);
    QFETCH(QStringList, attendu);
    QString ecart;
    QVERIFY2(EnOrdre(attendu, true, &ecart), qPrintable(ecart));

    Arbre a;
    TrierArbre(a, collection, VueAlphabetique, false, SansProgression());
    QCOMPARE(Dump(a), attendu);
}

void TestVues::vuesClassees_data()
{
    QTest::addColumn<int>("vue");
    QTest::addColumn<bool>("secondTri");
    QTest::addColumn<QStringList>("attendu");

    // Genre groups in the order the entries first name them; the bonus is in.
    QTest::newRow("genre") << 1 << false
                           << Attendu({
                                  u"0|Racine|WZKR [Genre]",
                                  u" 1|France|France",
                                  u"  2|cabriolin|Cabriolin",
                                  u"  2|ursulin|Ursulin",
                                  u" 1|Japon|Japon",
                                  u"  2|albaroc|Albaroc",
                                  u"  2|astibule|Astibule",
                                  u"  2|gondolax|Gondolax",
                                  u" 1|Bonus|Bonus",
                                  u"  2|bonus|Bonus",
                                  u" 1|USA|USA",
                                  u"  2|zigomuche|Zigomuche",
                              });
    // A letter node's key is its group's key followed by the letter, while its text is the letter
    // alone. Keys are what nodes are found by, so the A of one group must not have the same key as
    // the A of another: "JaponA" against "USAA".
    QTest::newRow("genre, second tri") << 1 << true
                                       << Attendu({
                                              u"0|Racine|WZKR [Genre]",
                                              u" 1|France|France",
                                              u"  2|FranceC|C",
                                              u"   3|cabriolin|Cabriolin",
                                              u"  2|FranceU|U",
                                              u"   3|ursulin|Ursulin",
                                              u" 1|Japon|Japon",
                                              u"  2|JaponA|A",
                                              u"   3|albaroc|Albaroc",
                                              u"   3|astibule|Astibule",
                                              u"  2|JaponG|G",
                                              u"   3|gondolax|Gondolax",
                                              u" 1|Bonus|Bonus",
                                              u"  2|BonusB|B",
                                              u"   3|bonus|Bonus",
                                              u" 1|USA|USA",
                                              u"  2|USAZ|Z",
                                              u"   3|zigomuche|Zigomuche",
                                          });
    // Year groups sorted; no credits or year 0: "???"; the bonus is out.
    QTest::newRow("année") << 2 << false
                           << Attendu({
                                  u"0|Racine|WZKR [Annee]",
                                  u" 1|???_|???",
                                  u"  2|cabriolin|Cabriolin",
                                  u"  2|zigomuche|Zigomuche",
                                  u" 1|1978_|1978",
                                  u"  2|albaroc|Albaroc",
                                  u"  2|gondolax|Gondolax",
                                  u" 1|1980_|1980",
                                  u"  2|astibule|Astibule",
                                  u" 1|1981_|1981",
                                  u"  2|ursulin|Ursulin",
                              });
    QTest::newRow("année, second tri") << 2 << true
                                       << Attendu({
                                              u"0|Racine|WZKR [Annee]",
                                              u" 1|???_|???",
                                              u"  2|???_C|C",
                                              u"   3|cabriolin|Cabriolin",
                                              u"  2|???_Z|Z",
                                              u"   3|zigomuche|Zigomuche",
                                              u" 1|1978_|1978",
                                              u"  2|1978_A|A",
                                              u"   3|albaroc|Albaroc",
                                              u"  2|1978_G|G",
                                              u"   3|gondolax|Gondolax",
                                              u" 1|1980_|1980",
                                              u"  2|1980_A|A",
                                              u"   3|astibule|Astibule",
                                              u" 1|1981_|1981",
                                              u"  2|1981_U|U",
                                              u"   3|ursulin|Ursulin",
                                          });
    // Channel groups in the order of first naming; the bonus, which would
    // have made "TF1" the third group, is out.
    QTest::newRow("chaîne") << 3 << false
                            << Attendu({
                                   u"0|Racine|WZKR [Chaine]",
                                   u" 1|FR3|FR3",
                                   u"  2|ursulin|Ursulin",
                                   u" 1|Antenne 2|Antenne 2",
                                   u"  2|albaroc|Albaroc",
                                   u"  2|gondolax|Gondolax",
                                   u" 1|???|???",
                                   u"  2|cabriolin|Cabriolin",
                                   u"  2|zigomuche|Zigomuche",
                                   u" 1|TF1|TF1",
                                   u"  2|astibule|Astibule",
                               });
    QTest::newRow("chaîne, second tri") << 3 << true
                                        << Attendu({
                                               u"0|Racine|WZKR [Chaine]",
                                               u" 1|FR3|FR3",
                                               u"  2|FR3U|U",
                                               u"   3|ursulin|Ursulin",
                                               u" 1|Antenne 2|Antenne 2",
                                               u"  2|Antenne 2A|A",
                                               u"   3|albaroc|Albaroc",
                                               u"  2|Antenne 2G|G",
                                               u"   3|gondolax|Gondolax",
                                               u" 1|???|???",
                                               u"  2|???C|C",
                                               u"   3|cabriolin|Cabriolin",
                                               u"  2|???Z|Z",
                                               u"   3|zigomuche|Zigomuche",
                                               u" 1|TF1|TF1",
                                               u"  2|TF1A|A",
                                               u"   3|astibule|Astibule",
                                           });
}

void TestVues::vuesClassees()
{
    QFETCH(int, vue);
    QFETCH(bool, secondTri);
    QFETCH(QStringList, attendu);
    QString ecart;
    // Of these three views only the year view sorts its groups; the genre and channel groups stay
    // in the order of first naming, so for them the order of the groups is not demanded of the
    // list.
    QVERIFY2(EnOrdre(attendu, vue == VueAnnee, &ecart), qPrintable(ecart));

    Arbre a;
    TrierArbre(a, Classees(), vue, secondTri, SansProgression());
    QCOMPARE(Dump(a), attendu);
}

void TestVues::groupe_data()
{
    // Each row changes the field under test and keeps the others at ordinary values (genre 0,
    // credits 1, year 25, channel 1), so that a wrong group can be traced to one field. The last
    // two columns are the group's key and its text, which differ in the year view only.
    QTest::addColumn<int>("vue");
    QTest::addColumn<int>("genre");
    QTest::addColumn<int>("credits");
    QTest::addColumn<int>("annee");
    QTest::addColumn<int>("chaine");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("texte");

    QTest::newRow("genre 0") << 1 << 0 << 1 << 25 << 1 << S(u"Japon") << S(u"Japon");
    QTest::newRow("genre 5") << 1 << 5 << 1 << 25 << 1 << S(u"TV") << S(u"TV");
    QTest::newRow("genre 6") << 1 << 6 << 1 << 25 << 1 << S(u"Bonus") << S(u"Bonus");
    QTest::newRow("genre 7") << 1 << 7 << 1 << 25 << 1 << S(u"???") << S(u"???");
    QTest::newRow("genre 9") << 1 << 9 << 1 << 25 << 1 << S(u"???") << S(u"???");
    QTest::newRow("genre 255") << 1 << 255 << 1 << 25 << 1 << S(u"???") << S(u"???");

    // 1959 + 25 = 1984. The key carries an underscore that the text does not.
    QTest::newRow("année 25") << 2 << 0 << 1 << 25 << 1 << S(u"1984_") << S(u"1984");
    // Credits of 2 count as credits just as 1 does.
    QTest::newRow("année 25, crédits 2") << 2 << 0 << 2 << 25 << 1 << S(u"1984_") << S(u"1984");
    QTest::newRow("année 1") << 2 << 0 << 1 << 1 << 1 << S(u"1960_") << S(u"1960");
    // Zero means that no year is known. It is not worked out as 1959 + 0, so no group "1959" comes
    // of it.
    QTest::newRow("année 0") << 2 << 0 << 1 << 0 << 1 << S(u"???_") << S(u"???");
    QTest::newRow("année 25 sans crédits") << 2 << 0 << 0 << 25 << 1 << S(u"???_") << S(u"???");
    QTest::newRow("année 0 sans crédits") << 2 << 0 << 0 << 0 << 1 << S(u"???_") << S(u"???");
    // A negative year is counted like any other, 1959 - 1 = 1958: zero is the special value, not
    // everything below 1.
    QTest::newRow("année -1") << 2 << 0 << 1 << -1 << 1 << S(u"1958_") << S(u"1958");
    QTest::newRow("année 30808: 32767") << 2 << 0 << 1 << 30808 << 1 << S(u"32767_") << S(u"32767");
    QTest::newRow("année 30809: au-delà de 32767")
        << 2 << 0 << 1 << 30809 << 1 << S(u"???_") << S(u"???");
    // The year view does not need a valid genre. Genre 9 has no name, yet the entry keeps its
    // year; only the bonus genre, 6, has a say here, by leaving the entry out.
    QTest::newRow("année d'un genre endommagé")
        << 2 << 9 << 1 << 25 << 1 << S(u"1984_") << S(u"1984");

    QTest::newRow("chaîne 1") << 3 << 0 << 1 << 25 << 1 << S(u"TF1") << S(u"TF1");
    QTest::newRow("chaîne 15") << 3 << 0 << 1 << 25 << 15 << S(u"Série Club") << S(u"Série Club");
    // Channel 16 is the last with a name; 17, further down, is the first past the end. Zero, below
    // the first channel, is unknown as well.
    QTest::newRow("chaîne 16") << 3 << 0 << 1 << 25 << 16 << S(u"Cartoon N.") << S(u"Cartoon N.");
    QTest::newRow("chaîne 0") << 3 << 0 << 1 << 25 << 0 << S(u"???") << S(u"???");
    QTest::newRow("chaîne 1 sans crédits") << 3 << 0 << 0 << 25 << 1 << S(u"???") << S(u"???");
    QTest::newRow("chaîne 16 sans crédits") << 3 << 0 << 0 << 25 << 16 << S(u"???") << S(u"???");
    QTest::newRow("chaîne 17") << 3 << 0 << 1 << 25 << 17 << S(u"???") << S(u"???");
    QTest::newRow("chaîne 20") << 3 << 0 << 1 << 25 << 20 << S(u"???") << S(u"???");
    QTest::newRow("chaîne 255") << 3 << 0 << 1 << 25 << 255 << S(u"???") << S(u"???");
}

void TestVues::groupe()
{
    QFETCH(int, vue);
    QFETCH(int, genre);
    QFETCH(int, credits);
    QFETCH(int, annee);
    QFETCH(int, chaine);
    QFETCH(QString, cle);
    QFETCH(QString, texte);

    // A first entry of another group ("Autres", 1989, "La 5"), so that an
    // entry filed under a group left over from it shows.
    const Collection c = Faire(
        {}, {{.cle = u"temoin", .lettre = 19, .genre = 3, .credits = 1, .annee = 30, .chaine = 5},
             {.cle = u"essai",
              .lettre = 4,
              .genre = genre,
              .credits = credits,
              .annee = annee,
              .chaine = chaine}});
    // Both forms are checked on the same collection, as the second level must change neither the
    // group an entry goes to nor the group's key and text.
    for (const bool secondTri : {false, true}) {
        Arbre a;
        TrierArbre(a, c, vue, secondTri, SansProgression());
        const int essai = a.Trouver(S(u"essai"));
        // A negative index means that the key was not found; it must be ruled out before the index
        // is used on the tree.
        QVERIFY(essai >= 0);
        QCOMPARE(a[essai].Text, S(u"Essai"));
        int g = a[essai].Parent;
        // With a second level, the entry's parent is the letter node and the group is one step
        // further up. The entry's letter is 4, E, so that node's key is the group's key and "E",
        // for instance "1984_E".
        if (secondTri) {
            QCOMPARE(a[g].Key, cle + u'E');
            QCOMPARE(a[g].Text, S(u"E"));
            g = a[g].Parent;
        }
        QCOMPARE(a[g].Key, cle);
        QCOMPARE(a[g].Text, texte);
        QCOMPARE(a[g].Parent, a.Trouver(S(u"Racine")));
        // The first entry alone in its own group.
        const int temoin = a.Trouver(S(u"temoin"));
        // The witness is climbed by the same number of steps, so that group is compared with
        // group, not with a letter node.
        const int gt = secondTri ? a[a[temoin].Parent].Parent : a[temoin].Parent;
        QVERIFY(gt != g);
        // The direct parent of the witness, a group or a letter node, holds nothing else: the
        // tested entry was not filed there too.
        QCOMPARE(int(a.Enfants(a[temoin].Parent).size()), 1);
        // The root, two groups and two entries make 5; a letter node in each group makes 7. Any
        // group made on the way and left empty would show in this count.
        QCOMPARE(a.Count(), secondTri ? 7 : 5);
    }
}

void TestVues::groupeDesCleesEnDouble_data()
{
    QTest::addColumn<int>("vue");
    QTest::addColumn<bool>("secondTri");
    QTest::addColumn<QStringList>("attendu");

    QTest::newRow("genre") << 1 << false
                           << Attendu({u"0|Racine|WZKR [Genre]", u" 1|Japon|Japon", u"  2|abc|Abc",
                                       u" 1|USA|USA", u" 1|France|France"});
    // The letter nodes too are made before an entry is refused, so "USAA" and "FranceA" stay
    // empty. The entry with an empty key still gets an A, which shows that the letter comes from
    // its letter field, 0 here, and not from its key.
    QTest::newRow("genre, second tri")
        << 1 << true
        << Attendu({u"0|Racine|WZKR [Genre]", u" 1|Japon|Japon", u"  2|JaponA|A", u"   3|abc|Abc",
                    u" 1|USA|USA", u"  2|USAA|A", u" 1|France|France", u"  2|FranceA|A"});
    // Years 25, 26 and 27 give 1984, 1985 and 1986. The second "abc" does not move the first one
    // to 1985, and the later groups remain without children.
    QTest::newRow("année") << 2 << false
                           << Attendu({u"0|Racine|WZKR [Annee]", u" 1|1984_|1984", u"  2|abc|Abc",
                                       u" 1|1985_|1985", u" 1|1986_|1986"});
    QTest::newRow("chaîne") << 3 << false
                            << Attendu({u"0|Racine|WZKR [Chaine]", u" 1|TF1|TF1", u"  2|abc|Abc",
                                        u" 1|Antenne 2|Antenne 2", u" 1|FR3|FR3"});
}

void TestVues::groupeDesCleesEnDouble()
{
    QFETCH(int, vue);
    QFETCH(bool, secondTri);
    QFETCH(QStringList, attendu);

    // Of two entries with one key only the first gets a node; the group of
    // the second is still made, as is the group of an entry without a key.
    const Collection c = Faire({},
                               {{.cle = u"abc", .genre = 0, .credits = 1, .annee = 25, .chaine = 1},
                                {.cle = u"abc", .genre = 1, .credits = 1, .annee = 26, .chaine = 2},
                                {.cle = u"", .genre = 2, .credits = 1, .annee = 27, .chaine = 3}});
    Arbre a;
    TrierArbre(a, c, vue, secondTri, SansProgression());
    QCOMPARE(Dump(a), attendu);
}

void TestVues::journal_data()
{
    QTest::addColumn<int>("vue");
    QTest::addColumn<bool>("secondTri");
    QTest::addColumn<QList<int>>("valeurs");

    // Every entry moves the bar, placed or not (entries 7 and 8 have no node
    // in the alphabetical view), but the bonus (entry 3) does not in the
    // year and channel views.
    QTest::newRow("alphabétique") << 0 << false << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("genre") << 1 << false << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("genre, second tri") << 1 << true << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
    // Index 3 is skipped, not replaced: the bar goes from 2 to 4, because the step is the entry's
    // index and not a count of the entries placed.
    QTest::newRow("année") << 2 << false << QList<int>{0, 1, 2, 4, 5, 6, 7, 8};
    QTest::newRow("année, second tri") << 2 << true << QList<int>{0, 1, 2, 4, 5, 6, 7, 8};
    QTest::newRow("chaîne") << 3 << false << QList<int>{0, 1, 2, 4, 5, 6, 7, 8};
}

void TestVues::journal()
{
    QFETCH(int, vue);
    QFETCH(bool, secondTri);
    QFETCH(QList<int>, valeurs);

    Collection c = Classees();
    // Two more entries after the seven of Classees(), at indexes 7 and 8: one with an empty key,
    // and one whose title index 5 points past a table with no titles. The last index is then 8,
    // the maximum expected of the bar.
    c.Generiques
        << Faire({}, {{.cle = u"", .lettre = 3}, {.cle = u"perdu", .titre = 5}}).Generiques;
    Arbre a;
    Journal j;
    TrierArbre(a, c, vue, secondTri, j, j);
    VerifierJournal(j.lignes, vue, 8, valeurs);
    // As in collectionVide(), the helper cannot end this test by itself. The return keeps the
    // check below from adding to a failure already reported.
    if (QTest::currentTestFailed()) {
        qInfo() << j.lignes;
        return;
    }
    // The bonus is shown exactly where the bar moved for it.
    QCOMPARE(a.Trouver(S(u"bonus")) >= 0, valeurs.contains(3));
}

void TestVues::attributs_data() { ChaqueConstruction(); }

void TestVues::attributs()
{
    QFETCH(int, vue);
    QFETCH(bool, secondTri);

    Arbre a;
    // A tree left with opened and selected nodes: the build starts afresh.
    TrierArbre(a, Alphabet(), VueAlphabetique, false, SansProgression());
    // Each node is opened and one is selected, so that any state carried over by node index or by
    // key would show after the next build.
    for (int n = 0; n < a.Count(); ++n)
        a.SetExpanded(n, true);
    a.SetSelected(a.Trouver(S(u"astibule")), true);

    TrierArbre(a, vue == 0 ? Alphabet() : Classees(), vue, secondTri, SansProgression());
    QCOMPARE(a.Racines().size(), 1);
    // No node is selected after a build, although one was before it; -1 stands for none.
    QCOMPARE(a.SelectedItem(), -1);
    int entrees = 0;
    for (int n = 0; n < a.Count(); ++n) {
        const Noeud &x = a[n];
        // The node's key is the message of the checks in this loop, since without it a failure
        // would not say which of the nodes is wrong.
        const QByteArray quoi = x.Key.toUtf8();
        QVERIFY2(!x.Expanded, quoi);
        QVERIFY2(!x.Selected, quoi);
        // Every node but the root must have its children sorted whatever the view; the root
        // depends on the view and is checked after the loop.
        QVERIFY2(x.Sorted || n == a.Racines()[0], quoi);
        // The icon tells entries from the nodes that group them, and the two kinds have different
        // rules. The count is compared below, so that entries given the wrong icon cannot slip
        // through the other branch.
        if (x.Image == Icone::Texte) {
            // An entry: a lower-case key, no children, no second icon.
            ++entrees;
            QVERIFY2(x.Key == x.Key.toLower(), quoi);
            QCOMPARE(x.SelectedImage, Icone::Aucune);
            QVERIFY2(!x.Bold, quoi);
            QVERIFY2(x.Enfants.isEmpty(), quoi);
        } else {
            QCOMPARE(x.Image, Icone::Tiroir);
            QCOMPARE(x.SelectedImage, Icone::TiroirOuvert);
            // Bold: the root and the title nodes only.
            const bool gras = x.Key == QLatin1String("Racine") || x.Key.startsWith(u"Titre_");
            QCOMPARE(x.Bold, gras);
        }
    }
    const int racine = a.Racines()[0];
    QCOMPARE(a[racine].Key, S(u"Racine"));
    // The root is sorted when its children are letters or years. In the genre and channel views it
    // must not be, or the groups would lose their order of first naming.
    QCOMPARE(a[racine].Sorted, vue == VueAlphabetique || vue == VueAnnee);
    // All 13 entries of Alphabet() for view 0; the 7 of Classees() in the genre view, and 6 in the
    // year and channel views, where the bonus is left out.
    QCOMPARE(entrees, vue == 0 ? 13 : (vue == 1 ? 7 : 6));
}

void TestVues::reconstruction_data() { ChaqueConstruction(); }

void TestVues::reconstruction()
{
    QFETCH(int, vue);
    QFETCH(bool, secondTri);

    // Titles and entries together, so that every view has something.
    Collection c = Alphabet();
    // The temporary collection lives until the loop ends, because the range is a data member of
    // it. Its keys astibule, gondolax and zigomuche are in Alphabet() already, so the rebuilds
    // also meet keys that occur twice.
    for (const Generique &g : Classees().Generiques)
        c.Generiques << g;

    Arbre neuf;
    TrierArbre(neuf, c, vue, secondTri, SansProgression());
    // The state of a tree built from nothing is the reference that each rebuilt tree has to match.
    const QStringList attendu = Etat(neuf);

    // After every other build (the same one, the other second level, other
    // views, the news view), with nodes opened and one selected by hand.
    for (int avant = -1; avant <= 3; ++avant)
        for (const bool secondAvant : {false, true}) {
            // The news view, numbered -1 here, has no second level, so it is taken once. With two
            // forms of each of the views 0 to 3, that makes nine earlier states for each row.
            if (avant < 0 && secondAvant)
                continue;
            Arbre a;
            if (avant < 0)
                AfficherInformations(a, c);
            else
                TrierArbre(a, c, avant, secondAvant, SansProgression());
            // Every other node is opened, so that the earlier tree holds open and closed nodes
            // alike, the root among the open ones.
            for (int n = 0; n < a.Count(); n += 2)
                a.SetExpanded(n, true);
            // The last node is selected only when there is one besides the root.
            if (a.Count() > 1)
                a.SetSelected(a.Count() - 1, true);
            TrierArbre(a, c, vue, secondTri, SansProgression());
            // The message names the earlier view, with -1 for the news: the row's name tells only
            // which build is being checked, not what it came after.
            QVERIFY2(
                Etat(a) == attendu,
                qPrintable(
                    QStringLiteral("après la vue %1, second tri %2").arg(avant).arg(secondAvant)));
        }
}

// Makes a main() without an application object: these tests work on the tree's data and show no
// window.
QTEST_APPLESS_MAIN(TestVues)
#include "tst_vues.moc"
