// The sheet panel, the news view on its button, the help box, the two links,
// the banner under the pointer and quitting: the real frmMain driven through
// its widgets. The search panel is in tst_recherche_fenetre.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrlQuery>

#include "model/collection.h"
#include "model/reglages.h"
#include "sheet/fiche.h"
#include "tests/fixture/fenetre.h"
#include "tests/fixture/textes.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::essai;

namespace {

void Choisir(QComboBox *c, int index)
{
    c->setCurrentIndex(index);
    emit c->activated(index);
}

QPlainTextEdit *Texte(Fenetre &w) { return w.Ctrl<QPlainTextEdit>("TextGenerique"); }

// What the window shows for `cle`'s entry: its sheet from the core, with the
// lines the text box keeps (it holds paragraphs, not their CR LF).
QString SheetDe(Fenetre &w, const QString &cle)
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
    void informationsDerriere();

    void aide();
    void liens();
    void bandeau_data();
    void bandeau();
    void quitter();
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
    const auto l = [](const char *nom, int vue, const QString &cle, const char *geste, const char16_t *fiche) {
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
    QCOMPARE(t->toPlainText(), SheetDe(w, fiche));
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
    const Qt::KeyboardModifiers rien, maj(Qt::ShiftModifier), ctrl(Qt::ControlModifier), alt(Qt::AltModifier);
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
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ShiftModifier, t->cursorRect(vingtieme).center());
        QVERIFY(t->isVisible());
        QCOMPARE(t->textCursor().selectionStart(), 0);
        QCOMPARE(t->textCursor().selectionEnd(), vingtieme.position());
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
    QTest::mouseClick(barre, Qt::LeftButton, Qt::ControlModifier, QPoint(barre->width() / 2, barre->height() - 3));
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
    auto *liste = w.Ctrl<QListWidget>("ListGeneriques");
    QCOMPARE(liste->count(), 3);
    QPlainTextEdit *t = Texte(w);
    for (const bool parSouris : {false, true}) {
        QListWidgetItem *item = liste->item(1);
        QCOMPARE(item->text(), S(u"Écurette"));
        const QPoint ou = liste->visualItemRect(item).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, ou);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, ou);
        QCOMPARE(Devant(w), S(u"TextGenerique"));
        QCOMPARE(t->toPlainText(), SheetDe(w, S(u"écurette")));
        QVERIFY(liste->isVisible());
        QCOMPARE(QApplication::focusWidget(), t);
        if (parSouris)
            QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
        else
            QTest::keyClick(t, Qt::Key_Escape);
        QCOMPARE(Devant(w), S(u"ListGeneriques"));
        QCOMPARE(w.Ctrl<QLabel>("lblSomme")->text(), S(u"3"));
        QCOMPARE(liste->count(), 3);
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
    auto *liste = w.Ctrl<QListWidget>("ListGeneriques");
    for (int essai = 0; essai < 2; ++essai) {
        Chercher(w, 1, S(u"ette")); // a new list: nothing selected
        QVERIFY(liste->selectedItems().isEmpty());
        const QPoint vide(20, liste->viewport()->height() - 10);
        QVERIFY(!liste->itemAt(vide));
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, vide);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, vide);
        QVERIFY(!Texte(w)->isVisible());
        QCOMPARE(Devant(w), S(u"ListGeneriques"));
        // Then an item is chosen and its sheet closed, before searching again.
        const QPoint ou = liste->visualItemRect(liste->item(0)).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, ou);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, ou);
        QCOMPARE(Texte(w)->toPlainText(), SheetDe(w, S(u"allumette")));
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
    auto *liste = w.Ctrl<QListWidget>("ListGeneriques");
    QTest::keyClick(w.Ctrl("txtRecherche"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), liste);
    // Tabbed into, the list reads its first line to a screen reader, as the
    // current one; Enter should open it.
    QCOMPARE(liste->currentItem()->text(), S(u"Brioche"));
    QTest::keyClick(liste, Qt::Key_Return);
    QEXPECT_FAIL("", "Enter acts on the selected line only, and tabbing into the list selects none", Continue);
    QCOMPARE(Devant(w), S(u"TextGenerique"));
    if (Texte(w)->isVisible())
        QTest::keyClick(Texte(w), Qt::Key_Escape);
    QTest::keyClick(liste, Qt::Key_End);
    QCOMPARE(liste->selectedItems().size(), 1);
    QCOMPARE(liste->selectedItems().constFirst()->text(), S(u"Trompette"));
    QTest::keyClick(liste, Qt::Key_Return);
    QCOMPARE(Devant(w), S(u"TextGenerique"));
    QCOMPARE(Texte(w)->toPlainText(), SheetDe(w, S(u"trompette")));
    QTest::keyClick(Texte(w), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), liste);
    // Up to the first line, the keypad's Enter.
    QTest::keyClick(liste, Qt::Key_Home);
    QTest::keyClick(liste, Qt::Key_Enter);
    QCOMPARE(Texte(w)->toPlainText(), SheetDe(w, S(u"brioche")));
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
        QCOMPARE(t->toPlainText(), SheetDe(w, S(cle)));
        QCOMPARE(t->verticalScrollBar()->value(), 0);
        QCOMPARE(t->textCursor().position(), 0);
        QCOMPARE(t->cursorForPosition(QPoint(2, 2)).blockNumber(), 0); // the top line
        // Read to its end, typed over, then closed.
        QTest::keyClick(t, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(t, S(u"xyz"));
        QTest::keyClick(t, Qt::Key_Backspace);
        QTest::keyClick(t, Qt::Key_Delete);
        QCOMPARE(t->toPlainText(), SheetDe(w, S(cle)));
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
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [Infos]"), S(u"1|Nouveautés"), S(u"2|Alpha"), S(u"2|Zeta"),
                                      S(u"1|Corrections"), S(u"2|Écurette")}));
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

// Built behind an open sheet or an open list, which stay in front; the view
// shows once they are closed.
void TestPanneaux::informationsDerriere()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    w.DoubleCliquer(S(u"alpha"));
    const QString fiche = Texte(w)->toPlainText();
    QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    QCOMPARE(Devant(w), S(u"TextGenerique"));
    QCOMPARE(Texte(w)->toPlainText(), fiche);
    QTest::keyClick(Texte(w), Qt::Key_Escape);
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [Infos]")}));

    Choisir(w.Ctrl<QComboBox>("Visu"), 0);
    Chercher(w, 2, S(u"soleil"));
    QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    QCOMPARE(Devant(w), S(u"ListGeneriques"));
    QCOMPARE(w.Ctrl<QLabel>("lblSomme")->text(), S(u"1"));
    auto *liste = w.Ctrl<QListWidget>("ListGeneriques");
    QTest::mouseClick(liste->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [Infos]")}));
}

void TestPanneaux::aide()
{
    Fenetre w;
    QString titre, texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QStringList boutons;
    bool modale = false;
    // The box is modal: it is read and closed from inside its own loop.
    QTimer guetteur;
    guetteur.setInterval(10);
    QObject::connect(&guetteur, &QTimer::timeout, [&] {
        auto *boite = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!boite)
            return;
        guetteur.stop();
        titre = boite->windowTitle();
        texte = boite->text();
        icone = boite->icon();
        modale = boite->isModal();
        for (QAbstractButton *b : boite->buttons())
            boutons << b->text() + u'|' + QString::number(boite->standardButton(b));
        boite->button(QMessageBox::Ok)->click();
    });
    guetteur.start();
    // Through the menu bar, as the user chooses it.
    QMenuBar *barre = w.f().menuBar();
    auto *aide = w.f().findChild<QAction *>(S(u"menuAide"));
    QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(aide).center());
    QTRY_VERIFY(!guetteur.isActive());
    QCOMPARE(titre, S(u"Mode d'emploi"));
    QCOMPARE(icone, QMessageBox::Information);
    QVERIFY(modale);
    QCOMPARE(boutons.size(), 1);
    QVERIFY(boutons[0].endsWith(u'|' + QString::number(QMessageBox::Ok)));
    const QString attendu = S(u"Toute petite documentation :\r\n"
                              u"\r\n"
                              u" - Chargez une base (Drag'n'drop, Menu ou F1) ;\r\n"
                              u" - Balladez-vous dans les arborescences ;\r\n"
                              u" - Après une recherche, bouton droit pour fermer la liste ;\r\n"
                              u" - Pour fermer les paroles bouton gauche ;\r\n"
                              u" - Pour Copier/Coller des paroles : Shift et bouton gauche ;\r\n"
                              u"\r\n"
                              u" - Cliquez sur le Tirlou pour envoyer un EMail ;\r\n"
                              u" - Cliquez sur la bannière pour accéder au site Web.\r\n"
                              u"\r\n"
                              u"Amusez-vous bien et dites-moi ce que vous en pensez.\r\n"
                              u"\r\n"
                              u"FrOuZ");
    QCOMPARE(texte, attendu);
    QCOMPARE(texte.split(S(u"\r\n")).size(), 14);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(w.f().isVisible());
}

void TestPanneaux::liens()
{
    Fenetre w;
    QTest::mouseClick(w.Ctrl("BandeauVORP"), Qt::LeftButton);
    QCOMPARE(w.Adresses().size(), 1);
    QCOMPARE(w.Adresses()[0], QUrl(AdresseSite()));
    QCOMPARE(w.Adresses()[0].toString(), AdresseSite());
    QVERIFY(w.Adresses()[0].scheme().startsWith(S(u"http")));

    QTest::mouseClick(w.Ctrl("Tirlou"), Qt::LeftButton);
    QCOMPARE(w.Adresses().size(), 2);
    const QUrl mail = w.Adresses()[1];
    const QString brut = S(u"mailto:") + AdresseAuteur() + S(u"?Subject=[Tirlou 0.0 (Build 2)]");
    QCOMPARE(mail.scheme(), S(u"mailto"));
    QCOMPARE(mail.path(), AdresseAuteur());
    QCOMPARE(QUrlQuery(mail).queryItemValue(S(u"Subject"), QUrl::FullyDecoded), S(u"[Tirlou 0.0 (Build 2)]"));
    // Handed over in its safe form, which a mail program decodes back.
    const QByteArray encode = mail.toEncoded();
    for (char c : {' ', '[', ']'})
        QVERIFY2(!encode.contains(c), encode.constData());
    QCOMPARE(QUrl::fromPercentEncoding(encode), brut);
    // Nothing else moved.
    QVERIFY(w.f().isVisible());
}

// The banner's picture after a move over each surface, the move sent to the
// widget the pointer is over, as the platform does.
void TestPanneaux::bandeau_data()
{
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QPoint>("ou"); // in the surface; (-1, -1): its centre
    QTest::addColumn<Qt::MouseButtons>("boutons");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<QString>("montre"); // the sheet or the list shown first
    const QPoint centre(-1, -1);
    const auto l = [](const char *nom, const char *surface, QPoint ou, Qt::MouseButtons b, const char *attendu,
                      const char *montre = "") {
        QTest::newRow(nom) << QString::fromLatin1(surface) << ou << b << QString::fromLatin1(attendu)
                           << QString::fromLatin1(montre);
    };
    // The five surfaces that restore picture 1.
    l("fond", "fond", QPoint(2, 2), Qt::NoButton, "vorp1");
    l("fond à droite", "fond", QPoint(540, 300), Qt::NoButton, "vorp1");
    l("Horizontal", "Horizontal", QPoint(520, 8), Qt::NoButton, "vorp1");
    l("lblCopyright", "lblCopyright", centre, Qt::NoButton, "vorp1");
    l("lblTotal", "lblTotal", centre, Qt::NoButton, "vorp1");
    l("lblVersion", "lblVersion", centre, Qt::NoButton, "vorp1");
    l("lblVersion, bouton tenu", "lblVersion", centre, Qt::LeftButton, "vorp1");
    // Every other control leaves the banner as it is.
    l("arbre", "TreeGeneriques", centre, Qt::NoButton, "vorp2");
    l("arbre, bouton tenu", "TreeGeneriques", centre, Qt::LeftButton, "vorp2");
    l("Tirlou", "Tirlou", centre, Qt::NoButton, "vorp2");
    l("Vertical", "Vertical", QPoint(110, 100), Qt::NoButton, "vorp2");
    l("Fun", "Fun", centre, Qt::NoButton, "vorp2");
    l("lblSomme", "lblSomme", centre, Qt::NoButton, "vorp2");
    l("Load", "Load", centre, Qt::NoButton, "vorp2");
    l("txtRecherche", "txtRecherche", centre, Qt::NoButton, "vorp2");
    l("StatusBar", "StatusBar", centre, Qt::NoButton, "vorp2");
    l("fiche", "TextGenerique", centre, Qt::NoButton, "vorp2", "fiche");
    l("fiche, bouton tenu", "TextGenerique", centre, Qt::LeftButton, "vorp2", "fiche");
    l("liste", "ListGeneriques", centre, Qt::NoButton, "vorp2", "liste");
    l("liste, bouton tenu", "ListGeneriques", centre, Qt::LeftButton, "vorp2", "liste");
}

void TestPanneaux::bandeau()
{
    QFETCH(QString, surface);
    QFETCH(QPoint, ou);
    QFETCH(Qt::MouseButtons, boutons);
    QFETCH(QString, attendu);
    QFETCH(QString, montre);
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    if (montre == u"fiche") {
        QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
        w.DoubleCliquer(S(u"zeta"));
    } else if (montre == u"liste") {
        Chercher(w, 1, S(u"ette"));
    }
    QWidget *banniere = w.Ctrl("BandeauVORP");
    QCOMPARE(banniere->property("nom").toString(), S(u"vorp1"));
    QWidget *fond = w.f().centralWidget();
    const auto bouger = [&](QWidget *s, QPoint p, Qt::MouseButtons b) {
        if (p == QPoint(-1, -1))
            p = s->rect().center();
        // The deepest widget under that point of the window gets the move.
        const QPoint dansFenetre = s->mapTo(&w.f(), p);
        QWidget *cible = w.f().childAt(dansFenetre);
        if (!cible)
            cible = &w.f();
        const QPoint local = cible->mapFrom(&w.f(), dansFenetre);
        QMouseEvent e(QEvent::MouseMove, QPointF(local), QPointF(cible->mapToGlobal(local)), Qt::NoButton, b,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(cible, &e);
        return cible;
    };

    bouger(banniere, QPoint(-1, -1), Qt::NoButton);
    QCOMPARE(banniere->property("nom").toString(), S(u"vorp2"));
    QWidget *s = surface == u"fond" ? fond : w.Ctrl(surface.toLatin1().constData());
    QVERIFY(s);
    QWidget *cible = bouger(s, ou, boutons);
    QVERIFY2(cible == s || s->isAncestorOf(cible), qPrintable(cible->objectName()));
    if (surface == u"fond")
        QCOMPARE(cible, fond);
    if (attendu == u"vorp1")
        QVERIFY2(s->hasMouseTracking(), "moves without a button never reach it");
    // The window's filter takes every move it sees on the tree, the search
    // box, the list and the sheet for one over a restoring surface.
    for (const char *faute : {"arbre, bouton tenu", "txtRecherche", "fiche, bouton tenu", "liste, bouton tenu"})
        QEXPECT_FAIL(faute, "moves over the controls the window filters restore picture 1", Continue);
    QCOMPARE(banniere->property("nom").toString(), attendu);
    // The highlight comes back on the banner whatever came before.
    bouger(banniere, QPoint(5, 5), Qt::NoButton);
    QCOMPARE(banniere->property("nom").toString(), S(u"vorp2"));
}

void TestPanneaux::quitter()
{
    Fenetre w;
    QVERIFY(w.f().isVisible());
    auto *quitter = w.f().findChild<QAction *>(S(u"menuFichierQuitter"));
    QCOMPARE(quitter->text(), S(u"&Quitter"));
    quitter->trigger();
    QVERIFY(!w.f().isVisible());
    // The test program itself goes on: its event loops still run.
    bool tique = false;
    QTimer::singleShot(0, [&] { tique = true; });
    QTRY_VERIFY(tique);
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
    QCOMPARE(texte->text(0, texte->characterCount()), SheetDe(w, S(u"alpha")));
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
