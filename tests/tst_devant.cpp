// What is in front of the work area, step by step: the sheet over the result
// list over the tree, whatever is rebuilt or changed behind them, the rule
// checked whole by the fixture's Devant after every step of walks through
// the panels of the real frmMain.
#include <initializer_list>
#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

#include "tests/fixture/fenetre.h"
#include "tests/fixture/modele.h"
#include "tests/fixture/textes.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::essai;

namespace {

// Looked up by name at each call. The "clic" step needs the viewport inside it, which is what
// receives mouse events in a scrolling widget.
QPlainTextEdit *Texte(Fenetre &w) { return w.Ctrl<QPlainTextEdit>("TextGenerique"); }

} // namespace

class TestDevant : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void devantAChaquePas_data();
    void devantAChaquePas();
};

void TestDevant::initTestCase()
{
    // Some steps click at fixed pixel positions, so style and fonts are settled here, before a
    // window is made, instead of being left to the desktop.
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

// Walks through the panels, each step "action|what is in front after it".
void TestDevant::devantAChaquePas_data()
{
    QTest::addColumn<QStringList>("pas");
    const QString liste = S(u"ListGeneriques"), fiche = S(u"TextGenerique"),
                  arbre = S(u"TreeGeneriques");
    // Joins action and panel with a bar, so neither may contain one: devantAChaquePas cuts at the
    // first. The actions hold accents, hence fromUtf8.
    const auto pas = [](const char *nom,
                        std::initializer_list<std::pair<const char *, QString>> l) {
        QStringList p;
        for (const auto &[action, devant] : l)
            p << QString::fromUtf8(action) + u'|' + devant;
        QTest::newRow(nom) << p;
    };
    pas("de la liste, Échap",
        {{"lister", liste}, {"ligne", fiche}, {"échap", liste}, {"échap", arbre}});
    pas("de la liste, clic",
        {{"lister", liste}, {"ligne", fiche}, {"clic", liste}, {"droit", arbre}});
    // Enter goes to whatever has the keyboard, so the second "entrée" opens the sheet again only
    // if Escape gave the keyboard back to a widget that acts on it.
    pas("de la liste, Entrée", {{"lister", liste},
                                {"tab", liste},
                                {"entrée", fiche},
                                {"échap", liste},
                                {"entrée", fiche},
                                {"clic", liste},
                                {"échap", arbre}});
    pas("vue changée derrière",
        {{"lister", liste}, {"ligne", fiche}, {"vue", fiche}, {"échap", liste}, {"droit", arbre}});
    pas("infos derrière",
        {{"lister", liste}, {"ligne", fiche}, {"infos", fiche}, {"clic", liste}, {"échap", arbre}});
    // Typing in the search box drops the list as a stage on the way back: one Escape leads from
    // the sheet straight to the tree.
    pas("texte changé derrière",
        {{"lister", liste}, {"ligne", fiche}, {"taper", fiche}, {"échap", arbre}});
    // Here Escape leaves the sheet where it is, and it takes a click on the text to bring the list
    // forward.
    pas("Fichier derrière", {{"lister", liste},
                             {"ligne", fiche},
                             {"fichier", fiche},
                             {"échap", fiche},
                             {"clic", liste},
                             {"droit", arbre}});
    pas("de l'arbre", {{"dérouler", arbre}, {"double", fiche}, {"vue", fiche}, {"échap", arbre}});
    // A search made under a sheet opened from the tree leaves that sheet in front; its list waits
    // behind and appears on the click.
    pas("liste après la fiche de l'arbre", {{"dérouler", arbre},
                                            {"double", fiche},
                                            {"lister", fiche},
                                            {"clic", liste},
                                            {"ligne", fiche},
                                            {"échap", liste},
                                            {"droit", arbre}});
}

void TestDevant::devantAChaquePas()
{
    QFETCH(QStringList, pas);
    // Declared before the window, so destroyed after it.
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
    auto *liste = w.Ctrl<QListView>("ListGeneriques");
    for (const QString &p : pas) {
        const QString action = p.section(u'|', 0, 0);
        if (action == u"lister") {
            Chercher(w, 1, S(u"ette"));
        } else if (action == u"fichier") {
            // The text kept, so that the list stays.
            Choisir(w.Ctrl<QComboBox>("Recherche"), 0);
            QTest::keyClick(w.Ctrl("txtRecherche"), Qt::Key_Return);
            // The sheet was in front before this step as well, so Devant could not tell whether
            // Enter did anything; the selected node can.
            QCOMPARE(w.f().Noeuds()[w.f().Noeuds().SelectedItem()].Key, S(u"trompette"));
        } else if (action == u"ligne") {
            // The second row, so the search must give at least two results. visualRect answers in
            // viewport coordinates, which is why the events go to the viewport.
            const QPoint ou = liste->visualRect(liste->model()->index(1, 0)).center();
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, ou);
            QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, ou);
        } else if (action == u"tab") {
            QTest::keyClick(w.Ctrl("txtRecherche"), Qt::Key_Tab);
        } else if (action == u"entrée" || action == u"échap") {
            // To whatever has the keyboard, as a key press goes.
            QWidget *clavier = QApplication::focusWidget();
            // Without a focused widget the row fails here instead of sending a key to a null
            // pointer.
            QVERIFY(clavier);
            QTest::keyClick(clavier, action == u"échap" ? Qt::Key_Escape : Qt::Key_Return);
        } else if (action == u"clic") {
            QTest::mouseClick(Texte(w)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        } else if (action == u"droit") {
            QTest::mouseClick(liste->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        } else if (action == u"vue") {
            Choisir(w.Ctrl<QComboBox>("Visu"), 1);
        } else if (action == u"infos") {
            QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
        } else if (action == u"taper") {
            QTest::keyClick(w.Ctrl("txtRecherche"), Qt::Key_S);
        } else if (action == u"dérouler") {
            QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
        } else if (action == u"double") {
            w.DoubleCliquer(S(u"alpha"));
        } else {
            // A misspelt action fails its row rather than passing as a step that did nothing.
            QFAIL(qPrintable(action));
        }
        // The message names the step and the panel found, as one row may hold seven steps.
        QVERIFY2(Devant(w) == p.section(u'|', 1), qPrintable(p + S(u": ") + Devant(w)));
    }
}

QTEST_MAIN(TestDevant)
#include "tst_devant.moc"
