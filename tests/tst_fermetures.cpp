// The windows the program closes, closed right after frames on Wayland: the
// window, the help box and the file dialog. The compositor's frame
// callbacks must all be destroyed on the GUI thread, where the windows are
// hidden and destroyed: Qt 6.4 destroys one of a closing window twice when
// its own event thread handles it at that moment, and libwayland aborts. Run
// by make test-wayland; offscreen there is no compositor.
#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "tests/fixture/fenetre.h"
#include "tests/fixture/textes.h"
#include "window/ouverture.h"

using namespace tirlou;
using namespace tirlou::essai;

struct wl_proxy;

namespace {

// The thread that starts the program, which runs the application object.
const std::thread::id filPrincipal = std::this_thread::get_id();
std::atomic<int> surLeFil{0};
std::atomic<int> ailleurs{0};

} // namespace

// The test's own: counts the callbacks destroyed on the GUI thread and on
// any other, then calls libwayland's (the build exports this one).
extern "C" void wl_proxy_destroy(wl_proxy *proxy)
{
    static void *bibliotheque = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    static const auto detruire = reinterpret_cast<void (*)(wl_proxy *)>(
        dlsym(bibliotheque, "wl_proxy_destroy"));
    static const auto classe = reinterpret_cast<const char *(*)(wl_proxy *)>(
        dlsym(bibliotheque, "wl_proxy_get_class"));
    if (std::strcmp(classe(proxy), "wl_callback") == 0)
        ++(std::this_thread::get_id() == filPrincipal ? surLeFil : ailleurs);
    detruire(proxy);
}

namespace {

// Tells when the window gets the update it asked for, which Qt holds back
// until the compositor says the last frame is done.
class Guetteur : public QObject {
public:
    explicit Guetteur(QWindow *fenetre) { fenetre->installEventFilter(this); }
    bool vue = false;

protected:
    bool eventFilter(QObject *, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::UpdateRequest)
            vue = true;
        return false;
    }
};

// `n` frames of the widget's window, each drawn then waited for; false when
// one never comes.
bool Images(QWidget &w, int n)
{
    QWindow *fenetre = w.windowHandle();
    if (!fenetre || !QTest::qWaitForWindowExposed(fenetre))
        return false;
    Guetteur guetteur(fenetre);
    for (int i = 0; i < n; ++i) {
        w.repaint();
        guetteur.vue = false;
        fenetre->requestUpdate();
        if (!QTest::qWaitFor([&] { return guetteur.vue; }, 5000))
            return false;
    }
    return true;
}

} // namespace

class TestFermetures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void fermetures_data();
    void fermetures();
};

void TestFermetures::initTestCase()
{
    if (QGuiApplication::platformName() != u"wayland")
        QSKIP("Wayland only: make test-wayland runs it under a compositor");
}

// A menu action that opens a modal dialog, or none for the window itself.
void TestFermetures::fermetures_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("fenêtre") << QString();
    QTest::newRow("aide") << S(u"menuAide");
    QTest::newRow("dialogue de fichier") << S(u"menuFichierCharger");
}

void TestFermetures::fermetures()
{
    QFETCH(QString, action);
    const int images = 5;
    const int avant = surLeFil, avantAilleurs = ailleurs;
    bool dessinee = false;
    {
        Fenetre w;
        RemplacerChoixFichier({});
        if (action.isEmpty()) {
            dessinee = Images(w.f(), images);
        } else {
            // The dialog, once shown, has its frames and is closed at once,
            // from its own loop.
            QTimer guetteur;
            guetteur.setInterval(10);
            QObject::connect(&guetteur, &QTimer::timeout, [&] {
                auto *dialogue = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!dialogue || !dialogue->windowHandle())
                    return;
                guetteur.stop();
                dessinee = Images(*dialogue, images);
                dialogue->reject();
            });
            guetteur.start();
            w.f().findChild<QAction *>(action)->trigger();
        }
    } // the window closed right after its frames
    QVERIFY(dessinee);
    QCOMPARE(ailleurs - avantAilleurs, 0);
    QVERIFY2(surLeFil - avant >= images, qPrintable(QString::number(surLeFil - avant)));
}

QTEST_MAIN(TestFermetures)
#include "tst_fermetures.moc"
