// The main window frmMain: its controls at their places, its start-up, and
// the handlers of its events, each named after the control and the event.
// The handlers are thin: they call the core, then set the widgets' states.
//
// The handlers live beside what they serve: loading in window/chargement.cpp,
// the tree in window/panneauarbre.cpp, the sheet panel in
// window/panneaufiche.cpp, the search panel in window/panneaurecherche.cpp;
// the menus, the links and the banner in window/fenetre.cpp.
#pragma once

#include <functional>
#include <memory>
#include <future>
#include <optional>

#include <QMainWindow>
#include <QString>

#include "model/collection.h"
#include "tree/arbre.h"
#include "tree/collation.h"
#include "tree/vues.h"
#include "window/barreprogression.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDropEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace tirlou {

class BarreEtat;
class Image;
class ImageCliquable;
class ModeleArbre;
class PlanTravail;
class ModeleListe;

class FrmMain : public QMainWindow, private CoteFenetre {
    Q_OBJECT
public:
    explicit FrmMain(QWidget *parent = nullptr);
    ~FrmMain() override;

    // A file named on the command line: loaded as the open command loads a
    // chosen file (a file of 0 bytes, or one whose length cannot be taken,
    // is not loaded). By its local name, any bytes, as the system gave it.
    void ChargerFichierDemande(const QByteArray &nomLocal);
    void ChargerFichierDemande(const QString &chemin);

    // What the window shows, for the tests and the benchmark.
    const Collection &Donnees() const { return collection_; }
    const Arbre &Noeuds() const { return arbre_; }
    const BarreProgression &Progres() const { return progression_; }
    int RechercheIndex() const { return Recherche_Index_; }
    QString FichierCourant() const;

    // The status message; with a date, the version and total labels too.
    void RefreshStatus(const QString &status, const Variant *laDate = nullptr);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void Construire();
    void Form_Load();
    void Brancher();

    // Loading (window/chargement.cpp).
    void menuFichierCharger_Click();
    void TreeGeneriques_OLEDragDrop(QDropEvent *evenement);
    void ChargerBase();
    void ToutActiver();
    void Charger(const QByteArray &nomLocal);

    // The menus, the links, the banner.
    void menuFichierQuitter_Click();
    void menuAide_Click();
    void BandeauVORP_Click();
    void Tirlou_Click();

    // The tree (window/panneauarbre.cpp): views, expand and collapse all, keys.
    void Reconstruire(const std::function<void()> &construire);
    void TrierArbre();
    void Visu_Click();
    void chkTri_Click();
    void Expand_Click();
    void Collapse_Click();
    void Report_Click();
    bool TreeGeneriques_KeyDown(QKeyEvent *evenement);

    // The sheet panel (window/panneaufiche.cpp).
    void TreeGeneriques_DblClick();
    void ListGeneriques_DblClick();
    // Shows the sheet of entry `index`; its text.
    QString MontrerFiche(int index);
    void RetenirListe();
    void MarquerFiche(int index, const QString &fiche);
    bool MarqueSuivante();
    bool TextGenerique_KeyDown(QKeyEvent *evenement);
    bool TextGenerique_MouseDown(QMouseEvent *evenement);
    void FermerFiche();

    // The search panel (window/panneaurecherche.cpp).
    bool txtRecherche_KeyDown(QKeyEvent *evenement);
    void txtRecherche_Change();
    void Recherche_Click();
    bool ListGeneriques_MouseDown(QMouseEvent *evenement);
    QString TexteCherche() const;
    void TrierNomsEnFond();
    NomsTries OrdreDesNoms();
    void OublierNoms();
    // The tree back in place of the list, the count "---".
    void FermerListe();
    // The count's caption, whole however many digits it has.
    void MontrerSomme(const QString &texte);

    // What a build asks of the window.
    void Statut(const QString &texte) override;
    void Commandes(bool deroulerContracter, bool chkTriVisible) override;
    void Focus() override;

    // The tables and the window's variables.
    Collection collection_;
    Arbre arbre_;
    QByteArray Fichier_; // the local name of the file, any bytes
    int Recherche_Index_ = -1;
    // The text and field of the search the result list shows: the sheets
    // opened from the list mark where that text matches.
    QString listeTexte_;
    int listeMode_ = -1;

    QWidget *fond_ = nullptr;
    Image *Horizontal_ = nullptr;
    Image *Vertical_ = nullptr;
    ImageCliquable *Tirlou_ = nullptr;
    ImageCliquable *BandeauVORP_ = nullptr;
    QLabel *lblVersion_ = nullptr;
    QLabel *lblTotal_ = nullptr;
    QLabel *lblCopyright_ = nullptr;
    QLabel *lblCount_ = nullptr;
    QLabel *lblSomme_ = nullptr;
    QLabel *Fun_ = nullptr;
    QComboBox *Visu_ = nullptr;
    QPushButton *Load_ = nullptr;
    QPushButton *Expand_ = nullptr;
    QPushButton *Collapse_ = nullptr;
    QPushButton *Report_ = nullptr;
    QCheckBox *chkTri_ = nullptr;
    QComboBox *Recherche_ = nullptr;
    QLineEdit *txtRecherche_ = nullptr;
    QTreeView *TreeGeneriques_ = nullptr;
    QListView *ListGeneriques_ = nullptr;
    QPlainTextEdit *TextGenerique_ = nullptr;
    QProgressBar *ProgressBar_ = nullptr;
    BarreEtat *barreEtat_ = nullptr;
    ModeleArbre *modele_ = nullptr;
    ModeleListe *modeleListe_ = nullptr;
    // What lies in front in the work area, and who gets the keyboard.
    std::unique_ptr<PlanTravail> plan_;
    // The entries by display name: sorted on another thread after each
    // load, taken at the collection's first listing.
    std::optional<NomsTries> ordre_;
    std::future<NomsTries> ordreEnCours_;
    BarreProgression progression_;
};

} // namespace tirlou
