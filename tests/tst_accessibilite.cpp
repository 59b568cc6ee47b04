// What a screen reader is given, read through Qt's accessibility objects
// off screen: the status line's words as a notification that is shown anew
// for each message, the tree rows' levels, and what the filter in front of
// the accessibility bus makes of the events that misled the screen reader.
// (The screen reader itself hears the real window in make test-lecteur.)
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "tests/fixture/fenetre.h"
#include "tests/fixture/modele.h"
#include "tests/fixture/textes.h"
#include "window/accessibilite.h"
#include "window/annonce.h"
#include "window/barreetat.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::essai;

namespace {

// Counts the times a widget is shown: each showing of the notification is
// one utterance.
class Montrees : public QObject {
public:
    explicit Montrees(QWidget *w) { w->installEventFilter(this); }
    int n = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            ++n;
        return false;
    }
};

QAccessibleInterface *Iface(QObject *o) { return QAccessible::queryAccessibleInterface(o); }

// Shown and active, so that its widgets can have the keys (on Wayland the
// compositor activates it, a moment after it is shown).
bool Montrer(QWidget &w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    if (QGuiApplication::platformName() != u"wayland")
        w.activateWindow();
    return QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, 10000);
}

} // namespace

class TestAccessibilite : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void paroleDuStatut_data();
    void paroleDuStatut();
    void memeMessageRedit();
    void paroleSeTaitAvecLeMessage();
    void fenetreParleParSonStatut();
    void niveauxDesLignes_data();
    void niveauxDesLignes();
    void paroleDesPanneaux();
    void focusApresUneVue_data();
    void focusApresUneVue();

    void partiesDesVuesEcartees();
    void progressionEspacee();
    void focusDesLignes();
    void caretSansClavierEcarte();
};

void TestAccessibilite::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

void TestAccessibilite::paroleDuStatut_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("enPlus");
    QTest::addColumn<bool>("annonce"); // Annoncer() instead of Afficher()
    QTest::addColumn<QString>("montre");
    QTest::addColumn<QString>("dit");

    QTest::newRow("a message") << S(u"Tri par genre terminé.") << QString() << false
                               << S(u"Tri par genre terminé.") << S(u"Tri par genre terminé.");
    QTest::newRow("a message and its line")
        << S(u"Occurrence 1 sur 3.") << S(u"Le soleil se lève") << false
        << S(u"Occurrence 1 sur 3.") << S(u"Occurrence 1 sur 3. Le soleil se lève");
    QTest::newRow("words not shown") << S(u"Lescastorsforêt") << QString() << true
                                     << S(u"Bienvenue dans Tirlou !") << S(u"Lescastorsforêt");
}

void TestAccessibilite::paroleDuStatut()
{
    QFETCH(QString, texte);
    QFETCH(QString, enPlus);
    QFETCH(bool, annonce);
    QFETCH(QString, montre);
    QFETCH(QString, dit);

    // GIVEN a shown status line
    QWidget fond;
    BarreEtat etat(&fond);
    etat.Barre()->setGeometry(0, 0, 300, 20);
    fond.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fond));
    auto *parole = fond.findChild<Annonce *>(S(u"Parole"));
    QVERIFY(parole);

    // WHEN a message is shown, or words said
    if (annonce)
        etat.Annoncer(texte);
    else
        etat.Afficher(texte, enPlus);

    // THEN the panel shows the message, and a shown notification, which
    // takes no room and never the focus, holds the words
    QCOMPARE(fond.findChild<QLabel *>(S(u"Status"))->text(), montre);
    QAccessibleInterface *i = Iface(parole);
    QCOMPARE(i->role(), QAccessible::Notification);
    QCOMPARE(i->text(QAccessible::Name), dit);
    QVERIFY(parole->isVisible());
    QVERIFY(!i->state().invisible);
    QVERIFY(parole->size().isEmpty());
    QCOMPARE(parole->focusPolicy(), Qt::NoFocus);
}

void TestAccessibilite::memeMessageRedit()
{
    // GIVEN a status line that has said a message
    QWidget fond;
    BarreEtat etat(&fond);
    fond.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fond));
    auto *parole = fond.findChild<Annonce *>(S(u"Parole"));
    Montrees montrees(parole);
    etat.Afficher(S(u"Terminée"));
    QCOMPARE(montrees.n, 1);

    // WHEN the same message comes again (expand all, then collapse all)
    etat.Afficher(S(u"Terminée"));

    // THEN it is shown again, and so spoken again; an empty message says nothing
    QCOMPARE(montrees.n, 2);
    etat.Afficher(QString());
    QCOMPARE(montrees.n, 2);
    QVERIFY(!parole->isVisible());
    QCOMPARE(Iface(parole)->text(QAccessible::Name), QString());
}

void TestAccessibilite::paroleSeTaitAvecLeMessage()
{
    // GIVEN words said with a message, and words said alone
    QWidget fond;
    BarreEtat etat(&fond);
    fond.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fond));
    auto *parole = fond.findChild<Annonce *>(S(u"Parole"));
    etat.Afficher(S(u"Tri en cours..."));

    // THEN they go when the message goes, and words said alone go as a
    // message would, without clearing the panel or restarting its timer
    QTRY_COMPARE_WITH_TIMEOUT(fond.findChild<QLabel *>(S(u"Status"))->text(), QString(), 6000);
    QVERIFY(!parole->isVisible());
    QCOMPARE(Iface(parole)->text(QAccessible::Name), QString());

    etat.Annoncer(S(u"Lescastorsforêt"));
    QVERIFY(!etat.Minuterie()->isActive());
    QVERIFY(parole->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!parole->isVisible(), 6000);
    QCOMPARE(Iface(parole)->text(QAccessible::Name), QString());
}

void TestAccessibilite::fenetreParleParSonStatut()
{
    // GIVEN the window
    Dossier d;
    Fenetre w;
    auto *parole = w.f().findChild<Annonce *>(S(u"Parole"));
    QVERIFY(parole);
    // The notification lies in the status bar: read as its message, not
    // named a notification.
    QCOMPARE(Iface(parole)->parent()->role(), QAccessible::StatusBar);

    // WHEN a load ends, a listing search finds nothing
    w.Charger(Petite(d));
    QCOMPARE(Iface(parole)->text(QAccessible::Name), S(u"Tri alphabétique terminé."));
    w.f().RefreshStatus(S(u"La recherche n'a rien donné."));

    // THEN what the panel shows is what is said, whoever calls
    QCOMPARE(Iface(parole)->text(QAccessible::Name), w.Statut());
}

void TestAccessibilite::niveauxDesLignes_data()
{
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("niveau");
    QTest::newRow("root") << S(u"Racine") << S(u"niveau 1");
    QTest::newRow("letter") << S(u"A") << S(u"niveau 2");
    QTest::newRow("title") << S(u"Titre_Albaroc") << S(u"niveau 3");
    QTest::newRow("entry under its title") << S(u"albaroc2") << S(u"niveau 4");
}

void TestAccessibilite::niveauxDesLignes()
{
    QFETCH(QString, cle);
    QFETCH(QString, niveau);
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    const QModelIndex i = w.Index(cle);
    QVERIFY2(i.isValid(), qPrintable(cle));
    // A screen reader reads the row's description after its name.
    QCOMPARE(i.data(Qt::AccessibleDescriptionRole).toString(), niveau);
    QCOMPARE(i.data(Qt::AccessibleTextRole).toString(),
             w.f().Noeuds()[w.f().Noeuds().Trouver(cle)].Text);
}

// What the panels report with no message of their own is spoken all the
// same: a choice list's new value, the entry a "Fichier" search selects.
void TestAccessibilite::paroleDesPanneaux()
{
    // GIVEN the window with a collection
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    auto *parole = w.f().findChild<Annonce *>(S(u"Parole"));
    QVERIFY(parole);
    auto *recherche = w.Ctrl<QComboBox>("Recherche");

    // WHEN an arrow changes the field list while it has the keys
    recherche->setFocus();
    QTRY_VERIFY(recherche->hasFocus());
    QTest::keyClick(recherche, Qt::Key_Down);
    // THEN its new value is spoken
    QCOMPARE(recherche->currentText(), S(u"Titre"));
    QCOMPARE(parole->Parole(), S(u"Titre"));

    // WHEN a "Fichier" search selects an entry in the tree
    Chercher(w, 0, S(u"bist"));
    // THEN its name is spoken, and no message shows it
    QCOMPARE(w.f().Noeuds()[w.f().Noeuds().SelectedItem()].Text, S(u"Bistouille"));
    QCOMPARE(parole->Parole(), S(u"Bistouille"));
    QVERIFY(w.Statut() != S(u"Bistouille"));
}

void TestAccessibilite::focusApresUneVue_data()
{
    QTest::addColumn<bool>("fleche"); // an arrow on the closed list, or a choice in its popup
    QTest::addColumn<QString>("focus");
    QTest::newRow("arrow on the closed list") << true << S(u"Visu");
    QTest::newRow("choice in the popup") << false << S(u"TreeGeneriques");
}

// A view chosen from the keyboard: an arrow on the closed list leaves the
// keys there, so the next arrow goes on to the next view; a choice in the
// list's popup gives them to the rebuilt tree, as a choice by the mouse.
void TestAccessibilite::focusApresUneVue()
{
    QFETCH(bool, fleche);
    QFETCH(QString, focus);
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    auto *visu = w.Ctrl<QComboBox>("Visu");
    if (fleche) {
        visu->setFocus();
        QTRY_VERIFY(visu->hasFocus());
        QTest::keyClick(visu, Qt::Key_Down);
    } else {
        Choisir(visu, 1);
    }
    QCOMPARE(w.Lignes().value(0), S(u"0|WZKR [Genre]"));
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    if (fleche) {
        QTest::keyClick(visu, Qt::Key_Down);
        QCOMPARE(visu->currentIndex(), 2);
        QCOMPARE(w.Statut(), S(u"Tri par année terminé."));
    }
}

void TestAccessibilite::partiesDesVuesEcartees()
{
    // GIVEN a tree with more rows than it shows: a scroll bar
    QTreeView vue;
    QStandardItemModel modele;
    for (int i = 0; i < 50; ++i)
        modele.appendRow(new QStandardItem(QString::number(i)));
    vue.setModel(&modele);
    vue.resize(200, 100);
    vue.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vue));
    QScrollBar *barre = vue.verticalScrollBar();
    QVERIFY(barre->isVisible());

    // THEN what the view's own parts tell is dropped (the screen reader
    // would ask the view where they stand among its rows), what the view
    // tells of itself is passed on
    QAccessibleEvent montreVue(vue.viewport(), QAccessible::ObjectShow);
    QCOMPARE(Trier(montreVue, 0).sort, Devenir::Ecarte);
    QAccessibleEvent montreBarre(barre, QAccessible::ObjectShow);
    QCOMPARE(Trier(montreBarre, 0).sort, Devenir::Ecarte);
    QAccessibleValueChangeEvent valeurBarre(barre, 3);
    QCOMPARE(Trier(valeurBarre, 0).sort, Devenir::Ecarte);
    QAccessibleEvent cadre(barre->parentWidget(), QAccessible::ObjectShow);
    QCOMPARE(Trier(cadre, 0).sort, Devenir::Ecarte);
    QAccessibleEvent montre(&vue, QAccessible::ObjectShow);
    QCOMPARE(Trier(montre, 0).sort, Devenir::Transmis);
}

void TestAccessibilite::progressionEspacee()
{
    // GIVEN two progress bars
    QProgressBar une;
    QProgressBar autre;
    const auto valeur = [](QProgressBar &b, qint64 instant) {
        QAccessibleValueChangeEvent e(&b, 1);
        return Trier(e, instant).sort;
    };

    // THEN a bar's values are told four times a second at most, the first
    // at once; another bar's first value is told at once too
    QCOMPARE(valeur(une, 10000), Devenir::Transmis);
    QCOMPARE(valeur(une, 10001), Devenir::Ecarte);
    QCOMPARE(valeur(une, 10249), Devenir::Ecarte);
    QCOMPARE(valeur(une, 10250), Devenir::Transmis);
    QCOMPARE(valeur(autre, 10251), Devenir::Transmis);
    QCOMPARE(valeur(une, 10252), Devenir::Transmis);
}

void TestAccessibilite::focusDesLignes()
{
    // GIVEN a shown tree and a box beside it, the keys in the box
    QWidget fenetre;
    auto *vue = new QTreeView(&fenetre);
    auto *boite = new QPlainTextEdit(&fenetre);
    vue->setGeometry(0, 0, 200, 200);
    vue->setHeaderHidden(true);
    boite->setGeometry(200, 0, 200, 200);
    QStandardItemModel modele;
    for (const char *t : {"un", "deux", "trois"})
        modele.appendRow(new QStandardItem(QString::fromLatin1(t)));
    modele.item(2)->appendRow(new QStandardItem(S(u"dedans")));
    vue->setModel(&modele);
    QVERIFY(Montrer(fenetre));
    boite->setFocus();
    QTRY_VERIFY(boite->hasFocus());

    // WHEN the program makes a row current (a search selects a node)
    vue->setCurrentIndex(modele.index(1, 0));

    // THEN the tree's focus on it is not told: the keys are not there.
    // (The tree counts its hidden header as its first row of children.)
    QAccessibleEvent ligne(vue, QAccessible::Focus);
    ligne.setChild(2);
    QCOMPARE(Trier(ligne, 0).sort, Devenir::Ecarte);
    // A view's own focus, told as it loses it, stays as it is.
    QAccessibleEvent sienne(vue, QAccessible::Focus);
    QCOMPARE(Trier(sienne, 0).sort, Devenir::Transmis);

    // WHEN the tree gets the keys
    vue->setFocus();
    QTRY_VERIFY(vue->hasFocus());

    // THEN its rows' focus is told as it is, and its own focus as the focus
    // of its current line
    QAccessibleInterface *deux = ligne.accessibleInterface();
    QCOMPARE(deux->text(QAccessible::Name), S(u"deux"));
    QCOMPARE(Trier(ligne, 0).sort, Devenir::Transmis);
    QAccessibleEvent focus(vue, QAccessible::Focus);
    Devenir d = Trier(focus, 0);
    QCOMPARE(d.sort, Devenir::Deplace);
    QVERIFY(d.vers);
    QCOMPARE(d.vers->role(), QAccessible::TreeItem);
    QCOMPARE(d.vers->text(QAccessible::Name), S(u"deux"));
    // A child that is no line (the header) is told as the current line too.
    QAccessibleEvent entete(vue, QAccessible::Focus);
    entete.setChild(0);
    d = Trier(entete, 0);
    QCOMPARE(d.sort, Devenir::Deplace);
    QCOMPARE(d.vers->text(QAccessible::Name), S(u"deux"));

    // A current line inside a closed group is shown nowhere: the view's own
    // focus is told, and a header's is not.
    vue->setCurrentIndex(modele.item(2)->child(0)->index());
    vue->collapse(modele.index(2, 0));
    QCOMPARE(vue->currentIndex(), modele.item(2)->child(0)->index());
    QCOMPARE(Trier(focus, 0).sort, Devenir::Transmis);
    QCOMPARE(Trier(entete, 0).sort, Devenir::Ecarte);
    // So is the focus of a view without a current line.
    vue->setCurrentIndex(QModelIndex());
    QCOMPARE(Trier(focus, 0).sort, Devenir::Transmis);
}

void TestAccessibilite::caretSansClavierEcarte()
{
    // GIVEN a box that gets a text while another has the keys (a sheet made
    // before it is shown)
    QWidget fenetre;
    auto *fiche = new QPlainTextEdit(&fenetre);
    auto *autre = new QPlainTextEdit(&fenetre);
    fiche->setGeometry(0, 0, 200, 200);
    autre->setGeometry(200, 0, 200, 200);
    QVERIFY(Montrer(fenetre));
    autre->setFocus();
    QTRY_VERIFY(autre->hasFocus());
    fiche->setPlainText(S(u"Première ligne\nDeuxième ligne"));

    // THEN its caret moves are not told (the screen reader would move its
    // focus there in silence); once it has the keys, they are
    QAccessibleTextCursorEvent avant(fiche, 0);
    QCOMPARE(Trier(avant, 0).sort, Devenir::Ecarte);
    QAccessibleTextSelectionEvent choix(fiche, 0, 3);
    QCOMPARE(Trier(choix, 0).sort, Devenir::Ecarte);
    fiche->setFocus();
    QTRY_VERIFY(fiche->hasFocus());
    QAccessibleTextCursorEvent apres(fiche, 0);
    QCOMPARE(Trier(apres, 0).sort, Devenir::Transmis);
}

QTEST_MAIN(TestAccessibilite)
#include "tst_accessibilite.moc"
