// The window as the keyboard and assistive tools meet it: after a load the
// tree has the focus and no node is selected, whichever way the file came;
// a node unselected in the view is unselected in the store too; Escape
// leaves the result list; the count is read with its label.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "sheet/fiche.h"
#include "tests/fixture/fenetre.h"
#include "tests/fixture/modele.h"
#include "tests/fixture/textes.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::essai;

class TestClavier : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void rienDeChoisiApresChargement_data();
    void rienDeChoisiApresChargement();
    void deselection_data();
    void deselection();
    void echapFermeLaListe();
    void sommeEtiquetee();
};

void TestClavier::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

void TestClavier::rienDeChoisiApresChargement_data()
{
    QTest::addColumn<int>("facon");
    QTest::newRow("open command") << 0;
    QTest::newRow("drop") << 1;
    QTest::newRow("command line") << 2;
}

void TestClavier::rienDeChoisiApresChargement()
{
    QFETCH(int, facon);
    Dossier d;
    const QString chemin = Petite(d);
    for (int fois = 0; fois < 2; ++fois) {
        Fenetre w;
        QTreeView *arbre = w.Arbre();
        // GIVEN the focus away from the tree, as after a click on "Charger...",
        // and, the second time, a node chosen before the load.
        if (fois == 1) {
            w.Charger(chemin);
            w.Cliquer(w.f().Noeuds()[1].Key);
            QVERIFY(w.f().Noeuds().SelectedItem() >= 0);
        }
        w.Ctrl("Load")->setFocus();
        QCOMPARE(QApplication::focusWidget(), w.Ctrl("Load"));
        // WHEN the file is loaded
        if (facon == 0)
            w.Charger(chemin);
        else if (facon == 1)
            w.Deposer({chemin});
        else
            w.f().ChargerFichierDemande(chemin);
        // THEN the tree has the focus and shows its rows, none selected,
        QCOMPARE(w.f().Donnees().DernierGenerique(), 5);
        QCOMPARE(QApplication::focusWidget(), arbre);
        QVERIFY(arbre->model()->rowCount() > 0);
        QCOMPARE(w.f().Noeuds().SelectedItem(), -1);
        QVERIFY(arbre->selectionModel()->selectedIndexes().isEmpty());
        // even when the window gives the focus back to the tree.
        w.Ctrl("Load")->setFocus();
        arbre->setFocus(Qt::ActiveWindowFocusReason);
        QCOMPARE(w.f().Noeuds().SelectedItem(), -1);
        QVERIFY(arbre->selectionModel()->selectedIndexes().isEmpty());
        // The keyboard still chooses: Right opens the root, Down selects its
        // first child, in the view and in the store alike.
        QTest::keyClick(arbre, Qt::Key_Right);
        QTest::keyClick(arbre, Qt::Key_Down);
        const int choisi = w.f().Noeuds().SelectedItem();
        QVERIFY(choisi >= 0);
        QCOMPARE(arbre->selectionModel()->selectedIndexes(),
                 QModelIndexList({w.Index(w.f().Noeuds()[choisi].Key)}));
    }
}

// The selected node unselected in the view, by Ctrl and a click or the
// space bar: the node store follows, so that Enter then opens nothing.
void TestClavier::deselection_data()
{
    QTest::addColumn<bool>("clavier");
    QTest::newRow("Ctrl+clic") << false;
    QTest::newRow("Ctrl+Espace") << true;
}

void TestClavier::deselection()
{
    QFETCH(bool, clavier);
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    w.Cliquer(S(u"alpha"));
    const Arbre &a = w.f().Noeuds();
    const int alpha = a.Trouver(S(u"alpha"));
    QCOMPARE(a.SelectedItem(), alpha);
    if (clavier)
        QTest::keyClick(w.Arbre(), Qt::Key_Space, Qt::ControlModifier);
    else
        QTest::mouseClick(w.Arbre()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          w.Arbre()->visualRect(w.Index(S(u"alpha"))).center());
    QVERIFY(!w.Arbre()->selectionModel()->hasSelection());
    QCOMPARE(a.SelectedItem(), -1);
    QVERIFY(!a[alpha].Selected);
    QTest::keyClick(w.Arbre(), Qt::Key_Return);
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
    QVERIFY(w.Ctrl<QPlainTextEdit>("TextGenerique")->toPlainText().isEmpty());
    // Chosen again, it opens.
    w.Cliquer(S(u"alpha"));
    QTest::keyClick(w.Arbre(), Qt::Key_Return);
    QCOMPARE(Devant(w), S(u"TextGenerique"));
    QCOMPARE(w.Ctrl<QPlainTextEdit>("TextGenerique")->toPlainText(),
             FicheTexte(w.f().Donnees(), IndexDeNom(w.f().Donnees(), S(u"alpha")))
                 .replace(S(u"\r\n"), S(u"\n")));
}

// Escape on the result list brings the tree back, as a right press does;
// the search text stays.
void TestClavier::echapFermeLaListe()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    Chercher(w, 3, S(u"jo"));
    auto *liste = w.Ctrl<QListView>("ListGeneriques");
    QCOMPARE(Devant(w), S(u"ListGeneriques"));
    QVERIFY(liste->model()->rowCount() > 0);
    liste->setFocus();
    // Other keys leave the list as it is.
    QTest::keyClick(liste, Qt::Key_Down);
    QCOMPARE(Devant(w), S(u"ListGeneriques"));
    QTest::keyClick(liste, Qt::Key_Escape);
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
    QCOMPARE(w.Ctrl<QLabel>("lblSomme")->text(), S(u"---"));
    QCOMPARE(w.Ctrl<QLineEdit>("txtRecherche")->text(), S(u"jo"));
    QCOMPARE(QApplication::focusWidget(), w.Arbre());
    // The same search again lists the same lines.
    Chercher(w, 3, S(u"jo"));
    QCOMPARE(Devant(w), S(u"ListGeneriques"));
}

// A screen reader reads the count with its label: lblSomme is labelled by
// lblCount, and lblCount labels it.
void TestClavier::sommeEtiquetee()
{
    Dossier d;
    Fenetre w;
    QAccessibleInterface *somme = QAccessible::queryAccessibleInterface(w.Ctrl("lblSomme"));
    QAccessibleInterface *compte = QAccessible::queryAccessibleInterface(w.Ctrl("lblCount"));
    QVERIFY(somme && compte);
    // A relation names what the other interface is to this one: lblCount is
    // the Label of lblSomme (labelled-by, to the desktop's bridge), and
    // lblSomme is Labelled by lblCount (label-for).
    const auto etiquettes = somme->relations(QAccessible::Label);
    QCOMPARE(etiquettes.size(), 1);
    QCOMPARE(etiquettes.first().first->object(), w.Ctrl("lblCount"));
    const auto etiquetes = compte->relations(QAccessible::Labelled);
    QCOMPARE(etiquetes.size(), 1);
    QCOMPARE(etiquetes.first().first->object(), w.Ctrl("lblSomme"));
    // Still a label read by its text, which follows the count.
    QCOMPARE(somme->role(), QAccessible::StaticText);
    QCOMPARE(somme->text(QAccessible::Name), S(u"---"));
    w.Charger(Riche(d));
    Chercher(w, 3, S(u"jo"));
    QCOMPARE(somme->text(QAccessible::Name), w.Ctrl<QLabel>("lblSomme")->text());
    QVERIFY(somme->text(QAccessible::Name) != S(u"---"));
    QCOMPARE(compte->text(QAccessible::Name), S(u"Résultat :"));
}

QTEST_MAIN(TestClavier)
#include "tst_clavier.moc"
