// The search panel: Enter in `txtRecherche` searches the field chosen in
// `Recherche`, selecting the next hit in the tree ("Fichier") or listing
// every hit in `ListGeneriques` in front of the tree, their number in
// `lblSomme`; from the list, a line opens its entry's sheet.
#pragma once

#include <QObject>
#include <QString>

#include "model/collection.h"
#include "window/statut.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QMouseEvent;

namespace tirlou {

class Arbre;
class ModeleListe;
class PlanTravail;
class Progression;
class TriEnFond;

// The panel's own controls.
struct ControlesRecherche {
    QLineEdit &txtRecherche;
    QComboBox &recherche;
    QListView &listGeneriques;
    QLabel &lblSomme;
};

class PanneauRecherche : public QObject {
    Q_OBJECT
public:
    // Gives the list its model. `noms` is the collection's names by display
    // name, which each listing takes its hits out of.
    PanneauRecherche(const ControlesRecherche &controles, const Collection &collection,
                     Arbre &arbre, TriEnFond &noms, PlanTravail &plan, Progression &progression,
                     MessageStatut statut, QObject *parent);

    // Recherche_Index: -1, or the last "Fichier" hit, after which the next
    // search goes on.
    int RechercheIndex() const { return rechercheIndex_; }
    // The first field chosen, as a click on it chooses it (after each load).
    void PremierChamp();

signals:
    // A line of the list opened: the sheet of entry `index`, with the
    // matches of `texte` in field `mode` marked (none when `texte` is empty).
    void ficheDemandee(int index, const QString &texte, int mode);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    bool txtRecherche_KeyDown(QKeyEvent *evenement);
    void txtRecherche_Change();
    void Recherche_Click();
    bool ListGeneriques_MouseDown(QMouseEvent *evenement);
    void ListGeneriques_DblClick();
    bool ListGeneriques_KeyDown(QKeyEvent *evenement);

    // The next hit in the tree, or every hit in the list.
    void ChercherFichier();
    void Lister(int mode);
    // The text cleared (which brings the tree back) and the status says so.
    void RienTrouve();
    QString TexteCherche() const;
    // The tree back in place of the list, the count "---".
    void FermerListe();
    // The count's caption, whole however many digits it has.
    void MontrerSomme(const QString &texte);

    QLineEdit &txtRecherche_;
    QComboBox &recherche_;
    QListView &listGeneriques_;
    // The list's viewport, which gets its mouse presses; kept, so that the
    // filter never asks the list for it while the list is being destroyed.
    QWidget *const zoneListe_;
    QLabel &lblSomme_;
    const Collection &collection_;
    Arbre &arbre_;
    TriEnFond &noms_;
    PlanTravail &plan_;
    Progression &progression_;
    MessageStatut statut_;
    ModeleListe *modeleListe_;
    const int largeurSomme_; // the count's own width, which a short count keeps
    int rechercheIndex_ = -1;
    // The text and field of the search the list shows: the sheets opened
    // from the list mark where that text matches.
    QString listeTexte_;
    int listeMode_ = -1;
};

} // namespace tirlou
