// The help box, the site and mail links, the banner under the pointer and
// quitting, in the real frmMain driven through its widgets.
#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include "model/reglages.h"
#include "tests/fixture/fenetre.h"
#include "tests/fixture/textes.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::essai;

// Drives the real window through clicks, a menu action and hand-built mouse moves, then checks
// what the user would see. Each slot builds its own Fenetre, so no slot needs another to have run
// first; they share only the application-wide setup of initTestCase. QTest runs bandeau once per
// row of bandeau_data, with a new window each time.
class TestCommandes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void aide();
    void liens();
    void bandeau_data();
    void bandeau();
    void quitter();
};

void TestCommandes::initTestCase()
{
    // Set before any slot builds a window, so that every window of the run gets the same style.
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

void TestCommandes::aide()
{
    Fenetre w;
    QString titre, texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QStringList boutons;
    bool modale = false;
    // The box is modal: it is read and closed from inside its own loop.
    QTimer guetteur;
    // Polls every 10 ms. It has to be running before the click on the menu, since that click may
    // not return until the box is closed. The lambda writes to the locals by reference, so they
    // are declared before the timer.
    guetteur.setInterval(10);
    QObject::connect(&guetteur, &QTimer::timeout, [&] {
        auto *boite = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // No modal widget yet, or one that is not a message box: the next tick looks again.
        if (!boite)
            return;
        // Stopping is also the signal that the box was seen: the wait after the click reads
        // isActive().
        guetteur.stop();
        titre = boite->windowTitle();
        texte = boite->text();
        icone = boite->icon();
        modale = boite->isModal();
        // Each entry is the button's text, a bar and its standard number, 1024 for Ok. Only the
        // number is checked below, since the text can change with the translation.
        for (QAbstractButton *b : boite->buttons())
            boutons << b->text() + u'|' + QString::number(boite->standardButton(b));
        // Comes last because it closes the box, and everything read from it must be copied by
        // then.
        boite->button(QMessageBox::Ok)->click();
    });
    guetteur.start();
    // Through the menu bar, as the user chooses it.
    QMenuBar *barre = w.f().menuBar();
    auto *aide = w.f().findChild<QAction *>(S(u"menuAide"));
    // The action sits directly on the bar, so its rectangle there gives the point to click.
    QTest::mouseClick(barre, Qt::LeftButton, {}, barre->actionGeometry(aide).center());
    QTRY_VERIFY(!guetteur.isActive());
    QCOMPARE(titre, S(u"Mode d'emploi"));
    QCOMPARE(icone, QMessageBox::Information);
    QVERIFY(modale);
    // Checked before boutons[0] is read: a failed QCOMPARE leaves the function, so the index is
    // never out of range.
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
    // Thirteen line breaks give 14 pieces, the four blank lines included, as split keeps empty
    // parts.
    QCOMPARE(texte.split(S(u"\r\n")).size(), 14);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(w.f().isVisible());
}

void TestCommandes::liens()
{
    Fenetre w;
    QTest::mouseClick(w.Ctrl("BandeauVORP"), Qt::LeftButton);
    QCOMPARE(w.Adresses().size(), 1);
    QCOMPARE(w.Adresses()[0], QUrl(AdresseSite()));
    // The text is compared as well as the QUrl, so a form that QUrl rewrites on parsing would show
    // here.
    QCOMPARE(w.Adresses()[0].toString(), AdresseSite());
    QVERIFY(w.Adresses()[0].scheme().startsWith(S(u"http")));

    QTest::mouseClick(w.Ctrl("Tirlou"), Qt::LeftButton);
    QCOMPARE(w.Adresses().size(), 2);
    const QUrl mail = w.Adresses()[1];
    // The address as written, before any encoding; the last check of the mail link decodes back to
    // it.
    const QString brut = S(u"mailto:") + AdresseAuteur() + S(u"?Subject=[Tirlou 0.0 (Build 2)]");
    QCOMPARE(mail.scheme(), S(u"mailto"));
    QCOMPARE(mail.path(), AdresseAuteur());
    QCOMPARE(QUrlQuery(mail).queryItemValue(S(u"Subject"), QUrl::FullyDecoded),
             S(u"[Tirlou 0.0 (Build 2)]"));
    // Handed over in its safe form, which a mail program decodes back.
    const QByteArray encode = mail.toEncoded();
    // In the encoded form the space is %20 and the brackets are %5B and %5D, so none of the three
    // may appear raw.
    for (char c : {' ', '[', ']'})
        QVERIFY2(!encode.contains(c), encode.constData());
    QCOMPARE(QUrl::fromPercentEncoding(encode), brut);
    // Nothing else moved.
    QVERIFY(w.f().isVisible());
}

// The banner's picture after a move over each surface, the move sent to the
// widget the pointer is over, as the platform does.
void TestCommandes::bandeau_data()
{
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QPoint>("ou"); // in the surface; (-1, -1): its centre
    QTest::addColumn<Qt::MouseButtons>("boutons");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<QString>("montre"); // the sheet or the list shown first
    const QPoint centre(-1, -1);
    // Adds one row. An empty montre, the default, means that neither the sheet nor the list is
    // opened first.
    const auto l = [](const char *nom, const char *surface, QPoint ou, Qt::MouseButtons b,
                      const char *attendu, const char *montre = "") {
        QTest::newRow(nom) << QString::fromLatin1(surface) << ou << b
                           << QString::fromLatin1(attendu) << QString::fromLatin1(montre);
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

void TestCommandes::bandeau()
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
    // Still picture 1 after the load and the sheet or list, so a later vorp2 can only come from
    // the moves sent below.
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
        // Mapped through the window because the receiver may be a child of s with another origin,
        // such as the viewport inside the tree.
        const QPoint local = cible->mapFrom(&w.f(), dansFenetre);
        // A move changes no button, hence NoButton first; the buttons held during it go in b.
        QMouseEvent e(QEvent::MouseMove, QPointF(local), QPointF(cible->mapToGlobal(local)),
                      Qt::NoButton, b, Qt::NoModifier);
        QCoreApplication::sendEvent(cible, &e);
        return cible;
    };

    // Puts picture 2 up first, so that both outcomes can be told apart: a "fond" row must go from
    // vorp2 back to vorp1, an "arbre" row must stay at vorp2.
    bouger(banniere, QPoint(-1, -1), Qt::NoButton);
    QCOMPARE(banniere->property("nom").toString(), S(u"vorp2"));
    QWidget *s = surface == u"fond" ? fond : w.Ctrl(surface.toLatin1().constData());
    QVERIFY(s);
    QWidget *cible = bouger(s, ou, boutons);
    // Fails the row if another control covers the point, since the move would then test the wrong
    // surface.
    QVERIFY2(cible == s || s->isAncestorOf(cible), qPrintable(cible->objectName()));
    // Stricter for the background: it is the parent of the controls, so the ancestor test alone
    // would accept a point that lands on one of them.
    if (surface == u"fond")
        QCOMPARE(cible, fond);
    // Qt delivers moves without a held button only to widgets that track the mouse.
    if (attendu == u"vorp1")
        QVERIFY2(s->hasMouseTracking(), "moves without a button never reach it");
    QCOMPARE(banniere->property("nom").toString(), attendu);
    // The highlight comes back on the banner whatever came before.
    bouger(banniere, QPoint(5, 5), Qt::NoButton);
    QCOMPARE(banniere->property("nom").toString(), S(u"vorp2"));
}

void TestCommandes::quitter()
{
    Fenetre w;
    QVERIFY(w.f().isVisible());
    auto *quitter = w.f().findChild<QAction *>(S(u"menuFichierQuitter"));
    QCOMPARE(quitter->text(), S(u"&Quitter"));
    quitter->trigger();
    // trigger() runs the connected slots before it returns, so the window must already be hidden
    // here.
    QVERIFY(!w.f().isVisible());
    // The test program itself goes on: its event loops still run.
    bool tique = false;
    // A zero timer fires only when events are processed, which the QTRY wait below does.
    QTimer::singleShot(0, [&] { tique = true; });
    QTRY_VERIFY(tique);
}

QTEST_MAIN(TestCommandes)
#include "tst_commandes_fenetre.moc"
