#include "window/panneaurecherche.h"

#include <algorithm>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>

#include "model/cp1252.h"
#include "search/recherche.h"
#include "tree/arbre.h"
#include "tree/trienfond.h"
#include "window/modeleliste.h"
#include "window/plantravail.h"

namespace tirlou {

PanneauRecherche::PanneauRecherche(const ControlesRecherche &controles,
                                   const Collection &collection, Arbre &arbre, TriEnFond &noms,
                                   PlanTravail &plan, Progression &progression,
                                   MessageStatut statut, QObject *parent)
        : QObject(parent), txtRecherche_(controles.txtRecherche), recherche_(controles.recherche),
          listGeneriques_(controles.listGeneriques),
          zoneListe_(controles.listGeneriques.viewport()), lblSomme_(controles.lblSomme),
          collection_(collection), arbre_(arbre), noms_(noms), plan_(plan),
          progression_(progression), statut_(std::move(statut)),
          modeleListe_(new ModeleListe(this)), largeurSomme_(controles.lblSomme.width())
{
    listGeneriques_.setModel(modeleListe_);
    connect(&recherche_, &QComboBox::activated, this, &PanneauRecherche::Recherche_Click);
    connect(&txtRecherche_, &QLineEdit::textChanged, this, &PanneauRecherche::txtRecherche_Change);
    for (QObject *o :
         {static_cast<QObject *>(&txtRecherche_), static_cast<QObject *>(&listGeneriques_),
          static_cast<QObject *>(zoneListe_)})
        o->installEventFilter(this);
}

bool PanneauRecherche::eventFilter(QObject *objet, QEvent *evenement)
{
    const QEvent::Type type = evenement->type();
    if (objet == &txtRecherche_ && type == QEvent::KeyPress)
        return txtRecherche_KeyDown(static_cast<QKeyEvent *>(evenement));
    if (objet == &listGeneriques_ && type == QEvent::KeyPress)
        return ListGeneriques_KeyDown(static_cast<QKeyEvent *>(evenement));
    if (objet == zoneListe_) {
        if (type == QEvent::MouseButtonPress)
            return ListGeneriques_MouseDown(static_cast<QMouseEvent *>(evenement));
        if (type == QEvent::MouseButtonDblClick) {
            ListGeneriques_DblClick();
            return false;
        }
    }
    return QObject::eventFilter(objet, evenement);
}

void PanneauRecherche::PremierChamp()
{
    recherche_.setCurrentIndex(0);
    Recherche_Click();
}

// The search text lower-cased, accented capitals too, as the fields are.
QString PanneauRecherche::TexteCherche() const { return Minuscules(txtRecherche_.text()); }

bool PanneauRecherche::txtRecherche_KeyDown(QKeyEvent *evenement)
{
    const int touche = evenement->key();
    if (touche == Qt::Key_Backspace) {
        // One Backspace clears the whole text, wherever the caret is.
        txtRecherche_.setText(QString());
        rechercheIndex_ = -1;
        return false;
    }
    if (touche != Qt::Key_Return && touche != Qt::Key_Enter)
        return false;
    if (txtRecherche_.text().isEmpty())
        return true;
    const int mode = recherche_.currentIndex();
    if (mode == ModeFichier)
        ChercherFichier();
    else
        Lister(mode);
    return true;
}

void PanneauRecherche::ChercherFichier()
{
    rechercheIndex_ = Rechercher(collection_, TexteCherche(), rechercheIndex_, ModeFichier,
                                 progression_);
    if (rechercheIndex_ == -1) {
        RienTrouve();
        return;
    }
    // A hit the current view leaves out has no node: nothing is shown, and
    // the next Enter goes on after it.
    const int n = arbre_.Trouver(Decoder1252(collection_.Generiques[rechercheIndex_].NomFichier));
    if (n >= 0) {
        arbre_.EnsureVisible(n);
        arbre_.SetSelected(n, true);
        // The keys stay in the box and the line shows nothing: the found
        // entry's name is spoken alone.
        statut_.Annoncer(arbre_[n].Text);
    }
}

// Every hit in one pass, the progress bar shown once for all of them; the
// listing goes on after a hit kept from a "Fichier" search.
void PanneauRecherche::Lister(int mode)
{
    QVector<int> touches = Touches(collection_, TexteCherche(), mode, progression_);
    touches.erase(touches.begin(),
                  std::upper_bound(touches.begin(), touches.end(), rechercheIndex_));
    rechercheIndex_ = -1;
    if (touches.isEmpty()) {
        RienTrouve();
        return;
    }
    // The collection's names are sorted once per load; each listing takes
    // its hits out of that order.
    modeleListe_->Remplir(NomsDesEntrees(noms_.Prendre(collection_), touches));
    plan_.MontrerListe();
    listeTexte_ = TexteCherche();
    listeMode_ = mode;
    const QString nombre = QString::number(modeleListe_->Nombre());
    MontrerSomme(nombre);
    statut_(nombre + QStringLiteral(u" éléments sélectionnés."));
}

void PanneauRecherche::RienTrouve()
{
    txtRecherche_.setText(QString());
    statut_(QStringLiteral(u"La recherche n'a rien donné."));
}

void PanneauRecherche::txtRecherche_Change()
{
    QPalette p = txtRecherche_.palette();
    p.setColor(QPalette::Base,
               txtRecherche_.text().isEmpty() ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::white));
    txtRecherche_.setPalette(p);
    rechercheIndex_ = -1;
    FermerListe();
}

void PanneauRecherche::Recherche_Click()
{
    rechercheIndex_ = -1;
    // A choice list's new value, which a screen reader does not say of
    // itself while it has the keys.
    if (recherche_.hasFocus())
        statut_.Annoncer(recherche_.currentText());
}

bool PanneauRecherche::ListGeneriques_MouseDown(QMouseEvent *evenement)
{
    if (evenement->button() != Qt::RightButton)
        return false;
    FermerListe();
    return true;
}

void PanneauRecherche::ListGeneriques_DblClick()
{
    // No item selected: nothing, even when an entry without a key would
    // answer to the empty text.
    const QModelIndexList choisis = listGeneriques_.selectionModel()->selectedIndexes();
    if (choisis.isEmpty())
        return;
    const int index = IndexDeNom(collection_, choisis.constFirst().data().toString());
    if (index < 0)
        return;
    // A search text changed since the list was made marks nothing.
    const bool marquer = TexteCherche() == listeTexte_;
    emit ficheDemandee(index, marquer ? listeTexte_ : QString(), listeMode_);
}

// Beyond the mouse: Enter opens the chosen line's sheet too, and Escape
// leaves the list, so that it can be used from the keyboard.
bool PanneauRecherche::ListGeneriques_KeyDown(QKeyEvent *evenement)
{
    const int touche = evenement->key();
    if (touche == Qt::Key_Escape) {
        // As a right press does: the keyboard's way back to the tree.
        FermerListe();
        plan_.DonnerFocus();
        return true;
    }
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
        // The line the keyboard is on is the one read out, selected or not
        // (tabbing into the list selects none).
        const QModelIndex courant = listGeneriques_.currentIndex();
        if (courant.isValid())
            listGeneriques_.selectionModel()->select(courant, QItemSelectionModel::ClearAndSelect);
        ListGeneriques_DblClick();
        return true;
    }
    return false;
}

void PanneauRecherche::FermerListe()
{
    plan_.FermerListe();
    MontrerSomme(QStringLiteral("---"));
}

void PanneauRecherche::MontrerSomme(const QString &texte)
{
    lblSomme_.setText(texte);
    // A short count keeps the label's own width; a longer one takes the
    // free room to its right, up to the work area.
    const int libre = listGeneriques_.x() - lblSomme_.x();
    const int besoin = lblSomme_.fontMetrics().horizontalAdvance(texte)
                       + std::max(0, lblSomme_.indent())
                       + 2 * (lblSomme_.margin() + lblSomme_.frameWidth());
    lblSomme_.resize(std::clamp(besoin, largeurSomme_, std::max(largeurSomme_, libre)),
                     lblSomme_.height());
}

} // namespace tirlou
