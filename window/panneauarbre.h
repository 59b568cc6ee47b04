// The browsing tree's panel: the views chosen in `Visu` and `chkTri`, expand
// and collapse all, the news view, and what the tree does with its keys and
// a double-click. The builds are the core's; the panel runs them and sets
// the widgets' states around them.
#pragma once

#include <functional>

#include <QObject>

#include "model/collection.h"
#include "tree/vues.h"
#include "window/statut.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QPushButton;
class QTreeView;

namespace tirlou {

class Arbre;
class ModeleArbre;
class PlanTravail;
class Progression;

// The panel's own controls.
struct ControlesArbre {
    QTreeView &treeGeneriques;
    QComboBox &visu;
    QCheckBox &chkTri;
    QPushButton &expand;
    QPushButton &collapse;
    QPushButton &report;
};

class PanneauArbre : public QObject, private CoteFenetre {
    Q_OBJECT
public:
    // Gives the tree its model over `arbre`, kept in step with the view.
    PanneauArbre(const ControlesArbre &controles, Arbre &arbre, const Collection &collection,
                 PlanTravail &plan, Progression &progression, MessageStatut statut,
                 QObject *parent);

    // Rebuilds the whole tree for the view chosen in `Visu`.
    void TrierArbre();
    // The same with `vue`, the alphabetical view built already (elsewhere,
    // from the same collection), whose nodes are taken: the tree ends as
    // TrierArbre leaves it. Another view chosen is rebuilt.
    void Presenter(Arbre &vue);
    // What the tree does when it takes the focus with no row current, for a
    // tree that had the focus already when it was filled: its first row
    // made current, not selected.
    void CommeAuRetourDuFocus();
    // The tree emptied and painted at once: on a slow disk the old rows
    // would stay on screen while a file is read.
    void Vider();

signals:
    // F1: the open command.
    void chargementDemande();
    // A double-click or Enter on a node whose text names entry `index`.
    void ficheDemandee(int index);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void Reconstruire(const std::function<void()> &construire);
    void Visu_Click();
    void chkTri_Click();
    void Expand_Click();
    void Collapse_Click();
    void Report_Click();
    bool TreeGeneriques_KeyDown(QKeyEvent *evenement);
    void TreeGeneriques_DblClick();

    // What a build asks of the window.
    void Statut(const QString &texte) override;
    void Commandes(bool deroulerContracter, bool chkTriVisible) override;
    void Focus() override;

    QTreeView &treeGeneriques_;
    QComboBox &visu_;
    QCheckBox &chkTri_;
    QPushButton &expand_;
    QPushButton &collapse_;
    QPushButton &report_;
    Arbre &arbre_;
    const Collection &collection_;
    PlanTravail &plan_;
    Progression &progression_;
    MessageStatut statut_;
    ModeleArbre *modele_;
    // The choice being made comes from a key on the closed view list or on
    // the check box (not from the mouse, nor from the list's popup).
    bool auClavier_ = false;
};

} // namespace tirlou
