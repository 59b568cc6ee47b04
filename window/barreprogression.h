// The progress indicator of the window: a QProgressBar driven through the
// core's progress interface.
#pragma once

#include <functional>

#include <QtGlobal>

#include "model/progression.h"

class QProgressBar;

namespace tirlou {

class BarreProgression : public Progression {
public:
    // The time in milliseconds by which frames are counted: the monotonic
    // clock, unless a test drives its own.
    using Horloge = std::function<qint64()>;

    explicit BarreProgression(QProgressBar *barre, Horloge horloge = {});

    // A maximum not above 0 or a value outside 0..maximum never fails: the
    // bar then shows the nearest end of its range.
    void Maximum(int maximum) override;
    void Valeur(int valeur) override;
    void Visible(bool visible) override;

    int LireMaximum() const { return maximum_; }
    // The last value accepted.
    int LireValeur() const { return valeur_; }

private:
    // Draws the bar at once, though the caller's loop does not return to the
    // event loop. A repaint costs far more than a loop step (on X11 each one
    // is sent to the server), so the bar is set only when its filled width
    // changes, and painted at most once a frame: what changes in between
    // could not be seen anyway, and the event loop paints the last state
    // when the loop ends.
    void Dessiner();

    QProgressBar *barre_;
    int maximum_ = 100;
    int valeur_ = 0;
    int largeurReglee_ = -1; // filled width the bar was last set to
    int largeurPeinte_ = -1; // filled width on screen; -1 when unknown
    Horloge horloge_;
    qint64 dernierePeinture_ = 0;
    bool peinte_ = false; // painted once at least: dernierePeinture_ holds a time
};

} // namespace tirlou
