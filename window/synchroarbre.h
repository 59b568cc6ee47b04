// Keeps the browsing tree's node store and its QTreeView in step: what the
// user opens, closes and selects goes to the store, what the store opens,
// closes, selects and shows goes to the view.
#pragma once

#include <QObject>

class QTreeView;

namespace tirlou {

class Arbre;
class ModeleArbre;

class SynchroArbre : public QObject {
    Q_OBJECT
public:
    SynchroArbre(Arbre &arbre, ModeleArbre &modele, QTreeView &vue, QObject *parent = nullptr);

private:
    // Every opening of the store applied to the view in one pass: the view
    // lays itself out once instead of once per node.
    void AppliquerDeploiements();

    Arbre &arbre_;
    ModeleArbre &modele_;
    QTreeView &vue_;
    // True while the view follows the store, so that the view's own signals
    // are not taken for the user's.
    bool synchronisation_ = false;
};

} // namespace tirlou
