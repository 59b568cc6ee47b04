// The browsing tree in the window: the views, expand and collapse all, the
// news view, and the tree's keys. The builds themselves are the core's.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QTreeView>

#include "tree/navigation.h"
#include "window/fenetre.h"
#include "window/plantravail.h"
#include "window/modelearbre.h"

namespace tirlou {

// A rebuild makes the tree visible again (a sheet or a result list that is
// shown stays in front of it), and the view reads the new nodes once, at the
// end, instead of once per node.
void FrmMain::Reconstruire(const std::function<void()> &construire)
{
    plan_->MontrerArbre();
    modele_->DebutReconstruction();
    construire();
    modele_->FinReconstruction();
}

void FrmMain::TrierArbre()
{
    Reconstruire([this] {
        tirlou::TrierArbre(arbre_, collection_, Visu_->currentIndex(), chkTri_->isChecked(),
                           progression_, *this);
    });
}

void FrmMain::Visu_Click() { TrierArbre(); }

void FrmMain::chkTri_Click()
{
    if (Visu_->currentIndex() > 0)
        TrierArbre();
}

void FrmMain::Expand_Click()
{
    modele_->DebutDeploiements();
    ToutDerouler(arbre_, collection_, Visu_->currentIndex(), progression_, *this);
    modele_->FinDeploiements();
}

void FrmMain::Collapse_Click()
{
    modele_->DebutDeploiements();
    ToutContracter(arbre_, collection_, Visu_->currentIndex(), progression_, *this);
    modele_->FinDeploiements();
}

void FrmMain::Report_Click()
{
    Reconstruire([this] { AfficherInformations(arbre_, collection_); });
}

bool FrmMain::TreeGeneriques_KeyDown(QKeyEvent *evenement)
{
    switch (evenement->key()) {
    case Qt::Key_F1: menuFichierCharger_Click(); return true;
    case Qt::Key_F5: {
        const int choisi = arbre_.SelectedItem();
        const QString cle = choisi >= 0 ? arbre_[choisi].Key : QString();
        TrierArbre();
        // A key the rebuilt view lacks (or no selection): the rebuild alone.
        const int n = choisi >= 0 ? arbre_.Trouver(cle) : -1;
        if (n >= 0)
            arbre_.EnsureVisible(n);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: TreeGeneriques_DblClick(); return true;
    default: return false;
    }
}

} // namespace tirlou
