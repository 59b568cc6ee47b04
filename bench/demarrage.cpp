/*
 * Measures how long a program takes from its launch to the last change on an X screen, and
 * compares several programs by their medians. One object keeps a shared-memory image that the X
 * server fills, plus the last distinct copy of it. The timing loop polls that copy, so every copy
 * moves the baseline for the next comparison. The comparison runs the timing for each program in
 * turn, one process at a time, and stops at the first error.
 */
#include "bench/demarrage.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <vector>

#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

// After every Qt header: Xlib defines words Qt uses.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

extern char **environ;

namespace tirlou::banc {

// Holds the X resources, each null or false until acquired, so that the destructor can tell how
// far a constructor that returned early had got.
struct Ecran::Etat {
    Display *affichage = nullptr;
    Window racine = 0;
    XImage *image = nullptr;
    XShmSegmentInfo segment{};
    bool attache = false;
    QByteArray precedente;
};

// Each failure sets erreur_ and returns, leaving what was already acquired to the destructor.
Ecran::Ecran(const QString &affichage) : etat_(std::make_unique<Etat>())
{
    Etat &e = *etat_;
    e.affichage = XOpenDisplay(affichage.toLocal8Bit().constData());
    if (!e.affichage) {
        erreur_ = QStringLiteral("cannot open the display ") + affichage;
        return;
    }
    if (!XShmQueryExtension(e.affichage)) {
        erreur_ = QStringLiteral("the X server has no shared memory extension");
        return;
    }
    const int ecran = DefaultScreen(e.affichage);
    e.racine = RootWindow(e.affichage, ecran);
    e.image = XShmCreateImage(e.affichage, DefaultVisual(e.affichage, ecran),
                              unsigned(DefaultDepth(e.affichage, ecran)), ZPixmap, nullptr,
                              &e.segment, unsigned(DisplayWidth(e.affichage, ecran)),
                              unsigned(DisplayHeight(e.affichage, ecran)));
    if (!e.image) {
        erreur_ = QStringLiteral("cannot make a shared image of the screen");
        return;
    }
    // Sized from bytes_per_line rather than the width, as rows may be padded.
    const size_t taille = size_t(e.image->bytes_per_line) * size_t(e.image->height);
    e.segment.shmid = shmget(IPC_PRIVATE, taille, IPC_CREAT | 0600);
    if (e.segment.shmid < 0) {
        erreur_ = QStringLiteral("cannot make a shared memory segment");
        return;
    }
    // Both pointers name the same mapping: the server writes into the segment and Copier() reads
    // the pixels through the image.
    e.segment.shmaddr = e.image->data = static_cast<char *>(shmat(e.segment.shmid, nullptr, 0));
    e.segment.readOnly = False;
    e.attache = XShmAttach(e.affichage, &e.segment);
    // XShmAttach only queues a request; the round trip makes the server process it before the
    // segment is marked for removal.
    XSync(e.affichage, False);
    // Gone with its last user, even if this process is killed.
    shmctl(e.segment.shmid, IPC_RMID, nullptr);
    if (!e.attache)
        erreur_ = QStringLiteral("the X server cannot attach the shared memory");
}

Ecran::~Ecran()
{
    Etat &e = *etat_;
    if (e.attache)
        XShmDetach(e.affichage, &e.segment);
    if (e.image) {
        if (e.segment.shmaddr)
            shmdt(e.segment.shmaddr);
        // The pixels were in the segment just unmapped, so the image must not keep a pointer to
        // them.
        e.image->data = nullptr;
        XDestroyImage(e.image);
    }
    if (e.affichage)
        XCloseDisplay(e.affichage);
}

bool Ecran::Copier()
{
    Etat &e = *etat_;
    if (!Pret())
        return false;
    // A round trip: the copy is done when it returns.
    XShmGetImage(e.affichage, e.racine, e.image, 0, 0, AllPlanes);
    const qsizetype taille = qsizetype(e.image->bytes_per_line) * e.image->height;
    // The first copy finds precedente empty, so the sizes differ and it counts as a change.
    if (e.precedente.size() == taille
        && std::memcmp(e.precedente.constData(), e.image->data, size_t(taille)) == 0)
        return false;
    // A deep copy, since the next XShmGetImage overwrites the shared buffer.
    e.precedente = QByteArray(e.image->data, taille);
    return true;
}

// The view lasts only until a later Copier() replaces precedente; callers that keep the pixels
// copy them out.
QByteArrayView Ecran::Pixels() const { return etat_->precedente; }

namespace {

using Horloge = std::chrono::steady_clock;

double Depuis(Horloge::time_point t0, Horloge::time_point t)
{
    return std::chrono::duration<double>(t - t0).count();
}

} // namespace

Demarrage Chronometrer(Ecran &ecran, const QString &programme, const QStringList &args,
                       const QProcessEnvironment &env, double calme)
{
    Demarrage d;
    // Brings the baseline up to date, so that changes made before the launch are not counted as
    // the program's.
    ecran.Copier();
    const QByteArray avant = ecran.Pixels().toByteArray();

    // Everything the exec needs is made before the clock starts.
    std::vector<QByteArray> mots{QFile::encodeName(programme)};
    for (const QString &a : args)
        mots.push_back(QFile::encodeName(a));
    std::vector<QByteArray> variables;
    for (const QString &v : env.toStringList())
        variables.push_back(v.toLocal8Bit());
    // These pointers lead into mots and variables, which must stay unchanged until the spawn.
    std::vector<char *> argv, envp;
    for (QByteArray &m : mots)
        argv.push_back(m.data());
    argv.push_back(nullptr);
    for (QByteArray &v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const auto t0 = Horloge::now();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        d.Erreur = QStringLiteral("cannot start ") + programme;
        return d;
    }
    auto derniere = t0;
    bool change = false;
    // With calme at 1.0 and changes seen at 0.10 s and 0.35 s, the loop leaves at about 1.35 s and
    // reports 0.35. The 30 s limit applies only before the first change.
    for (;;) {
        const bool c = ecran.Copier();
        const auto t = Horloge::now();
        if (c) {
            derniere = t;
            change = true;
        } else if (change && Depuis(derniere, t) >= calme) {
            break;
        } else if (!change && Depuis(t0, t) > 30) {
            d.Erreur = programme + QStringLiteral(" drew nothing in 30 s");
            break;
        }
        int etat = 0;
        // A match also reaps the child, hence the direct return without the kill and wait below.
        if (waitpid(pid, &etat, WNOHANG) == pid) {
            d.Erreur = programme + QStringLiteral(" ended before its window settled");
            return d;
        }
        // Room for the server to serve the program between two copies.
        usleep(200);
    }
    d.Secondes = Depuis(t0, derniere);
    d.Image = ecran.Pixels().toByteArray();

    kill(pid, SIGTERM);
    int etat = 0;
    waitpid(pid, &etat, 0);
    // The next start finds the screen as this one did.
    const auto fin = Horloge::now();
    // Gives up after 10 s without setting an error.
    while (ecran.Pixels() != QByteArrayView(avant) && Depuis(fin, Horloge::now()) < 10) {
        ecran.Copier();
        usleep(1000);
    }
    return d;
}

Medianes Comparer(Ecran &ecran, const QList<Lance> &programmes, const QProcessEnvironment &env,
                  int fois)
{
    Medianes m;
    QList<QByteArray> images;
    QList<QList<double>> temps(programmes.size());
    // Runs fois + 1 rounds; round 0 only records the reference pictures.
    for (int tour = 0; tour <= fois && m.Erreur.isEmpty(); ++tour) {
        for (qsizetype i = 0; i < programmes.size(); ++i) {
            const Lance &p = programmes[i];
            const Demarrage d = Chronometrer(ecran, p.Programme, p.Arguments, env);
            if (!d.Erreur.isEmpty()) {
                m.Erreur = d.Erreur;
                break;
            }
            if (tour == 0) {
                images << d.Image;
                continue;
            }
            // Compares every byte, so a single differing pixel ends the whole comparison.
            if (d.Image != images[i]) {
                m.Erreur = p.Nom
                           + QStringLiteral(" settled on another picture than at its first start");
                break;
            }
            temps[i] << d.Secondes;
        }
    }
    if (!m.Erreur.isEmpty())
        return m;
    for (QList<double> &t : temps) {
        std::sort(t.begin(), t.end());
        const qsizetype n = t.size();
        // Needs fois of at least 1. Sorted times 0.2, 0.3, 0.5, 0.9 give (0.3 + 0.5) / 2 = 0.4;
        // with three times, the middle one is taken.
        m.Secondes << (n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2);
    }
    return m;
}

} // namespace tirlou::banc
