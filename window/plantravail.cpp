/*
 * Switches panels by visibility alone: no current panel is stored, and DonnerFocus reads the
 * widgets' own state.
 */
#include "window/plantravail.h"

#include <QWidget>

namespace tirlou {

void PlanTravail::MontrerArbre() { arbre_.setVisible(true); }

void PlanTravail::MontrerListe()
{
    arbre_.setVisible(false);
    liste_.setVisible(true);
}

void PlanTravail::FermerListe()
{
    arbre_.setVisible(true);
    liste_.setVisible(false);
}

void PlanTravail::MontrerFiche()
{
    fiche_.setVisible(true);
    // The list keeps its state, so closing the sheet uncovers it again.
    arbre_.setVisible(false);
    fiche_.setFocus();
}

void PlanTravail::FermerFiche()
{
    arbre_.setVisible(true);
    fiche_.setVisible(false);
    // Must follow the hiding: DonnerFocus tests the sheet first and would choose it while still
    // visible.
    DonnerFocus();
}

void PlanTravail::DonnerFocus() const
{
    if (fiche_.isVisible())
        fiche_.setFocus();
    else if (liste_.isVisible())
        liste_.setFocus();
    else
        arbre_.setFocus();
}

} // namespace tirlou
