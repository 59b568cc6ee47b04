// A program's start as its user sees it: from the exec to the moment the
// screen stops changing, watched from outside through shared-memory copies of
// the X server's root window.
#pragma once

#include <memory>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tirlou::banc {

// The root window of one X display, copied whole as often as asked.
class Ecran {
public:
    explicit Ecran(const QString &affichage);
    ~Ecran();
    Ecran(const Ecran &) = delete;
    Ecran &operator=(const Ecran &) = delete;

    // False, with the reason in Erreur(), when the display or its shared
    // memory extension cannot be used.
    bool Pret() const { return erreur_.isEmpty(); }
    QString Erreur() const { return erreur_; }

    // Copies the screen; true when it differs from the previous copy.
    bool Copier();
    // The last copy's pixels.
    QByteArrayView Pixels() const;

private:
    struct Etat;
    std::unique_ptr<Etat> etat_;
    QString erreur_;
};

struct Demarrage {
    double Secondes = 0; // from just before the exec to the last change
    QByteArray Image; // what the screen settled on
    QString Erreur; // the program did not start or drew nothing
};

// Starts `programme` with `args` and `env` (on the display `ecran` watches),
// and times it until the screen has stayed still `calme` seconds after a
// change: the time of that last change. Then ends the program and waits for
// the screen to be as it was before it started.
Demarrage Chronometrer(Ecran &ecran, const QString &programme, const QStringList &args,
                       const QProcessEnvironment &env, double calme = 1.0);

// A program to start, by name.
struct Lance {
    QString Nom;
    QString Programme;
    QStringList Arguments;
};

struct Medianes {
    QList<double> Secondes; // the median of each program, in the order given
    QString Erreur;
};

// Starts each program `fois` times, taking turns (one of each, then again),
// after a first start of each that is not counted: every counted start must
// settle on the picture of that first one, so that each time is the time to
// the same screen.
Medianes Comparer(Ecran &ecran, const QList<Lance> &programmes, const QProcessEnvironment &env,
                  int fois);

} // namespace tirlou::banc
