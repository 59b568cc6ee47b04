/*
 * Brings up a private desktop session for programs under test: a virtual X server, a session bus,
 * the accessibility bus and a window manager. Demarrer starts them in that order because each step
 * uses the display or bus address obtained before it, and it stops at the first failure with a
 * message in erreur_. Environnement then hands those addresses to client programs, so it is only
 * meaningful once both are known. The destructor takes down whatever is still running.
 */
#include "bench/serveurx.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace tirlou::banc {

namespace {

// Reads the first line a program prints, waiting at most 10 s.
QByteArray PremiereLigne(QProcess &p)
{
    // One deadline covers the whole loop, so output arriving in small pieces cannot extend the
    // wait beyond it.
    QDeadlineTimer limite(10000);
    QByteArray lu;
    while (!lu.contains('\n') && !limite.hasExpired()) {
        if (!p.waitForReadyRead(int(limite.remainingTime())))
            break;
        lu += p.readAllStandardOutput();
    }
    // Without a newline indexOf gives -1 and left returns an empty array, so a partial line counts
    // as no answer, which callers treat as a failed start.
    return lu.left(lu.indexOf('\n')).trimmed();
}

} // namespace

ServeurX::~ServeurX()
{
    // Reverse order of starting: the window manager goes before the display it is connected to.
    Arreter(gestionnaire_);
    Arreter(bus_);
    Arreter(x_);
}

void ServeurX::Arreter(QProcess &p)
{
    // Also covers processes never started, as when Demarrer gave up early.
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    // A polite request first, then a forced kill after 3 s; the second wait lets the process be
    // reaped.
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

bool ServeurX::Demarrer()
{
    // The server picks a free display and prints its number.
    x_.start(QStringLiteral("Xvfb"),
             {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
              QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
              QStringLiteral("tcp")});
    const QByteArray numero = PremiereLigne(x_);
    if (numero.isEmpty()) {
        erreur_ = QStringLiteral("Xvfb did not start (apt-get install xvfb)");
        return false;
    }
    // A printed number of 99 becomes the display name ":99".
    affichage_ = u':' + QString::fromLatin1(numero);

    // The session's own runtime folder, so that the accessibility bus does
    // not meet another session's.
    QProcessEnvironment envBus = QProcessEnvironment::systemEnvironment();
    envBus.insert(QStringLiteral("XDG_RUNTIME_DIR"), dossier_.path());
    envBus.insert(QStringLiteral("DISPLAY"), affichage_);
    bus_.setProcessEnvironment(envBus);
    // With --nofork the daemon stays our direct child, so Arreter can stop it.
    bus_.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
    adresseBus_ = QString::fromLatin1(PremiereLigne(bus_));
    if (adresseBus_.isEmpty()) {
        erreur_ = QStringLiteral("dbus-daemon did not start (apt-get install dbus)");
        return false;
    }

    // A desktop session runs the accessibility bus before any program
    // starts, and Qt's bridge only looks for one that is already there.
    QProcess lanceur;
    lanceur.setProcessEnvironment(Environnement(false));
    lanceur.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                   QStringLiteral("org.a11y.Bus.GetAddress")});
    // Because of --print-reply, dbus-send waits for the answer, so exit code 0 means the service
    // has replied with an address.
    if (!lanceur.waitForFinished(10000) || lanceur.exitCode() != 0) {
        erreur_ = QStringLiteral(
            "the accessibility bus did not start (apt-get install at-spi2-core)");
        return false;
    }

    // The window manager says it is ready by making a file.
    const QString pret = dossier_.filePath(QStringLiteral("pret"));
    gestionnaire_.setProcessEnvironment(Environnement(false));
    gestionnaire_.start(QStringLiteral("openbox"),
                        {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                         QStringLiteral("touch ") + pret});
    QDeadlineTimer limite(10000);
    // Also ends early if openbox exits, rather than waiting out the 10 s.
    while (!QFile::exists(pret) && !limite.hasExpired()
           && gestionnaire_.state() != QProcess::NotRunning)
        QThread::msleep(20);
    // The loop can end for several reasons; only the file's existence proves success.
    if (!QFile::exists(pret)) {
        erreur_ = QStringLiteral("openbox did not start (apt-get install openbox)");
        return false;
    }
    return true;
}

QProcessEnvironment ServeurX::Environnement(bool accessibilite) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), affichage_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), adresseBus_);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dossier_.path());
    // Inherited values would refer to the caller's own session, not to this display.
    env.remove(QStringLiteral("XAUTHORITY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The variable is removed in the other case, so that one set in the caller's environment does
    // not switch accessibility on.
    if (accessibilite)
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    return env;
}

} // namespace tirlou::banc
