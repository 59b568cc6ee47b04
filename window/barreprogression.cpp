#include "window/barreprogression.h"

#include <algorithm>

#include <QProgressBar>

namespace tirlou {

BarreProgression::BarreProgression(QProgressBar *barre) : barre_(barre)
{
    barre_->setRange(0, maximum_);
    barre_->setValue(0);
}

void BarreProgression::Maximum(int maximum)
{
    maximum_ = maximum;
    // An empty range would turn the bar into a busy indicator: keep one step.
    barre_->setRange(0, std::max(maximum, 1));
    largeurDessinee_ = -1;
    Dessiner();
}

void BarreProgression::Valeur(int valeur)
{
    valeur_ = valeur;
    Dessiner();
}

void BarreProgression::Visible(bool visible)
{
    barre_->setVisible(visible);
    largeurDessinee_ = -1;
    if (visible)
        Dessiner();
}

void BarreProgression::Dessiner()
{
    const int haut = barre_->maximum();
    const int v = std::clamp(valeur_, 0, haut);
    const int largeur = int(qint64(barre_->width()) * v / haut);
    if (largeur == largeurDessinee_)
        return;
    largeurDessinee_ = largeur;
    barre_->setValue(v);
    if (barre_->isVisible())
        barre_->repaint();
}

} // namespace tirlou
