// What a desktop does to the window: a size it imposes (maximised, full
// screen) taken with every control where it was, the fixed size again once
// the desktop gives the window back, the same for the help box, and the
// dialogs transient for the window, so that the desktop places them over it. The real frmMain,
// offscreen in make test and under weston in make test-wayland.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "tests/fixture/fenetre.h"
#include "tests/fixture/textes.h"
#include "window/ouverture.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::essai;

namespace {

// Where every named control of the layout is, in the window's coordinates.
QMap<QString, QRect> Places(const FrmMain &f)
{
    QMap<QString, QRect> places;
    const QWidget *fond = f.centralWidget();
    for (const QWidget *c : fond->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!c->objectName().isEmpty())
            places.insert(c->objectName(), QRect(fond->mapTo(&f, c->pos()), c->size()));
    }
    return places;
}

const QSize Libre(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

} // namespace

class TestCompositeur : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void tailleImposee_data();
    void tailleImposee();
    void aideMaximisee();
    void dialogues_data();
    void dialogues();
};

void TestCompositeur::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

// The state asked for by the widget (code) or by its native window, as the
// maximise button of the title bar that Qt draws on Wayland does.
void TestCompositeur::tailleImposee_data()
{
    QTest::addColumn<int>("etat");
    QTest::addColumn<bool>("natif");
    QTest::newRow("maximisée") << int(Qt::WindowMaximized) << false;
    QTest::newRow("maximisée par la barre de titre") << int(Qt::WindowMaximized) << true;
    QTest::newRow("plein écran") << int(Qt::WindowFullScreen) << false;
    QTest::newRow("plein écran par la fenêtre native") << int(Qt::WindowFullScreen) << true;
}

void TestCompositeur::tailleImposee()
{
    QFETCH(int, etat);
    QFETCH(bool, natif);
    Fenetre w;
    FrmMain &f = w.f();
    QWindow *fenetre = f.windowHandle();
    QVERIFY(fenetre);
    const QSize fixe = f.size();
    const QMap<QString, QRect> places = Places(f);
    QVERIFY(places.contains(S(u"TreeGeneriques")));
    QCOMPARE(f.minimumSize(), fixe);
    QCOMPARE(f.maximumSize(), fixe);
    const auto demander = [&](Qt::WindowStates etats) {
        if (natif)
            fenetre->setWindowStates(etats);
        else
            f.setWindowState(etats);
    };

    // Free the moment the state is asked for, before the desktop answers:
    // its answer names a size the window must then take exactly.
    demander(Qt::WindowState(etat));
    QCOMPARE(fenetre->minimumSize(), QSize(0, 0));
    QCOMPARE(fenetre->maximumSize(), Libre);

    // Given a larger size: every control where it was, the back colour
    // over the rest of the window.
    QTRY_VERIFY(f.width() > fixe.width() && f.height() > fixe.height());
    QTRY_VERIFY(f.windowState() & Qt::WindowState(etat));
    QCOMPARE(Places(f), places);
    QWidget *fond = f.centralWidget();
    QCOMPARE(fond->geometry().bottomRight(), f.rect().bottomRight());
    const QImage image = f.grab().toImage();
    const qreal r = image.devicePixelRatio();
    for (const QPoint p : {QPoint(f.width() - 2, f.height() - 2),
                           QPoint(f.width() - 2, fond->y() + 2), QPoint(3, f.height() - 2)})
        QCOMPARE(image.pixelColor(p * r), QColor(0x32, 0x96, 0xFF));

    // Given back: still free until the desktop says the state is over (a
    // compositor still holds the window to the imposed size until then),
    // then fixed at its own size again.
    demander(Qt::WindowNoState);
    QCOMPARE(fenetre->maximumSize(), Libre);
    QTRY_COMPARE(f.size(), fixe);
    QTRY_COMPARE(f.maximumSize(), fixe);
    QCOMPARE(f.minimumSize(), fixe);
    QCOMPARE(fenetre->minimumSize(), fenetre->maximumSize());
    QCOMPARE(Places(f), places);
}

// The help box is of a fixed size too, and Qt's title bar on Wayland gives it
// a maximise button as well: the same rule.
void TestCompositeur::aideMaximisee()
{
    Fenetre w;
    QSize fixe, donnee, rendue, libreMin, libreMax;
    QTimer guetteur;
    guetteur.setInterval(10);
    QObject::connect(&guetteur, &QTimer::timeout, [&] {
        auto *boite = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!boite || !boite->windowHandle() || !boite->windowHandle()->isExposed())
            return;
        guetteur.stop();
        QWindow *natif = boite->windowHandle();
        fixe = boite->size();
        natif->setWindowStates(Qt::WindowMaximized);
        libreMin = natif->minimumSize();
        libreMax = natif->maximumSize();
        // The sizes are compared below, out of the box's loop.
        (void)QTest::qWaitFor([&] { return boite->width() > fixe.width(); }, 5000);
        donnee = boite->size();
        natif->setWindowStates(Qt::WindowNoState);
        (void)QTest::qWaitFor([&] { return boite->size() == fixe; }, 5000);
        rendue = boite->size();
        boite->reject();
    });
    guetteur.start();
    w.f().findChild<QAction *>(S(u"menuAide"))->trigger();
    QVERIFY(fixe.isValid());
    QCOMPARE(libreMin, QSize(0, 0));
    QCOMPARE(libreMax, Libre);
    QVERIFY2(donnee.width() > fixe.width() && donnee.height() > fixe.height(),
             qPrintable(QStringLiteral("%1x%2").arg(donnee.width()).arg(donnee.height())));
    QCOMPARE(rendue, fixe);
}

// The help box and the real file dialog: modal, transient for the window.
void TestCompositeur::dialogues_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("titre");
    QTest::newRow("aide") << S(u"menuAide") << S(u"Mode d'emploi");
    QTest::newRow("dialogue de fichier")
        << S(u"menuFichierCharger") << S(u"Choisissez un fichier WZK...");
}

void TestCompositeur::dialogues()
{
    QFETCH(QString, action);
    QFETCH(QString, titre);
    Fenetre w;
    RemplacerChoixFichier({});
    QString vu;
    QWindow *parent = nullptr;
    bool modal = false;
    QElapsedTimer depuis;
    depuis.start();
    QTimer guetteur;
    guetteur.setInterval(10);
    QObject::connect(&guetteur, &QTimer::timeout, [&] {
        auto *dialogue = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialogue)
            return;
        if (!dialogue->windowHandle() || !dialogue->windowHandle()->isExposed()) {
            // Never shown: closed all the same, and the test fails.
            if (depuis.elapsed() > 10000)
                dialogue->reject();
            return;
        }
        guetteur.stop();
        vu = dialogue->windowTitle();
        parent = dialogue->windowHandle()->transientParent();
        modal = dialogue->isModal();
        dialogue->reject();
    });
    guetteur.start();
    w.f().findChild<QAction *>(action)->trigger();
    QCOMPARE(vu, titre);
    QVERIFY(modal);
    QCOMPARE(parent, w.f().windowHandle());
}

QTEST_MAIN(TestCompositeur)
#include "tst_compositeur.moc"
