// The progress indicator of the window: a QProgressBar driven through the
// core's progress interface.
#pragma once

#include "model/progression.h"

class QProgressBar;

namespace tirlou {

class BarreProgression : public Progression {
public:
    explicit BarreProgression(QProgressBar *barre);

    // A maximum not above 0 or a value outside 0..maximum never fails: the
    // bar then shows the nearest end of its range.
    void Maximum(int maximum) override;
    void Valeur(int valeur) override;
    void Visible(bool visible) override;

    int LireMaximum() const { return maximum_; }
    // The last value accepted.
    int LireValeur() const { return valeur_; }

private:
    // Shows the value at once, though the caller's loop does not return to
    // the event loop; only when the filled width changes, since a repaint
    // costs far more than a loop step.
    void Dessiner();

    QProgressBar *barre_;
    int maximum_ = 100;
    int valeur_ = 0;
    int largeurDessinee_ = -1;
};

} // namespace tirlou
