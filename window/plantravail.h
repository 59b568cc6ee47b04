// The work area's three panels, stacked at one place: the tree, the result
// list over it, the entry sheet over both. What lies in front, and so who
// gets the keyboard, is decided here only.
#pragma once

class QWidget;

namespace tirlou {

class PlanTravail {
public:
    PlanTravail(QWidget &arbre, QWidget &liste, QWidget &fiche)
            : arbre_(arbre), liste_(liste), fiche_(fiche)
    {
    }

    // The tree shown again; a list or a sheet that is shown stays over it.
    void MontrerArbre();
    // The list in front of the tree, and back behind it (the tree shown).
    void MontrerListe();
    void FermerListe();
    // The sheet in front, with the keyboard; closed, the keyboard goes to
    // what is in front again.
    void MontrerFiche();
    void FermerFiche();

    // The keyboard to what is in front: the sheet, else the list, else the tree.
    void DonnerFocus() const;

private:
    QWidget &arbre_;
    QWidget &liste_;
    QWidget &fiche_;
};

} // namespace tirlou
