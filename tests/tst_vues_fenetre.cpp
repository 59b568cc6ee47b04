// The four views, expand and collapse all, the drawer icons and F5 in the
// real window, compared with the headless core; the tree's model checked by
// QAbstractItemModelTester.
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
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <QTreeView>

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

class TestVuesFenetre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void vues_data();
    void vues();
    void caseCliqueePartout();
    void modeleVerifie();
    void deroulerContracter();
    void deroulerContracterAutresVues();
    void tiroirsALaMain();
    void f5_data();
    void f5();
    void reconstructionDerriereLaFiche();
};

void TestVuesFenetre::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

void TestVuesFenetre::vues_data()
{
    QTest::addColumn<int>("vue");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("racine");
    QTest::addColumn<QString>("statut");
    const char16_t *racines[] = {u"WZKR [A-Z]", u"WZKR [Genre]", u"WZKR [Annee]", u"WZKR [Chaine]"};
    const char16_t *statuts[] = {u"Tri alphabétique terminé.", u"Tri par genre terminé.",
                                 u"Tri par année terminé.", u"Tri par chaîne terminé."};
    for (int v = 0; v < 4; ++v)
        for (bool second : {false, true})
            if (v > 0 || !second)
                QTest::addRow("vue %d%s", v, second ? " second" : "")
                    << v << second << S(racines[v]) << S(statuts[v]);
}

void TestVuesFenetre::vues()
{
    QFETCH(int, vue);
    QFETCH(bool, second);
    QFETCH(QString, racine);
    QFETCH(QString, statut);
    Dossier d;
    const QString chemin = Petite(d);
    Fenetre w;
    w.Charger(chemin);
    auto *visu = w.Ctrl<QComboBox>("Visu");
    if (vue == 0)
        Choisir(visu, 2); // away and back
    Choisir(visu, vue);
    if (second)
        QTest::mouseClick(w.Ctrl("chkTri"), Qt::LeftButton);

    QCOMPARE(w.Arbre()->model()->index(0, 0).data().toString(), racine);
    QCOMPARE(w.Statut(), statut);
    QCOMPARE(w.Ctrl("Expand")->isEnabled(), vue == 0);
    QCOMPARE(w.Ctrl("Collapse")->isEnabled(), vue == 0);
    QCOMPARE(w.Ctrl("chkTri")->isVisible(), vue != 0);
    QCOMPARE(QApplication::focusWidget(), w.Arbre());
    QVERIFY(!w.Ctrl("ProgressBar")->isVisible());

    Collection c;
    ChargerFichier(c, chemin, SansProgression());
    Arbre attendu;
    TrierArbre(attendu, c, vue, second, SansProgression());
    QCOMPARE(Modele(w), Dump(attendu));
    // Nothing opened, nothing selected.
    QCOMPARE(w.Lignes(), QStringList({S(u"0|") + racine}));
    QVERIFY(!w.Arbre()->selectionModel()->hasSelection());

    // Toggling the box twice gives the same tree again.
    if (vue > 0) {
        const QStringList avant = Etat(w.f().Noeuds());
        QTest::mouseClick(w.Ctrl("chkTri"), Qt::LeftButton);
        QTest::mouseClick(w.Ctrl("chkTri"), Qt::LeftButton);
        QCOMPARE(Etat(w.f().Noeuds()), avant);
    }
}

// The box reacts to a click anywhere in it, as the narrow box of the old
// toolkit does: a click on the far end of its caption's last line, outside
// what the style takes for a click on a check box (the square and the
// caption on one line), ticks it and builds the view with its second sort.
void TestVuesFenetre::caseCliqueePartout()
{
    Dossier d;
    const QString chemin = Petite(d);
    Fenetre w;
    w.Charger(chemin);
    Choisir(w.Ctrl<QComboBox>("Visu"), 1);
    auto *c = w.Ctrl<QCheckBox>("chkTri");
    QVERIFY(c->isVisible());
    QVERIFY(!c->isChecked());
    QStyleOptionButton o;
    o.initFrom(c);
    o.text = c->text();
    o.state |= QStyle::State_Off;
    const QRect clic = c->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &o, c);
    // The caption where the box draws it, wrapped beside the square.
    const QRect contenu = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
    const QFontMetrics fm = c->fontMetrics();
    const QRect legende = fm.boundingRect(
        contenu, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
        c->text());
    QVERIFY2(legende.height() >= 2 * fm.height(), "the caption is not wrapped");
    QPoint loin(-1, -1);
    for (int y = legende.bottom(); y > legende.bottom() - fm.height() && loin.x() < 0; --y)
        for (int x = legende.right(); x > legende.center().x(); --x)
            if (c->rect().contains(QPoint(x, y)) && !clic.contains(QPoint(x, y))) {
                loin = QPoint(x, y);
                break;
            }
    QVERIFY2(loin.x() >= 0, "the whole caption lies in the style's own rectangle");

    QTest::mouseClick(c, Qt::LeftButton, {}, loin);
    QVERIFY(c->isChecked());
    Collection lue;
    ChargerFichier(lue, chemin, SansProgression());
    Arbre attendu;
    TrierArbre(attendu, lue, 1, true, SansProgression());
    QCOMPARE(Modele(w), Dump(attendu));
    QTest::mouseClick(c, Qt::LeftButton, {}, loin);
    QVERIFY(!c->isChecked());
}

void TestVuesFenetre::modeleVerifie()
{
    Dossier d;
    Fenetre w;
    QAbstractItemModelTester testeur(w.Arbre()->model(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest);
    w.Charger(Petite(d));
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    w.Cliquer(S(u"albaroc2"));
    QTest::mouseClick(w.Ctrl("Collapse"), Qt::LeftButton);
    for (int v : {1, 2, 3, 0})
        Choisir(w.Ctrl<QComboBox>("Visu"), v);
    QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    QTest::keyClick(w.Arbre(), Qt::Key_F5);
    w.Charger(d.Ecrire(S(u"vide.wzk"), Fichier(1, Variant(), {}, {})));
}

void TestVuesFenetre::deroulerContracter()
{
    Dossier d;
    Fenetre w;
    w.Charger(d.Collection(S(u"a.wzk"), {u"Albaroc", u"1001 Grelots", u"École"},
                           {{.cle = u"albaroc", .titre = 1},
                            {.cle = u"grelots", .titre = 2},
                            {.cle = u"ecole", .titre = 3},
                            {.cle = u"zou", .lettre = 25}}));
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    QCOMPARE(w.Statut(), S(u"Terminée"));
    // Letters A to Z open with every title; other first characters keep
    // their state.
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [A-Z]"), S(u"1|1"), S(u"1|A"), S(u"2|Albaroc"),
                                      S(u"3|Albaroc"), S(u"1|É"), S(u"1|Z"), S(u"2|Zou")}));
    const Arbre &a = w.f().Noeuds();
    QCOMPARE(a[a.Trouver(S(u"A"))].Image, Icone::TiroirOuvert);
    QCOMPARE(a[a.Trouver(S(u"Titre_Albaroc"))].Image, Icone::TiroirOuvert);
    QCOMPARE(a[a.Trouver(S(u"Racine"))].Image, Icone::Tiroir);
    // The title under "1" was opened too, behind its closed letter.
    QVERIFY(a[a.Trouver(S(u"Titre_1001 Grelots"))].Expanded);
    QVERIFY(w.Arbre()->isExpanded(w.Index(S(u"Titre_1001 Grelots"))));

    QTest::mouseClick(w.Ctrl("Collapse"), Qt::LeftButton);
    QCOMPARE(w.Statut(), S(u"Terminée"));
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [A-Z]")}));
    w.Arbre()->expand(w.Index(S(u"Racine")));
    QCOMPARE(w.Lignes(),
             QStringList({S(u"0|WZKR [A-Z]"), S(u"1|1"), S(u"1|A"), S(u"1|É"), S(u"1|Z")}));
    QCOMPARE(a[a.Trouver(S(u"A"))].Image, Icone::Tiroir);
    QVERIFY(!a[a.Trouver(S(u"Titre_1001 Grelots"))].Expanded);
    QTRY_COMPARE_WITH_TIMEOUT(w.Statut(), QString(), 10000);
}

void TestVuesFenetre::deroulerContracterAutresVues()
{
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    Choisir(w.Ctrl<QComboBox>("Visu"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(w.Statut(), QString(), 10000);
    // Disabled buttons, and the commands themselves change nothing.
    QVERIFY(!w.Ctrl("Expand")->isEnabled());
    QMetaObject::invokeMethod(w.Ctrl<QPushButton>("Expand"), "clicked");
    QCOMPARE(w.Statut(), QString());
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [Genre]")}));

    // The news view with the alphabetical view chosen: only the root moves.
    Choisir(w.Ctrl<QComboBox>("Visu"), 0);
    QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    QVERIFY(w.Ctrl("Expand")->isEnabled());
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    QCOMPARE(w.Lignes(),
             QStringList({S(u"0|WZKR [Infos]"), S(u"1|Nouveautés"), S(u"1|Corrections")}));
    const Arbre &a = w.f().Noeuds();
    QCOMPARE(a[a.Trouver(S(u"New"))].Image, Icone::Tiroir);
    QTest::mouseClick(w.Ctrl("Collapse"), Qt::LeftButton);
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [Infos]")}));
}

void TestVuesFenetre::tiroirsALaMain()
{
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    QTreeView *v = w.Arbre();
    const Arbre &a = w.f().Noeuds();
    // The user opens nodes with the keyboard: the store follows, and the
    // drawers of letters and titles turn.
    w.Cliquer(S(u"Racine"));
    QTest::keyClick(v, Qt::Key_Right);
    QVERIFY(a[a.Trouver(S(u"Racine"))].Expanded);
    QCOMPARE(a[a.Trouver(S(u"Racine"))].Image, Icone::Tiroir);
    w.Cliquer(S(u"A"));
    QTest::keyClick(v, Qt::Key_Right);
    QCOMPARE(a[a.Trouver(S(u"A"))].Image, Icone::TiroirOuvert);
    w.Cliquer(S(u"Titre_Albaroc"));
    QTest::keyClick(v, Qt::Key_Right);
    QCOMPARE(a[a.Trouver(S(u"Titre_Albaroc"))].Image, Icone::TiroirOuvert);
    QVERIFY(w.Lignes().contains(S(u"3|Albaroc2")));
    QTest::keyClick(v, Qt::Key_Left);
    QCOMPARE(a[a.Trouver(S(u"Titre_Albaroc"))].Image, Icone::Tiroir);
    QVERIFY(!a[a.Trouver(S(u"Titre_Albaroc"))].Expanded);

    // The view shows the icon of the store, the selected one on a selected
    // group; the selection is the store's.
    const int titre = a.Trouver(S(u"Titre_Albaroc"));
    QVERIFY(a[titre].Selected);
    QCOMPARE(a.SelectedItem(), titre);
    const QIcon vue = w.Index(S(u"Titre_Albaroc")).data(Qt::DecorationRole).value<QIcon>();
    QCOMPARE(vue.pixmap(16).toImage(), IconeArbre(Icone::TiroirOuvert).pixmap(16).toImage());
    w.Cliquer(S(u"Racine"));
    QCOMPARE(
        w.Index(S(u"Titre_Albaroc")).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage(),
        IconeArbre(Icone::Tiroir).pixmap(16).toImage());
    QCOMPARE(w.Index(S(u"albaroc")).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage(),
             IconeArbre(Icone::Texte).pixmap(16).toImage());
}

void TestVuesFenetre::f5_data()
{
    QTest::addColumn<int>("vue");
    QTest::addColumn<bool>("infos");
    QTest::addColumn<QString>("choisi");
    QTest::addColumn<bool>("montre");
    QTest::newRow("entrée") << 0 << false << S(u"albaroc2") << true;
    QTest::newRow("sans choix") << 0 << false << QString() << false;
    QTest::newRow("groupe des infos") << 0 << true << S(u"New") << false;
    QTest::newRow("bonus absent de la vue") << 2 << true << S(u"zinzin") << false;
    QTest::newRow("entrée des infos") << 1 << true << S(u"cabriole") << true;
}

void TestVuesFenetre::f5()
{
    QFETCH(int, vue);
    QFETCH(bool, infos);
    QFETCH(QString, choisi);
    QFETCH(bool, montre);
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    Choisir(w.Ctrl<QComboBox>("Visu"), vue);
    if (infos) {
        QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
        w.Arbre()->expandAll();
    } else if (!choisi.isEmpty()) {
        QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    }
    if (!choisi.isEmpty())
        w.Cliquer(choisi);
    QTest::keyClick(w.Arbre(), Qt::Key_F5, Qt::ShiftModifier);

    // Rebuilt: the view chosen, from the start.
    const Arbre &a = w.f().Noeuds();
    QCOMPARE(w.Arbre()->model()->index(0, 0).data().toString(),
             S(std::array{u"WZKR [A-Z]", u"WZKR [Genre]", u"WZKR [Annee]", u"WZKR [Chaine]"}[vue]));
    QCOMPARE(a.SelectedItem(), -1);
    const int n = a.Trouver(choisi);
    if (montre) {
        // Its ancestors opened, scrolled into view, not selected again.
        QVERIFY(n >= 0);
        for (int p = a[n].Parent; p >= 0; p = a[p].Parent)
            QVERIFY(w.Arbre()->isExpanded(w.Index(a[p].Key)));
        QVERIFY(w.Arbre()->viewport()->rect().intersects(w.Arbre()->visualRect(w.Index(choisi))));
    } else {
        QCOMPARE(w.Lignes().size(), 1);
    }
}

// A rebuild while a sheet is shown: the tree is rebuilt behind it, the sheet
// stays in front and keeps the keyboard, so that Escape still closes it.
void TestVuesFenetre::reconstructionDerriereLaFiche()
{
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    w.DoubleCliquer(S(u"albaroc2"));
    auto *fiche = w.Ctrl<QPlainTextEdit>("TextGenerique");
    QVERIFY(fiche->isVisible());
    Choisir(w.Ctrl<QComboBox>("Visu"), 2);
    QCOMPARE(w.Arbre()->model()->index(0, 0).data().toString(), S(u"WZKR [Annee]"));
    QVERIFY(fiche->isVisible());
    QVERIFY(w.Arbre()->isVisible()); // behind the sheet
    QCOMPARE(QApplication::focusWidget(), fiche);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!fiche->isVisible());
    QCOMPARE(QApplication::focusWidget(), w.Arbre());
}

QTEST_MAIN(TestVuesFenetre)
#include "tst_vues_fenetre.moc"
