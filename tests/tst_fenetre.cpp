// The window at start: its title, controls, places, fonts, colours, focus
// order, stacking and accessible names; the status line and its timer; the
// progress bar's range. The real frmMain, driven through its widgets.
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

namespace {

// Gives the name a screen reader would announce. A widget with no accessible interface yields an
// empty string, so the caller's comparison fails with both values shown instead of dereferencing
// null.
QString Nom(QWidget *w)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

} // namespace

// Apart from the progress bar test, each test builds its own Fenetre, so text, focus or timer
// state does not carry over from one to the next. The style and font substitutions set in
// initTestCase() apply to the whole application and do persist. The two `_data` slots feed the
// slot of the same name, which runs once per row with a new window each time.
class TestFenetre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void demarrage();
    void disposition_data();
    void disposition();
    void polices_data();
    void polices();
    void ordreDuFocus();
    void superposition();
    void accessibilite();
    void bienvenueEffaceeApres2s();
    void statutEtMinuterie();
    void progressionDeroulerVide();
};

void TestFenetre::initTestCase()
{
    // Qt Test runs this slot before the others, so the style and the substitutions are in place
    // before a window is built. polices() later reads the substitution table through
    // QFont::substitutes.
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

void TestFenetre::demarrage()
{
    Fenetre w;
    FrmMain &f = w.f();
    QCOMPARE(f.windowTitle(), S(u"Version 0.0 (Build 2)"));
    QCOMPARE(w.Statut(), S(u"Bienvenue dans Tirlou !"));
    // The control's name is passed as the failure message, since the loop would otherwise not tell
    // which control broke the rule.
    for (const char *nom : {"Visu", "Expand", "Collapse", "Report", "Recherche", "txtRecherche"})
        QVERIFY2(!w.Ctrl(nom)->isEnabled(), nom);
    for (const char *nom : {"Load", "TreeGeneriques"})
        QVERIFY2(w.Ctrl(nom)->isEnabled(), nom);
    // isVisible() is also false for a child of a hidden window, so this says something about the
    // controls themselves only while the window is on screen.
    for (const char *nom : {"chkTri", "ListGeneriques", "TextGenerique", "ProgressBar"})
        QVERIFY2(!w.Ctrl(nom)->isVisible(), nom);
    QVERIFY(!w.Ctrl<QCheckBox>("chkTri")->isChecked());
    QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : ---"));
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : ---"));
    QCOMPARE(w.Ctrl<QLabel>("lblSomme")->text(), S(u"---"));
    QCOMPARE(w.Ctrl<QLabel>("lblCount")->text(), S(u"Résultat :"));
    QCOMPARE(w.Ctrl<QLabel>("Fun")->text(), S(u"Tirlou PR2"));
    const QString notice = w.Ctrl<QLabel>("lblCopyright")->text();
    // Only the end of the notice is compared, with the year taken from the clock, so the test does
    // not need changing each January.
    QVERIFY2(notice.endsWith(S(u"1995-") + QString::number(QDate::currentDate().year())),
             qPrintable(notice));
    QCOMPARE(w.Ctrl<QLineEdit>("txtRecherche")->text(), QString());

    auto *visu = w.Ctrl<QComboBox>("Visu");
    auto *recherche = w.Ctrl<QComboBox>("Recherche");
    // Index -1 is a combo box with no choice made: both lists are already filled, as checked
    // below, yet neither shows an entry.
    QCOMPARE(visu->currentIndex(), -1);
    QCOMPARE(recherche->currentIndex(), -1);
    // The entries are gathered into lists so that one comparison covers their number, order and
    // spelling.
    QStringList vues, champs;
    for (int i = 0; i < visu->count(); ++i)
        vues << visu->itemText(i);
    for (int i = 0; i < recherche->count(); ++i)
        champs << recherche->itemText(i);
    QCOMPARE(vues, QStringList({S(u"Alphabétique"), S(u"Genre"), S(u"Année"), S(u"Chaîne")}));
    QCOMPARE(champs, QStringList({S(u"Fichier"), S(u"Titre"), S(u"Paroles"), S(u"Interprète"),
                                  S(u"Auteur"), S(u"Compositeur"), S(u"Editeur")}));

    // focusWidget() is null while no window of the application is active, so this needs the window
    // shown and activated, not merely built.
    QCOMPARE(QApplication::focusWidget(), w.Arbre());
    QCOMPARE(w.Arbre()->model()->rowCount(), 0);
    QCOMPARE(w.Arbre()->toolTip(), S(u"Drag'n'droppez-moi un fichier WZK !"));

    // Fixed size, a minimise button and no maximise button.
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    // This size agrees with the twips table in disposition_data(): the status bar is 8145 wide and
    // ends at 7230 + 240 = 7470, and divided by 15 these give 543 and 498.
    QCOMPARE(f.centralWidget()->size(), QSize(543, 498));
    // The menu bar adds to the height above the central widget. Its own height depends on style
    // and font, so it is read from the widget.
    QCOMPARE(f.size(), QSize(543, 498 + f.menuBar()->height()));

    // The menus, their mnemonics and the shortcut.
    auto *menuFichier = f.findChild<QMenu *>(S(u"menuFichier"));
    QVERIFY(menuFichier);
    QCOMPARE(menuFichier->title(), S(u"&Fichier"));
    QStringList items;
    // Each entry becomes "text|object name", with "-" as the text of a separator. One list
    // comparison then checks order, captions and the names that findChild() relies on.
    for (QAction *a : menuFichier->actions())
        items << (a->isSeparator() ? S(u"-") : a->text()) + u'|' + a->objectName();
    QCOMPARE(items, QStringList({S(u"&Ouvrir|menuFichierCharger"), S(u"-|menuSep1"),
                                 S(u"&Quitter|menuFichierQuitter")}));
    QCOMPARE(f.findChild<QAction *>(S(u"menuFichierCharger"))->shortcut(),
             QKeySequence(S(u"Ctrl+O")));
    auto *aide = f.findChild<QAction *>(S(u"menuAide"));
    QCOMPARE(aide->text(), S(u"&Aide"));
    // Help is an action placed directly on the menu bar: with no submenu, a click triggers it at
    // once.
    QVERIFY(!aide->menu());
    QVERIFY(f.menuBar()->actions().contains(aide));

    // The timer runs from start-up with its first interval.
    auto *timer = f.findChild<QTimer *>(S(u"Timer"));
    QVERIFY(timer && timer->isActive());
    // The welcome text gets 2000 ms. RefreshStatus() sets 2500, as statutEtMinuterie() checks, so
    // the two intervals must not be merged.
    QCOMPARE(timer->interval(), 2000);
}

void TestFenetre::disposition_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("bulle");
    // A null `texte` becomes a null QString, which tells disposition() to skip the text check. The
    // tool tip has no such escape: it is compared for every row, so a control without one must
    // have an empty tip.
    const auto l = [](const char *nom, QRect r, const char16_t *texte, const char16_t *bulle) {
        QTest::newRow(nom) << QString::fromLatin1(nom) << r << (texte ? S(texte) : QString())
                           << S(bulle);
    };
    l("Tirlou", {180, 315, 1365, 1245}, u"", u"Envoyez-moi un petit coucou !");
    l("Visu", {180, 1680, 1335, 330}, u"", u"Type de tri");
    l("Load", {180, 2040, 1350, 315}, u"&Charger...", u"");
    l("Expand", {180, 2340, 1350, 315}, u"&Dérouler", u"");
    l("Collapse", {180, 2640, 1350, 315}, u"&Contracter", u"");
    l("Report", {180, 2940, 1350, 315}, u"&Informations", u"");
    l("chkTri", {240, 3480, 1275, 375}, u"Second tri alphabétique", u"");
    l("Recherche", {180, 4140, 1350, 330}, u"", u"Choisissez un type de tri");
    l("txtRecherche", {180, 4500, 1350, 315}, u"", u"Entrez l'expression a rechercher ici");
    l("lblCount", {180, 4920, 975, 255}, u"Résultat :", u"");
    l("lblSomme", {1170, 4920, 375, 255}, u"---", u"");
    l("Fun", {60, 6120, 1695, 375}, u"Tirlou PR2", u"");
    l("Vertical", {60, 1380, 1890, 4230}, u"", u"");
    l("Horizontal", {60, 60, 8010, 1320}, u"", u"");
    l("BandeauVORP", {1710, 300, 6000, 480}, u"", u"Cliquez sur le titre pour acceder au site WEB");
    l("lblVersion", {1860, 900, 2415, 255}, u"Version : ---", u"");
    l("lblTotal", {4440, 900, 1215, 255}, u"Total : ---", u"");
    // The text holds the current year, so it is left out here; demarrage() checks how it ends.
    l("lblCopyright", {5640, 900, 1995, 255}, nullptr, u"");
    // The tree, the list and the text view share one rectangle. Which one the user sees depends on
    // visibility and on the stacking order tested in superposition().
    l("TreeGeneriques", {1920, 1380, 6135, 5730}, u"", u"Drag'n'droppez-moi un fichier WZK !");
    l("ListGeneriques", {1920, 1380, 6135, 5730}, u"", u"");
    l("TextGenerique", {1920, 1380, 6135, 5730}, u"", u"");
    l("StatusBar", {0, 7230, 8145, 240}, u"", u"");
    // QProgressBar has a `text` property computed from its value, hence the null text. In pixels
    // the bar is 1896 / 15 = 126 wide, the 0.4 being dropped, and 180 / 15 = 12 high.
    l("ProgressBar", {30, 7275, 1896, 180}, nullptr, u"");
}

void TestFenetre::disposition()
{
    QFETCH(QString, nom);
    QFETCH(QRect, twips);
    QFETCH(QString, texte);
    QFETCH(QString, bulle);
    Fenetre w;
    QWidget *c = w.Ctrl(nom.toLatin1().constData());
    QVERIFY(c);
    // geometry() is relative to the parent, so the table's coordinates hold only for direct
    // children of the central widget, whose origin lies below the menu bar.
    QCOMPARE(c->parentWidget(), w.f().centralWidget());
    // 15 twips to a pixel; a fraction of a pixel is dropped.
    QCOMPARE(c->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    QCOMPARE(c->toolTip(), bulle);
    if (!texte.isNull()) {
        // Reading the text as a property serves labels, buttons and line edits alike. A class
        // without that property, such as a combo box or a tree, gives an invalid QVariant and is
        // compared as empty.
        const QVariant t = c->property("text");
        QCOMPARE(t.isValid() ? t.toString() : QString(), texte);
    }
}

void TestFenetre::polices_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("famille");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("gras");
    QTest::addColumn<bool>("italique");
    QTest::addColumn<QColor>("fond");
    QTest::addColumn<QColor>("texte");
    // Missing values switch checks off: a null family skips all four font checks, and a
    // default-constructed QColor is invalid and skips its colour. Black is a valid colour, so
    // `noir` is still checked.
    const auto l = [](const char *nom, const char *famille, qreal points, bool gras, bool italique,
                      QColor fond = {}, QColor texte = {}) {
        QTest::newRow(nom) << QString::fromLatin1(nom) << QString::fromLatin1(famille) << points
                           << gras << italique << fond << texte;
    };
    const QColor bleu(0x00, 0x00, 0xFF), noir(0, 0, 0), blanc(0xFF, 0xFF, 0xFF);
    l("Visu", "Arial", 8.25, false, false, noir, blanc);
    l("Load", "Arial", 8.25, false, false);
    l("Expand", "Arial", 8.25, false, false);
    l("Collapse", "Arial", 8.25, false, false);
    l("Report", "Arial", 8.25, false, false);
    l("Recherche", "Arial", 8.25, false, false, noir, blanc);
    l("lblCount", "MS Sans Serif", 8.25, true, false, bleu, blanc);
    l("lblSomme", "MS Sans Serif", 8.25, true, false, bleu, blanc);
    l("Fun", "Comic Sans MS", 14.25, true, true, QColor(0x32, 0x96, 0xFF),
      QColor(0xFF, 0xFF, 0x00));
    l("lblVersion", "Arial", 9.75, true, false, {}, blanc);
    l("lblTotal", "Arial", 9.75, true, false, {}, blanc);
    l("lblCopyright", "Arial", 9.75, true, false, {}, blanc);
    l("TreeGeneriques", "Arial", 9, true, false);
    l("ListGeneriques", "Tahoma", 9, true, false);
    l("TextGenerique", "Times New Roman", 9.75, false, false);
    // Only colours are tested for this row and the next. With a null family, the size and the two
    // flags are placeholders that polices() does not read.
    l("chkTri", nullptr, 0, false, false, bleu, blanc);
    l("txtRecherche", nullptr, 0, false, false, QColor(0xE0, 0xE0, 0xE0));
}

void TestFenetre::polices()
{
    QFETCH(QString, nom);
    QFETCH(QString, famille);
    QFETCH(qreal, points);
    QFETCH(bool, gras);
    QFETCH(bool, italique);
    QFETCH(QColor, fond);
    QFETCH(QColor, texte);
    Fenetre w;
    QWidget *c = w.Ctrl(nom.toLatin1().constData());
    if (!famille.isNull()) {
        QCOMPARE(c->font().family(), famille);
        QCOMPARE(c->font().pointSizeF(), points);
        QCOMPARE(c->font().bold(), gras);
        QCOMPARE(c->font().italic(), italique);
        // The family drawn is the one asked for, or the first replacement the
        // window names for it, or, for the two families fontconfig replaces by
        // their metric twins, that twin: never a fallback of the font engine.
        const QHash<QString, QString> jumelles{{S(u"Arial"), S(u"Liberation Sans")},
                                               {S(u"Times New Roman"), S(u"Liberation Serif")}};
        // (Qt keeps the replacements' names in lower case.)
        const QString attendue = QFont::substitutes(famille).value(
            0, jumelles.value(famille, famille));
        // font() holds what was requested, while QFontInfo reports the family really found. For
        // Arial with no substitute registered, `jumelles` supplies Liberation Sans; a family in
        // neither table must be found under its own name.
        QCOMPARE(QFontInfo(c->font()).family().toLower(), attendue.toLower());
    }
    const QPalette p = c->palette();
    // A line edit paints its field with the Base role, whereas the other controls are read through
    // their own background role.
    const bool saisie = qobject_cast<QLineEdit *>(c) != nullptr;
    if (fond.isValid())
        QCOMPARE(p.color(saisie ? QPalette::Base : c->backgroundRole()), fond);
    if (texte.isValid())
        QCOMPARE(p.color(QPalette::Active, c->foregroundRole()), texte);
}

void TestFenetre::ordreDuFocus()
{
    // Declared before the window so that it is destroyed after it, because the window loads a file
    // made from it.
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    // Every control shown and enabled, in the order of the column Focus.
    w.Ctrl("chkTri")->show();
    w.Ctrl("ListGeneriques")->show();
    w.Ctrl("TextGenerique")->show();
    const QStringList attendu = {S(u"TreeGeneriques"), S(u"Visu"),         S(u"Load"),
                                 S(u"Expand"),         S(u"Collapse"),     S(u"Report"),
                                 S(u"chkTri"),         S(u"Recherche"),    S(u"txtRecherche"),
                                 S(u"ListGeneriques"), S(u"TextGenerique")};
    QStringList vu;
    QWidget *x = w.Arbre();
    // The focus chain is a ring that also links inner widgets such as viewports. Each turn records
    // the current control, then moves on to the next one that qualifies. The tree itself
    // qualifies, so the inner loop cannot run for ever.
    for (int i = 0; i < attendu.size(); ++i) {
        vu << x->objectName();
        do
            x = x->nextInFocusChain();
        // isVisibleTo() asks whether the control would show along with the window, which is why
        // the three controls hidden at start had to be shown first. The parent test drops the
        // inner parts of composite controls.
        while (x->focusPolicy() == Qt::NoFocus || !x->isVisibleTo(&w.f())
               || x->objectName().isEmpty() || x->parentWidget() != w.f().centralWidget());
    }
    QCOMPARE(vu, attendu);
    for (const char *nom :
         {"Tirlou", "BandeauVORP", "Horizontal", "Vertical", "lblVersion", "lblCount", "Fun"})
        QVERIFY2(w.Ctrl(nom)->focusPolicy() == Qt::NoFocus, nom);
}

void TestFenetre::superposition()
{
    Fenetre w;
    const QObjectList enfants = w.f().centralWidget()->children();
    // Qt keeps sibling widgets in stacking order in children(), so a position in that list is a
    // depth. A widget that is not a direct child would give -1; disposition() checks the parent of
    // the controls named here.
    const auto rang = [&](const char *nom) { return enfants.indexOf(w.Ctrl(nom)); };
    // Later children are drawn in front of earlier ones.
    QVERIFY(rang("TextGenerique") > rang("ListGeneriques"));
    QVERIFY(rang("ListGeneriques") > rang("TreeGeneriques"));
    QVERIFY(rang("ProgressBar") > rang("StatusBar"));
    for (const char *nom : {"Tirlou", "BandeauVORP", "lblVersion", "lblTotal", "lblCopyright"})
        QVERIFY2(rang(nom) > rang("Horizontal"), nom);
    for (const char *nom : {"lblCount", "lblSomme", "Tirlou"})
        QVERIFY2(rang(nom) > rang("Vertical"), nom);
    // These controls overlap the frames and labels. The tree, for example, starts at pixel 1920 /
    // 15 = 128, while Vertical covers 4 to 129, so two columns of pixels are shared and the tree
    // must be in front.
    for (const char *devant : {"TreeGeneriques", "Visu", "Load", "chkTri", "txtRecherche"})
        for (const char *derriere :
             {"Tirlou", "lblCount", "lblSomme", "Fun", "Vertical", "lblCopyright"})
            QVERIFY2(rang(devant) > rang(derriere), devant);
}

void TestFenetre::accessibilite()
{
    Dossier d;
    Fenetre w;
    const QList<std::pair<const char *, const char16_t *>> noms = {
        {"Visu", u"Type de tri"},
        {"Recherche", u"Champ de recherche"},
        {"txtRecherche", u"Texte à rechercher"},
        {"TreeGeneriques", u"Génériques"},
        {"ListGeneriques", u"Résultats de la recherche"},
        {"TextGenerique", u"Fiche du générique"},
        {"Tirlou", u"Écrire à l'auteur"},
        {"BandeauVORP", u"Site web de la collection"},
        {"ProgressBar", u"Progression"},
        {"StatusBar", u"Status du programme"},
        // Named by their texts.
        {"Load", u"Charger..."},
        {"chkTri", u"Second tri alphabétique"},
        {"lblTotal", u"Total : ---"},
    };
    // The names are compared as spoken: the caption "&Charger..." is announced without its
    // mnemonic mark.
    for (const auto &[nom, attendu] : noms)
        QCOMPARE(Nom(w.Ctrl(nom)), S(attendu));
    // The clickable pictures are buttons to assistive tools.
    QCOMPARE(QAccessible::queryAccessibleInterface(w.Ctrl("Tirlou"))->role(), QAccessible::Button);

    // The status panel is read as its message, and described by its tool tip.
    auto *status = w.Ctrl<QLabel>("Status");
    QCOMPARE(Nom(status), S(u"Bienvenue dans Tirlou !"));
    QCOMPARE(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Description),
             S(u"Status du programme."));
    // Loading changes the total and the status text, and the accessible names must follow.
    // `status` is the pointer obtained before the load, so the panel has to be updated in place,
    // not replaced.
    w.Charger(Petite(d));
    QCOMPARE(Nom(w.Ctrl("lblTotal")), S(u"Total : 6"));
    QCOMPARE(Nom(status), S(u"Tri alphabétique terminé."));

    // The tree's rows are read by their texts.
    QAccessibleInterface *arbre = QAccessible::queryAccessibleInterface(w.Arbre());
    QVERIFY(arbre->childCount() >= 1);
    QStringList textes;
    for (int i = 0; i < arbre->childCount(); ++i)
        textes << arbre->child(i)->text(QAccessible::Name);
    QVERIFY2(textes.contains(S(u"WZKR [A-Z]")), qPrintable(textes.join(u',')));
}

void TestFenetre::bienvenueEffaceeApres2s()
{
    Fenetre w;
    QCOMPARE(w.Statut(), S(u"Bienvenue dans Tirlou !"));
    // The macro keeps the event loop running while it polls, which lets the timer fire. Ten
    // seconds is a ceiling for slow machines; the wait ends as soon as the text is empty.
    QTRY_COMPARE_WITH_TIMEOUT(w.Statut(), QString(), 10000);
    // The tick must stop the timer as well as clear the text, otherwise it would go on firing
    // every two seconds.
    QVERIFY(!w.f().findChild<QTimer *>(S(u"Timer"))->isActive());
}

void TestFenetre::statutEtMinuterie()
{
    Fenetre w;
    auto *timer = w.f().findChild<QTimer *>(S(u"Timer"));
    w.f().RefreshStatus(S(u"premier"));
    QCOMPARE(w.Statut(), S(u"premier"));
    QCOMPARE(timer->interval(), 2500);
    QVERIFY(timer->isActive());
    // Without a date the labels stay.
    QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : ---"));

    // A second call once the countdown has run a while: its text lasts the
    // timer's whole 2.5 s from it, not what was left of the first call's.
    // Waited on the timer and the text, not on the clock, so that a slow
    // machine only makes it later.
    QTRY_VERIFY(timer->remainingTime() < 2300);
    const int restant = timer->remainingTime();
    w.f().RefreshStatus(S(u"second"));
    // Had the second call left the countdown running, the time left could only be equal or
    // smaller. With 2290 ms left, a restart brings it back near 2500.
    QVERIFY2(timer->remainingTime() > restant, qPrintable(QString::number(restant)));
    QCOMPARE(timer->interval(), 2500);
    QVERIFY(timer->isActive());
    // The text stays until the timer's tick, which empties it.
    QSignalSpy tic(timer, &QTimer::timeout);
    QCOMPARE(w.Statut(), S(u"second"));
    QTRY_COMPARE_WITH_TIMEOUT(w.Statut(), QString(), 10000);
    // One tick alone has emptied the text, so the first call has left no second countdown behind.
    QCOMPARE(tic.count(), 1);
    QVERIFY(!timer->isActive());

    // The empty text empties the panel at once and still restarts the countdown.
    w.f().RefreshStatus(S(u"x"));
    w.f().RefreshStatus(QString());
    QCOMPARE(w.Statut(), QString());
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 2500);
}

void TestFenetre::progressionDeroulerVide()
{
    // A range of 0..0 (one entry's view build) or values outside it never
    // disturb the caller; the bar stays within its own range.
    QProgressBar barre;
    // The size the bar has in the window, worked out in disposition_data(). The width matters,
    // since it bounds the number of changes counted at the end.
    barre.resize(126, 12);
    BarreProgression p(&barre);
    p.Visible(true);
    p.Maximum(0);
    p.Valeur(0);
    p.Valeur(5);
    // The wrapper returns the value it was given even above its maximum of 0; the clamping
    // concerns only what the widget receives.
    QCOMPARE(p.LireValeur(), 5);
    QVERIFY(barre.value() >= barre.minimum() && barre.value() <= barre.maximum());
    p.Maximum(-1);
    p.Valeur(-3);
    QVERIFY(barre.value() >= barre.minimum() && barre.value() <= barre.maximum());
    p.Maximum(10);
    p.Valeur(11);
    // One step past the end is shown as a full bar.
    QCOMPARE(barre.value(), 10);

    // Only changes of the filled width reach the bar: 32,768 steps over
    // 126 pixels make at most 127 changes.
    int changements = 0;
    // Connected only now, so the changes made by the range checks above are not counted.
    QObject::connect(&barre, &QProgressBar::valueChanged, &barre, [&] { ++changements; });
    p.Maximum(32768);
    for (int i = 0; i <= 32768; ++i)
        p.Valeur(i);
    // Widths from 0 to 126 pixels make 127 states, so about 260 steps share each pixel. Passing
    // every step on would give over 32,000 changes.
    QVERIFY2(changements <= 127, qPrintable(QString::number(changements)));
    // Holding back small steps must not lose the last one: the bar has to end exactly at its
    // maximum.
    QCOMPARE(barre.value(), 32768);
}

// Creates the QApplication that the widgets need, then runs the slots in the order they are
// declared. The .moc is included below because the Q_OBJECT class is defined in this source and
// not in a header.
QTEST_MAIN(TestFenetre)
#include "tst_fenetre.moc"
