#include "window/barreprogression.h"

#include <algorithm>
#include <chrono>

#include <QProgressBar>

namespace tirlou {

namespace {
// About one frame of a 60 Hz screen.
constexpr qint64 kImage = 15;
} // namespace

BarreProgression::BarreProgression(QProgressBar *barre, Horloge horloge)
        : barre_(barre), horloge_(std::move(horloge))
{
    if (!horloge_)
        horloge_ = [] {
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
        };
    barre_->setRange(0, maximum_);
    barre_->setValue(0);
}

void BarreProgression::Maximum(int maximum)
{
    maximum_ = maximum;
    // An empty range would turn the bar into a busy indicator: keep one step.
    const int haut = std::max(maximum, 1);
    if (barre_->maximum() != haut) {
        barre_->setRange(0, haut);
        largeurReglee_ = -1;
    }
    Dessiner();
}

void BarreProgression::Valeur(int valeur)
{
    valeur_ = valeur;
    Dessiner();
}

void BarreProgression::Visible(bool visible)
{
    if (visible == barre_->isVisible())
        return;
    barre_->setVisible(visible);
    largeurPeinte_ = -1;
    if (visible)
        Dessiner();
}

void BarreProgression::Dessiner()
{
    const int haut = barre_->maximum();
    const int v = std::clamp(valeur_, 0, haut);
    const int largeur = int(qint64(barre_->width()) * v / haut);
    if (largeur != largeurReglee_) {
        largeurReglee_ = largeur;
        // QProgressBar::setValue repaints at once whenever the filled width
        // moves; the frame below decides instead.
        const bool peinture = barre_->updatesEnabled();
        barre_->setUpdatesEnabled(false);
        barre_->setValue(v);
        barre_->setUpdatesEnabled(peinture);
    }
    if (!barre_->isVisible() || largeur == largeurPeinte_)
        return;
    if (peinte_ && horloge_() - dernierePeinture_ < kImage)
        return;
    barre_->repaint();
    largeurPeinte_ = largeur;
    dernierePeinture_ = horloge_();
    peinte_ = true;
}

} // namespace tirlou
