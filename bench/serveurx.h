// A private X desktop for measuring the window where users run it: an X
// server of its own (Xvfb), a window manager (openbox) and, for the
// accessibility runs, a session bus on which the accessibility bus starts.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace tirlou::banc {

class ServeurX {
public:
    ServeurX() = default;
    ~ServeurX();
    ServeurX(const ServeurX &) = delete;
    ServeurX &operator=(const ServeurX &) = delete;

    // Starts the server, the window manager and the session bus; false, with
    // the reason in Erreur(), when one of them does not start.
    bool Demarrer();
    QString Erreur() const { return erreur_; }

    // The environment of a program shown on this desktop through the xcb
    // platform, with Qt's accessibility bridge forced on or left to the
    // desktop's setting (off, as when no screen reader runs).
    QProcessEnvironment Environnement(bool accessibilite) const;
    // The display's name, ":N".
    QString Affichage() const { return affichage_; }

private:
    void Arreter(QProcess &p);

    QTemporaryDir dossier_;
    QProcess x_;
    QProcess gestionnaire_;
    QProcess bus_;
    QString affichage_;
    QString adresseBus_;
    QString erreur_;
};

} // namespace tirlou::banc
