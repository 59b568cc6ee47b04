// The sheet panel and the news view on its button, and what assistive tools
// read of the sheet and the result list: the real frmMain driven through its
// widgets. The search panel is in tst_recherche_fenetre, the menus, links and
// banner in tst_commandes_fenetre.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTest>
#include <QTreeView>

#include "model/collection.h"
#include "model/etiquettes.h"
#include "sheet/fiche.h"
#include "tests/fixture/fenetre.h"
#include "tests/fixture/modele.h"
#include "tests/fixture/textes.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::essai;

namespace {

QPlainTextEdit *Texte(Fenetre &w) { return w.Ctrl<QPlainTextEdit>("TextGenerique"); }

// What the window shows for `cle`'s entry: its sheet from the core, with the
// lines the text box keeps (it holds paragraphs, not their CR LF).
QString FicheDe(Fenetre &w, const QString &cle)
{
    const int i = IndexDeNom(w.f().Donnees(), cle);
    if (i < 0)
        qFatal("no entry %s", qPrintable(cle));
    return FicheTexte(w.f().Donnees(), i).replace(S(u"\r\n"), S(u"\n"));
}

} // namespace

class TestPanneaux : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void ouvrirDepuisLArbre_data();
    void ouvrirDepuisLArbre();
    void fermer_data();
    void fermer();
    void barreDeDefilement();
    void ficheDepuisLaListe();
    void listeSansChoix();
    void entreeDansLaListe();
    void chaqueFicheDuDebut();

    void informationsOrdre();
    void informationsF5EtSecondClic();
    void reconstructionDerriere_data();
    void reconstructionDerriere();

    void accessibilite();
};

void TestPanneaux::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

// From the tree: a double-click, or Enter with or without a modifier, on
// the node keyed `cle` in view `vue` (-1: the news view) opens the sheet
// of `fiche`, or nothing when it is empty.
void TestPanneaux::ouvrirDepuisLArbre_data()
{
    QTest::addColumn<int>("vue");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("geste");
    QTest::addColumn<QString>("fiche");
    const auto l = [](const char *nom, int vue, const QString &cle, const char *geste,
                      const char16_t *fiche) {
        QTest::newRow(nom) << vue << cle << QString::fromLatin1(geste) << S(fiche);
    };
    l("entrée, double-clic", 0, S(u"alpha"), "double", u"alpha");
    l("entrée, Entrée", 0, S(u"alpha"), "Return", u"alpha");
    l("entrée, Entrée du pavé", 0, S(u"trompette"), "Enter", u"trompette");
    l("entrée, Maj+Entrée", 0, S(u"zeta"), "Shift+Return", u"zeta");
    l("entrée de la vue par année", 2, S(u"allumette"), "double", u"allumette");
    l("lettre", 0, S(u"A"), "double", u"");
    l("lettre, Entrée", 0, S(u"Z"), "Return", u"");
    l("titre", 0, S(u"Titre_Galopin"), "double", u"");
    // The lookup is by the node's text: a title whose text is an entry's
    // key opens that entry.
    l("titre qui nomme une entrée", 0, S(u"Titre_Albaroc"), "Return", u"albaroc");
    l("genre", 1, NomsGenres[0], "double", u"");
    l("racine", 0, S(u"Racine"), "double", u"");
    l("racine, Entrée", 3, S(u"Racine"), "Return", u"");
    l("groupe des infos", -1, S(u"New"), "double", u"");
    l("groupe des infos, Entrée", -1, S(u"Correc"), "Return", u"");
    l("entrée des infos", -1, S(u"écurette"), "Return", u"écurette");
    l("entrée des infos, double-clic", -1, S(u"zeta"), "double", u"zeta");
}

void TestPanneaux::ouvrirDepuisLArbre()
{
    QFETCH(int, vue);
    QFETCH(QString, cle);
    QFETCH(QString, geste);
    QFETCH(QString, fiche);
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    if (vue >= 0)
        Choisir(w.Ctrl<QComboBox>("Visu"), vue);
    else
        QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    w.Arbre()->expandAll();
    QVERIFY(w.Index(cle).isValid());
    if (geste == u"double") {
        w.DoubleCliquer(cle);
    } else {
        w.Cliquer(cle);
        const QKeySequence k(geste);
        QTest::keyClick(w.Arbre(), Qt::Key(k[0].key()), k[0].keyboardModifiers());
    }

    QPlainTextEdit *t = Texte(w);
    if (fiche.isEmpty()) {
        QVERIFY(!t->isVisible());
        QVERIFY(t->toPlainText().isEmpty());
        QCOMPARE(Devant(w), S(u"TreeGeneriques"));
        QCOMPARE(QApplication::focusWidget(), w.Arbre());
        return;
    }
    // Shown in front, from its first line, with the focus; the tree hidden.
    QCOMPARE(Devant(w), S(u"TextGenerique"));
    QVERIFY(t->isVisible());
    QVERIFY(!w.Arbre()->isVisible());
    QCOMPARE(t->toPlainText(), FicheDe(w, fiche));
    QCOMPARE(t->verticalScrollBar()->value(), 0);
    QCOMPARE(t->textCursor().position(), 0);
    QCOMPARE(QApplication::focusWidget(), t);

    // Escape brings the tree back with the same node selected.
    QTest::keyClick(t, Qt::Key_Escape);
    QVERIFY(!t->isVisible());
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
    QCOMPARE(QApplication::focusWidget(), w.Arbre());
    const Arbre &a = w.f().Noeuds();
    QCOMPARE(a[a.SelectedItem()].Key, cle);
    QCOMPARE(w.Arbre()->currentIndex(), w.Index(cle));
}

// A key or a press on the open sheet (opened on the long lyrics of zeta):
// Escape with any modifier and a left press but with Shift alone close it.
void TestPanneaux::fermer_data()
{
    QTest::addColumn<int>("touche"); // 0: a mouse press
    QTest::addColumn<Qt::MouseButton>("bouton");
    QTest::addColumn<Qt::KeyboardModifiers>("etat");
    QTest::addColumn<bool>("ferme");
    const Qt::KeyboardModifiers rien, maj(Qt::ShiftModifier), ctrl(Qt::ControlModifier),
        alt(Qt::AltModifier);
    const auto touche = [](const char *nom, int k, Qt::KeyboardModifiers e, bool ferme) {
        QTest::newRow(nom) << k << Qt::NoButton << e << ferme;
    };
    const auto clic = [](const char *nom, Qt::MouseButton b, Qt::KeyboardModifiers e, bool ferme) {
        QTest::newRow(nom) << 0 << b << e << ferme;
    };
    touche("Échap", Qt::Key_Escape, rien, true);
    touche("Maj+Échap", Qt::Key_Escape, maj, true);
    touche("Ctrl+Échap", Qt::Key_Escape, ctrl, true);
    touche("Alt+Échap", Qt::Key_Escape, alt, true);
    touche("Maj+Ctrl+Alt+Échap", Qt::Key_Escape, maj | ctrl | alt, true);
    touche("flèche", Qt::Key_Down, rien, false);
    touche("Ctrl+C", Qt::Key_C, ctrl, false);
    touche("Entrée", Qt::Key_Return, rien, false);
    clic("gauche", Qt::LeftButton, rien, true);
    clic("Ctrl+gauche", Qt::LeftButton, ctrl, true);
    clic("Maj+Ctrl+gauche", Qt::LeftButton, maj | ctrl, true);
    clic("Alt+gauche", Qt::LeftButton, alt, true);
    clic("Maj+Alt+gauche", Qt::LeftButton, maj | alt, true);
    clic("Maj+gauche", Qt::LeftButton, maj, false);
    clic("droit", Qt::RightButton, rien, false);
    clic("Maj+droit", Qt::RightButton, maj, false);
    clic("milieu", Qt::MiddleButton, rien, false);
}

void TestPanneaux::fermer()
{
    QFETCH(int, touche);
    QFETCH(Qt::MouseButton, bouton);
    QFETCH(Qt::KeyboardModifiers, etat);
    QFETCH(bool, ferme);
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    w.Arbre()->expandAll();
    w.DoubleCliquer(S(u"zeta"));
    QPlainTextEdit *t = Texte(w);
    QVERIFY(t->isVisible());
    const QString texte = t->toPlainText();

    // Somewhere down the text: the start of its tenth line.
    QTextCursor dixieme(t->document()->findBlockByNumber(9));
    const QPoint ou = t->cursorRect(dixieme).center();
    if (touche)
        QTest::keyClick(t, Qt::Key(touche), etat);
    else
        QTest::mouseClick(t->viewport(), bouton, etat, ou);
    // A right press may raise the box's own menu (Copy, Select All).
    if (QWidget *menu = QApplication::activePopupWidget())
        menu->close();

    QCOMPARE(t->isVisible(), !ferme);
    QCOMPARE(Devant(w), ferme ? S(u"TreeGeneriques") : S(u"TextGenerique"));
    QCOMPARE(w.Arbre()->isVisible(), ferme);
    QCOMPARE(t->toPlainText(), texte);
    if (ferme) {
        QCOMPARE(QApplication::focusWidget(), w.Arbre());
        return;
    }
    if (bouton == Qt::LeftButton) {
        // Shift alone extends the selection from the caret; a second press
        // further down extends it again.
        QCOMPARE(t->textCursor().selectionStart(), 0);
        QCOMPARE(t->textCursor().selectionEnd(), dixieme.position());
        QTextCursor vingtieme(t->document()->findBlockByNumber(19));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          t->cursorRect(vingtieme).center());
        QVERIFY(t->isVisible());
        QCOMPARE(t->textCursor().selectionStart(), 0);
        QCOMPARE(t->textCursor().selectionEnd(), vingtieme.position());
        // What was selected is copied, and the sheet stays.
        QApplication::clipboard()->clear();
        QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
        const QString copie = QApplication::clipboard()->text();
        QCOMPARE(copie, t->textCursor().selection().toPlainText());
        QVERIFY(FicheDe(w, S(u"zeta")).startsWith(copie));
        QCOMPARE(copie.count(u'\n'), 19);
        QVERIFY(t->isVisible());
    }
    // Still closes as usual afterwards.
    QTest::keyClick(t, Qt::Key_Escape);
    QVERIFY(!t->isVisible());
}

void TestPanneaux::barreDeDefilement()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    w.DoubleCliquer(S(u"zeta"));
    QPlainTextEdit *t = Texte(w);
    QScrollBar *barre = t->verticalScrollBar();
    QVERIFY(barre->isVisible());
    QVERIFY(barre->maximum() > 0);
    QCOMPARE(t->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // In the groove, on the bottom arrow, with and without modifiers: the
    // text scrolls and the sheet stays.
    const QPoint gorge(barre->width() / 2, barre->height() * 3 / 4);
    QTest::mouseClick(barre, Qt::LeftButton, {}, gorge);
    const int apresGorge = barre->value();
    QVERIFY(apresGorge > 0);
    QTest::mouseClick(barre, Qt::LeftButton, Qt::ControlModifier,
                      QPoint(barre->width() / 2, barre->height() - 3));
    QVERIFY(t->isVisible());
    QTest::mouseClick(barre, Qt::LeftButton, Qt::ShiftModifier, gorge);
    QVERIFY(barre->value() > apresGorge);
    QVERIFY(t->isVisible());
    QCOMPARE(Devant(w), S(u"TextGenerique"));
}

// From the list: the sheet of the item double-clicked, in front of the list,
// which comes back when the sheet closes.
void TestPanneaux::ficheDepuisLaListe()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    Chercher(w, 1, S(u"ette"));
    auto *liste = w.Ctrl<QListView>("ListGeneriques");
    QCOMPARE(liste->model()->rowCount(), 3);
    QPlainTextEdit *t = Texte(w);
    for (const bool parSouris : {false, true}) {
        const QModelIndex item = liste->model()->index(1, 0);
        QCOMPARE(item.data().toString(), S(u"Écurette"));
        const QPoint ou = liste->visualRect(item).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, ou);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, ou);
        QCOMPARE(Devant(w), S(u"TextGenerique"));
        QCOMPARE(t->toPlainText(), FicheDe(w, S(u"écurette")));
        QVERIFY(liste->isVisible());
        QCOMPARE(QApplication::focusWidget(), t);
        if (parSouris)
            QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
        else
            QTest::keyClick(t, Qt::Key_Escape);
        QCOMPARE(Devant(w), S(u"ListGeneriques"));
        QCOMPARE(w.Ctrl<QLabel>("lblSomme")->text(), S(u"3"));
        QCOMPARE(liste->model()->rowCount(), 3);
        QCOMPARE(QApplication::focusWidget(), liste);
    }
    // A right press on the list, then the tree is what shows.
    QTest::mouseClick(liste->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
}

// A double-click on the list where no item is selected opens nothing, even
// though an entry without a key is among the hits.
void TestPanneaux::listeSansChoix()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    auto *liste = w.Ctrl<QListView>("ListGeneriques");
    for (int essai = 0; essai < 2; ++essai) {
        Chercher(w, 1, S(u"ette")); // a new list: nothing selected
        QVERIFY(!liste->selectionModel()->hasSelection());
        const QPoint vide(20, liste->viewport()->height() - 10);
        QVERIFY(!liste->indexAt(vide).isValid());
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, vide);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, vide);
        QVERIFY(!Texte(w)->isVisible());
        QCOMPARE(Devant(w), S(u"ListGeneriques"));
        // Then an item is chosen and its sheet closed, before searching again.
        const QPoint ou = liste->visualRect(liste->model()->index(0, 0)).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, ou);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, ou);
        QCOMPARE(Texte(w)->toPlainText(), FicheDe(w, S(u"allumette")));
        QTest::keyClick(Texte(w), Qt::Key_Escape);
    }
}

// From the keyboard: Enter on the chosen line opens its sheet as a
// double-click does.
void TestPanneaux::entreeDansLaListe()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    Chercher(w, 3, S(u"doublon"));
    auto *liste = w.Ctrl<QListView>("ListGeneriques");
    QTest::keyClick(w.Ctrl("txtRecherche"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), liste);
    // Tabbed into, the list reads its first line to a screen reader, as the
    // current one; Enter should open it.
    QCOMPARE(liste->currentIndex().data().toString(), S(u"Brioche"));
    QTest::keyClick(liste, Qt::Key_Return);
    QCOMPARE(Devant(w), S(u"TextGenerique"));
    if (Texte(w)->isVisible())
        QTest::keyClick(Texte(w), Qt::Key_Escape);
    QTest::keyClick(liste, Qt::Key_End);
    QCOMPARE(liste->selectionModel()->selectedIndexes().size(), 1);
    QCOMPARE(liste->selectionModel()->selectedIndexes().constFirst().data().toString(),
             S(u"Trompette"));
    QTest::keyClick(liste, Qt::Key_Return);
    QCOMPARE(Devant(w), S(u"TextGenerique"));
    QCOMPARE(Texte(w)->toPlainText(), FicheDe(w, S(u"trompette")));
    QTest::keyClick(Texte(w), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), liste);
    // Up to the first line, the keypad's Enter.
    QTest::keyClick(liste, Qt::Key_Home);
    QTest::keyClick(liste, Qt::Key_Enter);
    QCOMPARE(Texte(w)->toPlainText(), FicheDe(w, S(u"brioche")));
}

// Each sheet replaces the whole text and shows from its first line, however
// far the previous one was read; the text cannot be edited.
void TestPanneaux::chaqueFicheDuDebut()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    QPlainTextEdit *t = Texte(w);
    QVERIFY(t->isReadOnly());
    for (const char16_t *cle : {u"zeta", u"alpha", u"zeta"}) {
        w.DoubleCliquer(S(cle));
        QCOMPARE(t->toPlainText(), FicheDe(w, S(cle)));
        QCOMPARE(t->verticalScrollBar()->value(), 0);
        QCOMPARE(t->textCursor().position(), 0);
        QCOMPARE(t->cursorForPosition(QPoint(2, 2)).blockNumber(), 0); // the top line
        // Read to its end, typed over, then closed.
        QTest::keyClick(t, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(t, S(u"xyz"));
        QTest::keyClick(t, Qt::Key_Backspace);
        QTest::keyClick(t, Qt::Key_Delete);
        QCOMPARE(t->toPlainText(), FicheDe(w, S(cle)));
        QTest::keyClick(t, Qt::Key_Escape);
    }
}

// The news view: zeta and alpha are new, in that file order; ecurette is
// corrected.
void TestPanneaux::informationsOrdre()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [Infos]")}));
    w.Arbre()->expandAll();
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [Infos]"), S(u"1|Nouveautés"), S(u"2|Alpha"),
                                      S(u"2|Zeta"), S(u"1|Corrections"), S(u"2|Écurette")}));
    QCOMPARE(w.Ctrl<QComboBox>("Visu")->currentIndex(), 0);
}

void TestPanneaux::informationsF5EtSecondClic()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    Choisir(w.Ctrl<QComboBox>("Visu"), 1);
    QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    w.Arbre()->expandAll();
    w.Cliquer(S(u"alpha"));
    // A second click: the same view, closed again.
    QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [Infos]")}));
    QCOMPARE(w.f().Noeuds().SelectedItem(), -1);
    QVERIFY(!w.Ctrl("Expand")->isEnabled());
    // F5 goes back to the view chosen.
    w.Arbre()->setFocus();
    QTest::keyClick(w.Arbre(), Qt::Key_F5);
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [Genre]")}));
    QCOMPARE(w.Ctrl<QComboBox>("Visu")->currentIndex(), 1);
}

// The news view, another view or another collection, built behind an open
// sheet or result list: what was in front stays there, unchanged, and the
// new tree shows once it is closed.
void TestPanneaux::reconstructionDerriere_data()
{
    QTest::addColumn<QString>("devant");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("racine");
    for (const char *devant : {"TextGenerique", "ListGeneriques"}) {
        const QString d = QString::fromLatin1(devant);
        QTest::addRow("%s, infos", devant) << d << S(u"infos") << S(u"WZKR [Infos]");
        QTest::addRow("%s, vue", devant) << d << S(u"vue") << S(u"WZKR [Genre]");
        QTest::addRow("%s, chargement", devant) << d << S(u"chargement") << S(u"WZKR [A-Z]");
    }
}

void TestPanneaux::reconstructionDerriere()
{
    QFETCH(QString, devant);
    QFETCH(QString, action);
    QFETCH(QString, racine);
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    auto *liste = w.Ctrl<QListView>("ListGeneriques");
    if (devant == u"TextGenerique") {
        QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
        w.DoubleCliquer(S(u"alpha"));
    } else {
        Chercher(w, 2, S(u"soleil"));
    }
    const QString fiche = Texte(w)->toPlainText();
    if (action == u"infos") {
        QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    } else if (action == u"vue") {
        Choisir(w.Ctrl<QComboBox>("Visu"), 1);
    } else {
        w.Charger(d.Collection(S(u"autre.wzk"), {}, {{.cle = u"nouveau"}}));
        QVERIFY(w.f().Noeuds().Trouver(S(u"nouveau")) >= 0);
    }
    QCOMPARE(Devant(w), devant);
    QCOMPARE(Texte(w)->toPlainText(), fiche);
    if (action != u"infos") {
        // So that its keys still work.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), devant);
    }
    if (devant == u"TextGenerique") {
        QTest::keyClick(Texte(w), Qt::Key_Escape);
    } else {
        QCOMPARE(w.Ctrl<QLabel>("lblSomme")->text(), S(u"1"));
        QCOMPARE(liste->model()->index(0, 0).data().toString(), S(u"Alpha"));
        QTest::mouseClick(liste->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    }
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
    QCOMPARE(w.Lignes(), QStringList({S(u"0|") + racine}));
}

void TestPanneaux::accessibilite()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    w.DoubleCliquer(S(u"alpha"));
    QAccessibleInterface *fiche = QAccessible::queryAccessibleInterface(Texte(w));
    QVERIFY(fiche);
    QCOMPARE(fiche->text(QAccessible::Name), S(u"Fiche du générique"));
    QVERIFY(fiche->state().readOnly);
    QVERIFY(fiche->state().focused);
    QAccessibleTextInterface *texte = fiche->textInterface();
    QVERIFY(texte);
    QCOMPARE(texte->text(0, texte->characterCount()), FicheDe(w, S(u"alpha")));
    QTest::keyClick(Texte(w), Qt::Key_Escape);

    Chercher(w, 1, S(u"ette"));
    QAccessibleInterface *liste = QAccessible::queryAccessibleInterface(w.Ctrl("ListGeneriques"));
    QCOMPARE(liste->text(QAccessible::Name), S(u"Résultats de la recherche"));
    QStringList lus;
    for (int i = 0; i < liste->childCount(); ++i)
        lus << liste->child(i)->text(QAccessible::Name);
    QCOMPARE(lus, QStringList({S(u"Allumette"), S(u"Écurette"), S(u"Trompette")}));
}

QTEST_MAIN(TestPanneaux)
#include "tst_panneaux.moc"
