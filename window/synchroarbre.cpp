#include "window/synchroarbre.h"

#include <QScopedValueRollback>
#include <QTreeView>

#include "tree/arbre.h"
#include "tree/navigation.h"
#include "window/accessibilite.h"
#include "window/modelearbre.h"

namespace tirlou {

SynchroArbre::SynchroArbre(Arbre &arbre, ModeleArbre &modele, QTreeView &vue, QObject *parent)
        : QObject(parent), arbre_(arbre), modele_(modele), vue_(vue)
{
    BrancherTiroirs(arbre_);

    // The user's openings and selection go to the store; a screen reader
    // is told of the row's new state, which Qt does not send.
    connect(&vue_, &QTreeView::expanded, this, [this](const QModelIndex &i) {
        if (synchronisation_)
            return;
        arbre_.SetExpanded(modele_.Noeud(i), true);
        SignalerDeploiement(vue_, i, true);
    });
    connect(&vue_, &QTreeView::collapsed, this, [this](const QModelIndex &i) {
        if (synchronisation_)
            return;
        arbre_.SetExpanded(modele_.Noeud(i), false);
        SignalerDeploiement(vue_, i, false);
    });
    // What the view selects, not its current row: the view makes a row
    // current without selecting it when it takes the focus with none.
    connect(vue_.selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (synchronisation_)
            return;
        const QModelIndexList choisis = vue_.selectionModel()->selectedIndexes();
        const int n = choisis.isEmpty() ? -1 : modele_.Noeud(choisis.constFirst());
        if (n >= 0)
            arbre_.SetSelected(n, true);
        else if (arbre_.SelectedItem() >= 0)
            arbre_.SetSelected(arbre_.SelectedItem(), false);
    });

    // The store's to the view.
    connect(&modele_, &ModeleArbre::deploiement, this, [this](const QModelIndex &i, bool ouvert) {
        const QScopedValueRollback garde(synchronisation_, true);
        vue_.setExpanded(i, ouvert);
    });
    connect(&modele_, &ModeleArbre::deploiements, this, &SynchroArbre::AppliquerDeploiements);
    connect(&modele_, &ModeleArbre::montrer, this,
            [this](const QModelIndex &i) { vue_.scrollTo(i); });
    connect(&modele_, &ModeleArbre::selection, this, [this](const QModelIndex &i) {
        const QScopedValueRollback garde(synchronisation_, true);
        vue_.selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    });
}

void SynchroArbre::AppliquerDeploiements()
{
    const QScopedValueRollback garde(synchronisation_, true);
    vue_.setUpdatesEnabled(false);
    vue_.collapseAll();
    QVector<int> racinesOuvertes;
    for (int n = 0; n < arbre_.Count(); ++n) {
        if (!arbre_[n].Expanded)
            continue;
        if (arbre_[n].Parent < 0)
            racinesOuvertes.append(n);
        else
            vue_.expand(modele_.IndexDe(n));
    }
    for (int n : racinesOuvertes)
        vue_.expand(modele_.IndexDe(n));
    vue_.setUpdatesEnabled(true);
}

} // namespace tirlou
