// Loading a collection: the open command, the drop on the tree, and the
// loading procedure that replaces the tables and rebuilds the tree.
#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProgressBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include "model/lecture.h"
#include "window/fenetre.h"
#include "window/ouverture.h"
#include "window/panneauarbre.h"
#include "window/panneaurecherche.h"

namespace tirlou {

namespace {

// Swallows the keyboard and mouse input that reached the window while a
// load kept the event loop waiting: the window takes no input during a load.
class SaisieIgnoree : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Drop: return true;
        default: return false;
        }
    }
};

// While the command line's load runs: how often its progress is looked at,
// and how long it runs before the bar shows it (a load that quick shows no
// bar).
constexpr int kSuivi = 50;
constexpr qint64 kAvantLaBarre = 300;

// The local name of a dropped file, by its bytes: a name that is not valid
// UTF-8 stays percent-encoded in the URL and is decoded back to its bytes.
// Nothing for what has no local name (another host, a NUL byte).
std::optional<QByteArray> NomLocal(const QUrl &adresse)
{
    if (!adresse.isLocalFile())
        return std::nullopt;
    const QString hote = adresse.host();
    if (!hote.isEmpty() && hote.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QByteArray nom = QByteArray::fromPercentEncoding(
        adresse.path(QUrl::FullyEncoded).toLatin1());
    if (nom.isEmpty() || nom.contains('\0'))
        return std::nullopt;
    return nom;
}

// What the status line says of a file that is not loaded.
QString TexteRefus(const QByteArray &nomLocal, const QString &raison)
{
    return QStringLiteral(u"Impossible de lire « %1 » : %2.")
        .arg(QFileInfo(QFile::decodeName(nomLocal)).fileName(), raison);
}

} // namespace

void FrmMain::menuFichierCharger_Click()
{
    const DemandeFichier demande{
        QStringLiteral("Choisissez un fichier WZK..."),
        QStringLiteral(u"Fichier de génériques (*.wzk)"),
        DossierDeDepart(QCoreApplication::applicationDirPath()),
    };
    const std::optional<QString> choisi = ChoisirFichier(this, demande);
    if (!choisi)
        return; // cancelled: nothing changes
    fichier_ = QFile::encodeName(*choisi);
    Charger(fichier_);
}

QString FrmMain::ChargerFichierDemande(const QByteArray &nomLocal)
{
    fichier_ = nomLocal;
    return Charger(nomLocal);
}

QString FrmMain::ChargerFichierDemande(const QString &chemin)
{
    return ChargerFichierDemande(QFile::encodeName(chemin));
}

QString FrmMain::FichierCourant() const { return QFile::decodeName(fichier_); }

// The open command's test, decided by opening the file once: a file of 0
// bytes, or one that cannot be opened, is not loaded and the collection on
// screen stays; the status line says why.
QString FrmMain::Charger(const QByteArray &nomLocal)
{
    FichierDemande demande = OuvrirPourCharger(nomLocal);
    if (!demande.Fichier) {
        const QString refus = TexteRefus(nomLocal, demande.Refus);
        RefreshStatus(refus);
        return refus;
    }
    ChargerBase(std::move(*demande.Fichier));
    return QString();
}

void FrmMain::TreeGeneriques_OLEDragDrop(QDropEvent *evenement)
{
    const QMimeData *donnees = evenement->mimeData();
    if (!donnees || !donnees->hasUrls() || donnees->urls().isEmpty())
        return;
    const std::optional<QByteArray> premier = NomLocal(donnees->urls().constFirst());
    if (!premier || !NomDeCollection(*premier))
        return;
    evenement->acceptProposedAction();
    fichier_ = *premier;
    // No length test: whatever the file, the loading procedure runs.
    ChargerBase(OuvrirCollection(fichier_));
}

void FrmMain::ChargerBase(FichierOuvert fichier)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Liberer();
    RefreshStatus(QStringLiteral("Chargement en cours..."));

    // The bar is on screen from 0 before the first byte is read, gets its
    // maximum once the titles are read, and moves one step per entry.
    progression_.Valeur(0);
    progression_.Visible(true);
    // At once, even when the bar painted less than a frame ago and so
    // skipped this paint: the read may keep the loop waiting.
    progressBar_->repaint();
    const RapportLecture rapport = LireFichier(collection_, std::move(fichier), progression_);
    // Sorted by display name away from the window, while the user looks at
    // the tree.
    noms_.Lancer(collection_);
    Montrer(rapport);
}

// The old collection goes before the new file is read, with its tree and
// its sorted names, so that a reload takes no more memory than a load.
void FrmMain::Liberer()
{
    panneauArbre_->Vider();
    noms_.Oublier();
    ViderCollection(collection_);
}

// The read collection on screen: the controls, the labels, the view chosen
// (the first load chooses the first), built here or, given, built already.
void FrmMain::Montrer(const RapportLecture &rapport, Arbre *vue)
{
    ToutActiver();
    panneauRecherche_->PremierChamp();
    treeGeneriques_->setToolTip(QString());
    RefreshStatus(QString(), &collection_.LaDate);
    progression_.Visible(false);
    if (visu_->currentIndex() < 0)
        visu_->setCurrentIndex(0);
    if (vue)
        panneauArbre_->Presenter(*vue);
    else
        panneauArbre_->TrierArbre();
    // A file that could not be read shows the labels of an empty
    // collection; the status line says so rather than that a view was built.
    if (!rapport.Ouvert)
        RefreshStatus(TexteRefus(fichier_, TexteEchec(rapport.Raison)));

    // What the user typed or clicked while the load ran is dropped.
    SaisieIgnoree filtre;
    qApp->installEventFilter(&filtre);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&filtre);
}

void FrmMain::ChargerAuDemarrage(std::unique_ptr<ChargementAnticipe> chargement,
                                 std::function<void(const QString &)> refus)
{
    fichier_ = chargement->NomLocal();
    if (!chargement->Lance()) {
        // No thread could read it: read here, as the open command does.
        const QString r = Charger(fichier_);
        if (!r.isEmpty() && refus)
            refus(r);
        return;
    }
    anticipe_ = std::move(chargement);
    if (!anticipe_->Fini()) {
        // Still reading: the window says so and takes no input, as during
        // any load, and shows how far the read has gone if it lasts.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RefreshStatus(QStringLiteral("Chargement en cours..."));
        saisieIgnoree_ = std::make_unique<SaisieIgnoree>();
        qApp->installEventFilter(saisieIgnoree_.get());
        suivi_ = new QTimer(this);
        suivi_->setInterval(kSuivi);
        QElapsedTimer depuis;
        depuis.start();
        connect(suivi_, &QTimer::timeout, this, [this, depuis] {
            if (depuis.elapsed() < kAvantLaBarre)
                return;
            progression_.Maximum(anticipe_->Maximum());
            progression_.Valeur(anticipe_->Valeur());
            progression_.Visible(true);
        });
        suivi_->start();
    }
    anticipe_->QuandFini(this, [this, refus](ChargementFait fait) {
        if (!fait.Refus.isEmpty() && !isVisible()) {
            // Refused before the window is on screen: told once it is, as
            // the open command tells it, for a screen reader speaks a
            // message only in a window it knows.
            QTimer::singleShot(0, this, [this, refus, pourquoi = fait.Refus] {
                ChargementFait refuse;
                refuse.Refus = pourquoi;
                const QString r = Presenter(std::move(refuse));
                if (refus)
                    refus(r);
            });
            return;
        }
        const QString r = Presenter(std::move(fait));
        if (!r.isEmpty() && refus)
            refus(r);
    });
}

// What the command line's threads made, on screen; the open command's
// answer.
QString FrmMain::Presenter(ChargementFait fait)
{
    const bool attendu = saisieIgnoree_ != nullptr;
    if (attendu) {
        qApp->removeEventFilter(saisieIgnoree_.get());
        saisieIgnoree_.reset();
        delete suivi_;
        suivi_ = nullptr;
    }
    if (!fait.Refus.isEmpty()) {
        // As the open command refuses a file: the status line says why.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        const QString refus = TexteRefus(fichier_, fait.Refus);
        RefreshStatus(refus);
        return refus;
    }
    // A window that shows nothing yet has nothing to release (nor to paint
    // empty again).
    if (arbre_.Count() > 0 || !collection_.Generiques.isEmpty() || !collection_.Titres.isEmpty())
        Liberer();
    collection_ = std::move(fait.Donnees);
    Montrer(fait.Rapport, fait.Vue.get());
    // The sort starts once the window is painted: it would only compete
    // with the paint, and no listing can be asked for before.
    if (fait.NomsLus)
        noms_.Lancer(std::move(fait.Noms));
    else
        noms_.Lancer(collection_);
    // Shown before the read ended, the window took the focus on an empty
    // tree. After the open command, the focus comes back from the dialog to
    // the filled tree, which then makes its first row current: the same
    // here.
    if (attendu)
        panneauArbre_->CommeAuRetourDuFocus();
    return QString();
}

void FrmMain::ToutActiver()
{
    for (QWidget *w : {static_cast<QWidget *>(visu_), static_cast<QWidget *>(expand_),
                       static_cast<QWidget *>(collapse_), static_cast<QWidget *>(recherche_),
                       static_cast<QWidget *>(txtRecherche_), static_cast<QWidget *>(report_),
                       static_cast<QWidget *>(treeGeneriques_)})
        w->setEnabled(true);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace tirlou
