#include "window/panneauarbre.h"

#include <algorithm>

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>

#include "model/progression.h"
#include "tree/arbre.h"
#include "tree/navigation.h"
#include "window/modelearbre.h"
#include "window/plantravail.h"
#include "window/synchroarbre.h"

namespace tirlou {

PanneauArbre::PanneauArbre(const ControlesArbre &controles, Arbre &arbre,
                           const Collection &collection, PlanTravail &plan,
                           Progression &progression, MessageStatut statut, QObject *parent)
        : QObject(parent), treeGeneriques_(controles.treeGeneriques), visu_(controles.visu),
          chkTri_(controles.chkTri), expand_(controles.expand), collapse_(controles.collapse),
          report_(controles.report), arbre_(arbre), collection_(collection), plan_(plan),
          progression_(progression), statut_(std::move(statut)),
          modele_(new ModeleArbre(arbre, this))
{
    treeGeneriques_.setModel(modele_);
    // The tree and its node store follow each other.
    new SynchroArbre(arbre_, *modele_, treeGeneriques_, this);

    connect(&visu_, &QComboBox::activated, this, &PanneauArbre::Visu_Click);
    connect(&chkTri_, &QCheckBox::clicked, this, &PanneauArbre::chkTri_Click);
    connect(&expand_, &QPushButton::clicked, this, &PanneauArbre::Expand_Click);
    connect(&collapse_, &QPushButton::clicked, this, &PanneauArbre::Collapse_Click);
    connect(&report_, &QPushButton::clicked, this, &PanneauArbre::Report_Click);
    connect(&treeGeneriques_, &QTreeView::doubleClicked, this,
            &PanneauArbre::TreeGeneriques_DblClick);
    treeGeneriques_.installEventFilter(this);
    for (QObject *o :
         {static_cast<QObject *>(&visu_), static_cast<QObject *>(&chkTri_),
          static_cast<QObject *>(visu_.view()), static_cast<QObject *>(visu_.view()->viewport())})
        o->installEventFilter(this);
}

bool PanneauArbre::eventFilter(QObject *objet, QEvent *evenement)
{
    const QEvent::Type type = evenement->type();
    if (objet == &treeGeneriques_ && type == QEvent::KeyPress)
        return TreeGeneriques_KeyDown(static_cast<QKeyEvent *>(evenement));
    // Whether the next choice comes from an arrow on the closed view list or
    // a key on the check box, rather than from the mouse or the list's popup.
    if (objet == &visu_ || objet == &chkTri_) {
        if (type == QEvent::KeyPress)
            auClavier_ = true;
        else if (type == QEvent::MouseButtonPress)
            auClavier_ = false;
    } else if (objet != &treeGeneriques_
               && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)) {
        auClavier_ = false;
    }
    return QObject::eventFilter(objet, evenement);
}

// A rebuild makes the tree visible again (a sheet or a result list that is
// shown stays in front of it), and the view reads the new nodes once, at the
// end, instead of once per node.
void PanneauArbre::Reconstruire(const std::function<void()> &construire)
{
    plan_.MontrerArbre();
    modele_->DebutReconstruction();
    construire();
    modele_->FinReconstruction();
}

void PanneauArbre::TrierArbre()
{
    Reconstruire([this] {
        tirlou::TrierArbre(arbre_, collection_, visu_.currentIndex(), chkTri_.isChecked(),
                           progression_, *this);
    });
}

void PanneauArbre::Presenter(Arbre &vue)
{
    if (visu_.currentIndex() != VueAlphabetique) {
        TrierArbre();
        return;
    }
    Reconstruire([&] { arbre_.Remplacer(vue); });
    // The bar as the build leaves it: at its last step, hidden.
    progression_.Maximum(collection_.DernierGenerique());
    progression_.Valeur(std::max(collection_.DernierGenerique(), 0));
    progression_.Visible(false);
    TerminerVue(VueAlphabetique, *this);
}

void PanneauArbre::CommeAuRetourDuFocus()
{
    if (!treeGeneriques_.hasFocus() || treeGeneriques_.currentIndex().isValid())
        return;
    const QModelIndex premiere = modele_->index(0, 0);
    if (premiere.isValid())
        treeGeneriques_.selectionModel()->setCurrentIndex(premiere, QItemSelectionModel::NoUpdate);
}

void PanneauArbre::Vider()
{
    Reconstruire([this] { arbre_.Clear(); });
    treeGeneriques_.viewport()->repaint();
}

void PanneauArbre::Visu_Click()
{
    TrierArbre();
    auClavier_ = false;
}

void PanneauArbre::chkTri_Click()
{
    if (visu_.currentIndex() > 0)
        TrierArbre();
    auClavier_ = false;
}

void PanneauArbre::Expand_Click()
{
    modele_->DebutDeploiements();
    ToutDerouler(arbre_, collection_, visu_.currentIndex(), progression_, *this);
    modele_->FinDeploiements();
}

void PanneauArbre::Collapse_Click()
{
    modele_->DebutDeploiements();
    ToutContracter(arbre_, collection_, visu_.currentIndex(), progression_, *this);
    modele_->FinDeploiements();
}

void PanneauArbre::Report_Click()
{
    Reconstruire([this] { AfficherInformations(arbre_, collection_); });
}

bool PanneauArbre::TreeGeneriques_KeyDown(QKeyEvent *evenement)
{
    switch (evenement->key()) {
    case Qt::Key_F1: emit chargementDemande(); return true;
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

void PanneauArbre::TreeGeneriques_DblClick()
{
    if (arbre_.Count() == 0)
        return;
    const int choisi = arbre_.SelectedItem();
    if (choisi < 0)
        return;
    // A group's text names no entry (unless an entry's key happens to be it).
    const int index = IndexDeNom(collection_, arbre_[choisi].Text);
    if (index >= 0)
        emit ficheDemandee(index);
}

void PanneauArbre::Statut(const QString &texte) { statut_(texte); }

void PanneauArbre::Commandes(bool deroulerContracter, bool chkTriVisible)
{
    expand_.setEnabled(deroulerContracter);
    collapse_.setEnabled(deroulerContracter);
    chkTri_.setVisible(chkTriVisible);
}

// The tree takes the focus after a build; when a sheet or a result list lies
// in front of it, the focus goes to what the user sees instead, so that
// Escape still closes the sheet and the list's keys still work. A build
// asked by an arrow on the closed view list, or a key on the check box,
// leaves the focus there: the next arrow goes on to the next view, and a
// screen reader stays on the control the user works.
void PanneauArbre::Focus()
{
    if (auClavier_ && (visu_.hasFocus() || chkTri_.hasFocus()))
        return;
    plan_.DonnerFocus();
}

} // namespace tirlou
