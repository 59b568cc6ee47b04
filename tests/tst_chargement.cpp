// Loading a collection into the real window by every way (button, menu,
// Ctrl+O, F1, a drop, the command line), and what it does with cancelled
// dialogs, empty, unreadable and reloaded files; the progress of a load.
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "model/etiquettes.h"
#include "model/lecture.h"
#include "model/progression.h"
#include "tests/fixture/fenetre.h"
#include "tests/fixture/textes.h"
#include "tree/vues.h"
#include "window/images.h"
#include "window/modelearbre.h"
#include "window/polices.h"
#include "writer/ecriture.h"

using namespace tirlou;
using namespace tirlou::essai;
using namespace tirlou::ecriture;
#include "tests/fixture/modele.h"

using namespace tirlou;
using namespace tirlou::essai;

// Each test builds its own window and, when it needs files, its own folder, then drives the
// controls or calls the window directly and reads back the labels, the status line and the tree.
// The slots ending in _data supply the rows that the slot of the same name runs once each. Two
// kinds of emptiness are kept apart throughout: a file of zero bytes, which leaves the window as
// it was, and a collection without titles, which replaces what is shown. No window or file passes
// from one test to the next; only the style and fonts set at the start are shared.
class TestChargement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void chargement_data();
    void chargement();
    void ligneDeCommande();
    void dialogueAnnule();
    void fichierVide();
    void depots_data();
    void depots();
    void collectionVide();
    void fichierIllisible();
    void memeFichierDeuxFois();
    void vueGardeeAuRechargement();
    void progressionChargement();
    void f1OuvreLeDialogue();
};

// Qt Test runs this once before the other slots, so each window they build already has the same
// style and substituted fonts.
void TestChargement::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

void TestChargement::chargement_data()
{
    QTest::addColumn<QString>("voie");
    // The row's name is also its value. "depot" has no branch of its own in the test: it is what
    // falls through to the last else.
    for (const char *v : {"bouton", "menu", "ctrl+o", "f1", "depot"})
        QTest::newRow(v) << QString::fromLatin1(v);
}

void TestChargement::chargement()
{
    QFETCH(QString, voie);
    Dossier d;
    const QString chemin = Petite(d);
    Fenetre w;
    // The answer must be in place before the action, since the dialog is asked for while the click
    // or key is being handled. The drop leaves it unused.
    w.Repondre(chemin);
    if (voie == u"bouton")
        QTest::mouseClick(w.Ctrl("Load"), Qt::LeftButton);
    else if (voie == u"menu")
        w.f().findChild<QAction *>(S(u"menuFichierCharger"))->trigger();
    else if (voie == u"ctrl+o")
        QTest::keyClick(w.Ctrl("Report"), Qt::Key_O, Qt::ControlModifier);
    else if (voie == u"f1")
        QTest::keyClick(w.Arbre(), Qt::Key_F1);
    else
        w.Deposer({chemin});

    // A drop brings its own path, so it must not ask for one; the other four ways ask exactly
    // once.
    QCOMPARE(w.Dialogues(), voie == u"depot" ? 0 : 1);
    if (voie != u"depot") {
        QCOMPARE(w.DernierTitre(), S(u"Choisissez un fichier WZK..."));
        QCOMPARE(w.DernierFiltre(), S(u"Fichier de génériques (*.wzk)"));
        QCOMPARE(w.DernierDossier(), QCoreApplication::applicationDirPath());
    }
    QCOMPARE(w.f().FichierCourant(), chemin);
    QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : 3 (22/04/2001)"));
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 6"));
    for (const char *nom :
         {"Visu", "Expand", "Collapse", "Recherche", "txtRecherche", "Report", "TreeGeneriques"})
        QVERIFY2(w.Ctrl(nom)->isEnabled(), nom);
    QCOMPARE(w.Arbre()->toolTip(), QString());
    QCOMPARE(w.Ctrl<QComboBox>("Visu")->currentIndex(), 0);
    QCOMPARE(w.Ctrl<QComboBox>("Recherche")->currentIndex(), 0);
    QCOMPARE(w.f().RechercheIndex(), -1);
    QVERIFY(!w.Ctrl("ProgressBar")->isVisible());
    QVERIFY(!w.Ctrl("chkTri")->isVisible());
    QCOMPARE(w.Statut(), S(u"Tri alphabétique terminé."));
    QCOMPARE(QApplication::focusWidget(), w.Arbre());
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // What the window shows is the core's own view of the file.
    Collection c;
    // The expected tree is built without the window, from the same file, with the view and
    // second-level choice a fresh window starts with. A change in the core moves both sides
    // together, so this checks the window's rendering, not the sort.
    ChargerFichier(c, chemin, SansProgression());
    Arbre attendu;
    TrierArbre(attendu, c, VueAlphabetique, false, SansProgression());
    QCOMPARE(Modele(w), Dump(attendu));
    // Modele covers the whole tree, Lignes the rows on display: after a load the root is still
    // closed, so it is the single row, at depth 0.
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [A-Z]")}));
}

void TestChargement::ligneDeCommande()
{
    Dossier d;
    const QString chemin = Petite(d);
    Fenetre w;
    w.f().ChargerFichierDemande(chemin);
    QCOMPARE(w.Dialogues(), 0);
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 6"));
    QCOMPARE(w.Arbre()->model()->index(0, 0).data().toString(), S(u"WZKR [A-Z]"));

    // A file that is not there: nothing is loaded, nothing is enabled.
    Fenetre w2;
    // A second window is used so that the labels and controls are still in their state before any
    // load.
    w2.f().ChargerFichierDemande(d.Chemin(S(u"absent.wzk")));
    QCOMPARE(w2.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : ---"));
    QVERIFY(!w2.Ctrl("Visu")->isEnabled());
}

void TestChargement::dialogueAnnule()
{
    Dossier d;
    Fenetre w;
    w.Repondre(std::nullopt);
    w.Ctrl<QPushButton>("Load")->click();
    QCOMPARE(w.Dialogues(), 1);
    QVERIFY(!w.Ctrl("Visu")->isEnabled());
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : ---"));
    QCOMPARE(w.f().FichierCourant(), QString());

    w.Charger(Petite(d));
    const QStringList avant = Modele(w);
    // Cancelling after a load is a separate case: the tree, the total and the current path must
    // all survive, not go back to their first state.
    w.Repondre(std::nullopt);
    w.Ctrl<QPushButton>("Load")->click();
    QCOMPARE(Modele(w), avant);
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 6"));
    QCOMPARE(w.f().FichierCourant(), Petite(d));
}

void TestChargement::fichierVide()
{
    Dossier d;
    const QString vide = d.Ecrire(S(u"vide.wzk"), QByteArray());
    Fenetre w;
    w.Charger(vide);
    QVERIFY(!w.Ctrl("Visu")->isEnabled());
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : ---"));

    // After a load: the collection on screen stays, the path is kept.
    w.Charger(Petite(d));
    const QStringList avant = Modele(w);
    w.Charger(vide);
    // The path and the tree part here: the current file is already the empty one while the titles
    // shown still come from the earlier one.
    QCOMPARE(w.f().FichierCourant(), vide);
    QCOMPARE(Modele(w), avant);
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 6"));
}

// Only the first name decides, by its ending and in either case: "x.wzk" in second place loads
// nothing, in first place it loads despite what follows.
void TestChargement::depots_data()
{
    QTest::addColumn<QStringList>("noms");
    QTest::addColumn<bool>("charge");
    QTest::newRow("X.WZK") << QStringList{S(u"X.WZK")} << true;
    QTest::newRow("x.wzk") << QStringList{S(u"x.wzk")} << true;
    QTest::newRow("x.wzk.bak") << QStringList{S(u"x.wzk.bak")} << false;
    QTest::newRow("second") << QStringList{S(u"notes.txt"), S(u"x.wzk")} << false;
    QTest::newRow("premier de deux") << QStringList{S(u"x.wzk"), S(u"notes.txt")} << true;
    QTest::newRow("sans fichier") << QStringList{} << false;
}

void TestChargement::depots()
{
    QFETCH(QStringList, noms);
    QFETCH(bool, charge);
    Dossier d;
    QStringList chemins;
    // Every name gets a valid collection, even notes.txt and x.wzk.bak, so a refusal can come only
    // from the name and never from the content.
    for (const QString &n : noms)
        chemins << Petite(d, n);
    Fenetre w;
    w.Deposer(chemins);
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), charge ? S(u"Total : 6") : S(u"Total : ---"));
    QCOMPARE(w.Ctrl("Visu")->isEnabled(), charge);

    // A drop anywhere else loads nothing.
    if (!charge) {
        QVERIFY(!w.f().centralWidget()->acceptDrops());
        for (const char *nom : {"txtRecherche", "TextGenerique", "ListGeneriques", "Visu"})
            QVERIFY2(!w.Ctrl(nom)->acceptDrops(), nom);
    }
}

void TestChargement::collectionVide()
{
    Dossier d;
    Fenetre w;
    // A well-formed file with both tables empty. Day 37003 counted from 30/12/1899 is 22/04/2001:
    // 1 January 2001 is day 36892, and 111 days more give 22 April.
    w.Charger(d.Ecrire(S(u"vide.wzk"), Fichier(2, Variant::Date(37003), {}, {})));
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 0"));
    QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : 2 (22/04/2001)"));
    QCOMPARE(Modele(w), QStringList({S(u"0\tRacine\tWZKR [A-Z]")}));
    for (const char *nom : {"Visu", "Expand", "Collapse", "Recherche", "txtRecherche", "Report"})
        QVERIFY2(w.Ctrl(nom)->isEnabled(), nom);
    QCOMPARE(w.Statut(), S(u"Tri alphabétique terminé."));
}

void TestChargement::fichierIllisible()
{
    // A folder named like a collection cannot be opened: both tables empty,
    // version 0, the previous date kept, the controls enabled anyway.
    Dossier d;
    Fenetre w;
    // This first load supplies the date that must still be shown after the unreadable one.
    w.Charger(Petite(d));
    QVERIFY(QDir(d.Chemin(QString())).mkdir(S(u"dossier.wzk")));
    // The folder's name ends as a collection's does, so the drop is accepted and the failure comes
    // at opening. Unlike a file of zero bytes, it empties the tree down to its root.
    w.Deposer({d.Chemin(S(u"dossier.wzk"))});
    QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : 0 (22/04/2001)"));
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 0"));
    QCOMPARE(Modele(w), QStringList({S(u"0\tRacine\tWZKR [A-Z]")}));
    QVERIFY(w.Ctrl("Report")->isEnabled());
}

void TestChargement::memeFichierDeuxFois()
{
    Dossier d;
    const QString chemin = Petite(d);
    Fenetre w;
    w.Charger(chemin);
    const QStringList premier = Etat(w.f().Noeuds());
    w.Charger(chemin);
    QCOMPARE(Etat(w.f().Noeuds()), premier);
    // The 6 titles are numbered from 0, so the last is 5; a second load that added to the first
    // would end higher.
    QCOMPARE(w.f().Donnees().DernierGenerique(), 5);
}

void TestChargement::vueGardeeAuRechargement()
{
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    Choisir(w.Ctrl<QComboBox>("Visu"), 1);
    // The box is hidden in the alphabetical view, so the genre view has to be chosen before it can
    // be clicked.
    QTest::mouseClick(w.Ctrl("chkTri"), Qt::LeftButton);
    QVERIFY(w.Ctrl<QCheckBox>("chkTri")->isChecked());
    w.Charger(Petite(d, S(u"autre.wzk")));
    QCOMPARE(w.Ctrl<QComboBox>("Visu")->currentIndex(), 1);
    QCOMPARE(w.Arbre()->model()->index(0, 0).data().toString(), S(u"WZKR [Genre]"));
    QCOMPARE(w.Statut(), S(u"Tri par genre terminé."));
    // The second level is kept too.
    QVERIFY(w.f().Noeuds().Trouver(NomsGenres[0] + u'A') >= 0);
}

// The key joins a genre's name and a letter, so finding it shows that the genres are still divided
// by letter.
void TestChargement::progressionChargement()
{
    Dossier d;
    const QString chemin = d.Collection(S(u"trois.wzk"), {},
                                        {{.cle = u"un"}, {.cle = u"deux"}, {.cle = u"trois"}});
    Fenetre w;
    auto *barre = w.Ctrl<QProgressBar>("ProgressBar");
    QStringList vu;
    QObject::connect(barre, &QProgressBar::valueChanged, barre, [&](int v) {
        // Each entry reads value/maximum, then + if the bar was visible at that moment or - if
        // not. The signal comes only when the value changes, which is why the starting 0 leaves no
        // entry.
        vu << QStringLiteral("%1/%2%3")
                  .arg(v)
                  .arg(barre->maximum())
                  .arg(barre->isVisible() ? S(u"+") : S(u"-"));
    });
    w.Charger(chemin);
    // Loading shows 0..3 on a range of 0..3 (0 is where the bar starts),
    // drawn while shown; the view build then counts 0..2 on 0..2.
    QCOMPARE(vu.mid(0, 3), QStringList({S(u"1/3+"), S(u"2/3+"), S(u"3/3+")}));
    // (the range's change and the reset to 0 come while the bar is hidden)
    QCOMPARE(vu.mid(3).filter(S(u"+")), QStringList({S(u"1/2+"), S(u"2/2+")}));
    QCOMPARE(vu.mid(3).filter(S(u"-")).constLast(), S(u"0/2-"));
    QVERIFY(!barre->isVisible());
    // Hiding the bar does not reset the counter: it still holds the end of the view build, the
    // last pass of the load.
    QCOMPARE(w.f().Progres().LireMaximum(), 2);
    QCOMPARE(w.f().Progres().LireValeur(), 2);

    // Expand all: maximum titles + 29 (here 28), full at the end.
    vu.clear();
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    QCOMPARE(w.f().Progres().LireMaximum(), 28);
    QCOMPARE(w.f().Progres().LireValeur(), 28);
    // The last change is seen with the bar still visible, so it is hidden only once full.
    QCOMPARE(vu.constLast(), S(u"28/28+"));
    QTest::mouseClick(w.Ctrl("Collapse"), Qt::LeftButton);
    QCOMPARE(w.f().Progres().LireMaximum(), 27);
    QCOMPARE(w.f().Progres().LireValeur(), 27);
    QVERIFY(!barre->isVisible());
}

void TestChargement::f1OuvreLeDialogue()
{
    Fenetre w;
    // A cancelled answer keeps the test to counting dialogs: nothing is loaded.
    w.Repondre(std::nullopt);
    QTest::keyClick(w.Arbre(), Qt::Key_F1);
    QCOMPARE(w.Dialogues(), 1);
    // Only in the tree.
    QTest::keyClick(w.Ctrl("Load"), Qt::Key_F1);
    // The count runs over the window's whole life, so staying at 1 means the second F1 opened
    // none.
    QCOMPARE(w.Dialogues(), 1);
}

// The macro creates the QApplication the widgets need and runs the slots. The moc file is included
// after it because a Q_OBJECT class declared in a .cpp file needs its generated code in the same
// unit.
QTEST_MAIN(TestChargement)
#include "tst_chargement.moc"
