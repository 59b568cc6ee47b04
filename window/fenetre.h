// The main window frmMain: its controls at their places, its start-up, the
// wiring of its panels, and what it does itself: the menus, the links, the
// banner and loading a collection.
//
// The window holds the tables and the tree's nodes; each panel owns the
// behaviour of its controls and gets references to what it needs: the tree
// in window/panneauarbre.cpp, the sheet in window/panneaufiche.cpp, the
// search and its list in window/panneaurecherche.cpp, what lies in front of
// the work area in window/plantravail.cpp. The window's own members are in
// two files: its layout, wiring, menus, links and banner in
// window/fenetre.cpp, loading in window/chargement.cpp.
//
// Names: data members are written lowerCamelCase_, a control's member after
// its object name (`treeGeneriques_` for "TreeGeneriques"); procedures are
// verbs, handlers are named after the control and the event.
#pragma once

#include <functional>
#include <memory>

#include <QMainWindow>
#include <QString>

#include "model/collection.h"
#include "model/lecture.h"
#include "tree/arbre.h"
#include "tree/trienfond.h"
#include "tree/chargementanticipe.h"
#include "window/barreprogression.h"

class QCheckBox;
class QComboBox;
class QDropEvent;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeView;

namespace tirlou {

class BarreEtat;
class Image;
class ImageCliquable;
class PanneauArbre;
class PanneauFiche;
class PanneauRecherche;
class PlanTravail;

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmMain(QWidget *parent = nullptr);
    ~FrmMain() override;

    // A file named on the command line: loaded as the open command loads a
    // chosen file. By its local name, any bytes, as the system gave it. A
    // file not loaded (a file of 0 bytes, or one that cannot be opened)
    // leaves the collection as it was; the answer is then what the status
    // line says ("Impossible de lire « NAME » : REASON."), else empty.
    QString ChargerFichierDemande(const QByteArray &nomLocal);
    QString ChargerFichierDemande(const QString &chemin);
    // A file named on the command line that `chargement` has been loading
    // since the program started: the window presents what it made, and ends
    // as a load of that file by the open command leaves it (`refus` is then
    // told what ChargerFichierDemande would answer, when not empty). Until
    // then it says it is loading and takes no input.
    void ChargerAuDemarrage(std::unique_ptr<ChargementAnticipe> chargement,
                            std::function<void(const QString &refus)> refus = {});

    // What the window shows, for the tests and the benchmark.
    const Collection &Donnees() const;
    const Arbre &Noeuds() const;
    const BarreProgression &Progres() const;
    int RechercheIndex() const;
    QString FichierCourant() const;

    // The status message; with a date, the version and total labels too.
    // `enPlus`: words a screen reader speaks after the message, not shown.
    void RefreshStatus(const QString &status, const Variant *laDate = nullptr,
                       const QString &enPlus = QString());

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void Construire();
    void Brancher();
    void Form_Load();

    // The menus, the links, the banner.
    void menuFichierQuitter_Click();
    void menuAide_Click();
    void BandeauVORP_Click();
    void Tirlou_Click();
    void BandeauVORP_MouseMove(QObject *objet, QEvent *evenement);

    // Loading (window/chargement.cpp).
    void menuFichierCharger_Click();
    void TreeGeneriques_OLEDragDrop(QDropEvent *evenement);
    QString Charger(const QByteArray &nomLocal);
    void ChargerBase(FichierOuvert fichier);
    // What every load does before the file is read, and after.
    void Liberer();
    void Montrer(const RapportLecture &rapport, Arbre *vue = nullptr);
    QString Presenter(ChargementFait fait);
    void ToutActiver();

    // The tables and the window's variables.
    Collection collection_;
    Arbre arbre_;
    QByteArray fichier_; // Fichier: the local name of the file, any bytes
    // The entries by display name, sorted away from the window after each
    // load, taken at the collection's first listing.
    TriEnFond noms_;
    // The command line's load while it runs, what keeps input out meanwhile,
    // and the clock that shows its progress if it lasts.
    std::unique_ptr<ChargementAnticipe> anticipe_;
    std::unique_ptr<QObject> saisieIgnoree_;
    QTimer *suivi_ = nullptr;

    QWidget *fond_ = nullptr;
    Image *horizontal_ = nullptr;
    Image *vertical_ = nullptr;
    ImageCliquable *tirlou_ = nullptr;
    ImageCliquable *bandeauVORP_ = nullptr;
    QLabel *lblVersion_ = nullptr;
    QLabel *lblTotal_ = nullptr;
    QLabel *lblCopyright_ = nullptr;
    QLabel *lblCount_ = nullptr;
    QLabel *lblSomme_ = nullptr;
    QLabel *fun_ = nullptr;
    QComboBox *visu_ = nullptr;
    QPushButton *load_ = nullptr;
    QPushButton *expand_ = nullptr;
    QPushButton *collapse_ = nullptr;
    QPushButton *report_ = nullptr;
    QCheckBox *chkTri_ = nullptr;
    QComboBox *recherche_ = nullptr;
    QLineEdit *txtRecherche_ = nullptr;
    QTreeView *treeGeneriques_ = nullptr;
    QListView *listGeneriques_ = nullptr;
    QPlainTextEdit *textGenerique_ = nullptr;
    QProgressBar *progressBar_ = nullptr;
    BarreEtat *barreEtat_ = nullptr;
    // What lies in front in the work area, and who gets the keyboard.
    std::unique_ptr<PlanTravail> plan_;
    PanneauArbre *panneauArbre_ = nullptr;
    PanneauFiche *panneauFiche_ = nullptr;
    PanneauRecherche *panneauRecherche_ = nullptr;
    BarreProgression progression_;
};

} // namespace tirlou
