// The compositor's frame events handled on the GUI thread.
//
// Qt 6.4's Wayland client (Debian 12) dispatches the "frame done" events on
// a thread of its own, whose handler destroys the window's frame callback
// while the GUI thread, hiding or destroying that window (a closed dialog,
// a tool tip, the window at exit), may destroy the same callback: libwayland
// then aborts ("wl_proxy_unref: Assertion `proxy->refcount > 0' failed") or
// frees it twice. Later releases take a lock on both sides. Here that thread
// has the GUI thread dispatch its events and waits until it has: the handler
// and the windows' teardown then always run on one thread and never meet.
// The window paints into shared memory (no OpenGL), so nothing on the GUI
// thread waits for a frame. Once the application object is gone, no window
// is left and the thread dispatches its events itself again, as it must
// while Qt stops it.
//
// The function below takes the place of libwayland's own for the whole
// program (the build exports it), and calls the real one. The end of the
// program under Wayland is below too (Terminer).
#include "window/wayland.h"

#include <dlfcn.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <QCoreApplication>
#include <QGuiApplication>

struct wl_display;
struct wl_event_queue;

namespace {

using Repartir = int (*)(wl_display *, wl_event_queue *);

Repartir Vraie()
{
    static const Repartir vraie = [] {
        // Loaded already: its caller is linked with it.
        void *bibliotheque = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
        void *f = bibliotheque ? dlsym(bibliotheque, "wl_display_dispatch_queue_pending") : nullptr;
        if (!f) {
            std::fputs("tirlou : libwayland-client introuvable\n", stderr);
            std::abort();
        }
        return reinterpret_cast<Repartir>(f);
    }();
    return vraie;
}

// One wait of the event thread for the GUI thread.
struct Demande {
    wl_display *affichage;
    wl_event_queue *file;
    int resultat = 0;
    bool faite = false;
};

struct Etat {
    std::mutex verrou;
    std::condition_variable servie;
    // Lives on the GUI thread, a child of the application object, while the
    // events go there.
    QObject *gardien = nullptr;
    std::thread::id filPrincipal;
};

Etat &E()
{
    static Etat e;
    return e;
}

class Gardien : public QObject {
public:
    using QObject::QObject;
    ~Gardien() override
    {
        // Its pending requests are dropped with it: their threads dispatch
        // for themselves.
        const std::lock_guard garde(E().verrou);
        E().gardien = nullptr;
        E().servie.notify_all();
    }
};

void Servir(Demande &d)
{
    const int resultat = Vraie()(d.affichage, d.file);
    const std::lock_guard garde(E().verrou);
    d.resultat = resultat;
    d.faite = true;
    E().servie.notify_all();
}

// Called as the application object is made, on its thread, once its
// platform is up.
void Armer()
{
    // "wayland", or one of its variants ("wayland-egl"...).
    if (!QGuiApplication::platformName().startsWith(u"wayland"))
        return;
    auto *gardien = new Gardien(QCoreApplication::instance());
    const std::lock_guard garde(E().verrou);
    E().gardien = gardien;
    E().filPrincipal = std::this_thread::get_id();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Armer)

extern "C" int wl_display_dispatch_queue_pending(wl_display *affichage, wl_event_queue *file)
{
    Etat &e = E();
    std::unique_lock garde(e.verrou);
    if (!e.gardien || std::this_thread::get_id() == e.filPrincipal) {
        garde.unlock();
        return Vraie()(affichage, file);
    }
    Demande d{affichage, file};
    const auto servir = [&d] { Servir(d); };
    if (QMetaObject::invokeMethod(e.gardien, servir, Qt::QueuedConnection))
        e.servie.wait(garde, [&] { return d.faite || !e.gardien; });
    if (d.faite)
        return d.resultat;
    garde.unlock();
    return Vraie()(affichage, file);
}

namespace tirlou {

int Terminer(int statut)
{
    {
        const std::lock_guard garde(E().verrou);
        if (!E().gardien)
            return statut;
    }
    // Nothing is left to write: the viewer keeps no file open for writing.
    std::fflush(nullptr);
    std::_Exit(statut);
}

} // namespace tirlou
