// Loading a collection: the open command, the drop on the tree, and the
// loading procedure that replaces the tables and rebuilds the tree.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QLineEdit>
#include <QTreeView>

#include "model/lecture.h"
#include "window/fenetre.h"
#include "window/modelearbre.h"
#include "window/ouverture.h"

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
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void FrmMain::menuFichierCharger_Click()
{
    const DemandeFichier demande{
        QStringLiteral("Choisissez un fichier WZK..."),
        QStringLiteral(u"Fichier de génériques (*.wzk)"),
        QCoreApplication::applicationDirPath(),
    };
    const std::optional<QString> choisi = ChoisirFichier(this, demande);
    if (!choisi)
        return; // cancelled: nothing changes
    Fichier_ = *choisi;
    Charger(Fichier_);
}

void FrmMain::ChargerFichierDemande(const QString &chemin)
{
    Fichier_ = chemin;
    Charger(chemin);
}

// The length test of the open command: a file of 0 bytes is not loaded, and
// one whose length cannot be taken ends the command.
void FrmMain::Charger(const QString &chemin)
{
    const QFileInfo info(chemin);
    if (!info.exists())
        return;
    if (info.size() != 0)
        ChargerBase();
}

void FrmMain::TreeGeneriques_OLEDragDrop(QDropEvent *evenement)
{
    const QMimeData *donnees = evenement->mimeData();
    if (!donnees || !donnees->hasUrls() || donnees->urls().isEmpty())
        return;
    const QString premier = donnees->urls().constFirst().toLocalFile();
    if (premier.right(4).compare(QLatin1String(".wzk"), Qt::CaseInsensitive) != 0)
        return;
    evenement->acceptProposedAction();
    Fichier_ = premier;
    ChargerBase();
}

void FrmMain::ChargerBase()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Reconstruire([this] { arbre_.Clear(); });
    collection_.DernierGenerique = -1;
    collection_.DernierTitre = -1;
    RefreshStatus(QStringLiteral("Chargement en cours..."));

    // Reads the header, the titles and the entries; the progress bar is
    // shown from 0, gets its maximum once the titles are read, and moves
    // one step per entry.
    ChargerFichier(collection_, Fichier_, progression_);

    ToutActiver();
    Recherche_->setCurrentIndex(0);
    Recherche_Click();
    TreeGeneriques_->setToolTip(QString());
    RefreshStatus(QString(), &collection_.LaDate);
    progression_.Visible(false);
    if (Visu_->currentIndex() < 0) {
        Visu_->setCurrentIndex(0);
        Visu_Click();
    } else {
        TrierArbre();
    }

    // What the user typed or clicked while the load ran is dropped.
    SaisieIgnoree filtre;
    qApp->installEventFilter(&filtre);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&filtre);
}

void FrmMain::ToutActiver()
{
    for (QWidget *w : {static_cast<QWidget *>(Visu_), static_cast<QWidget *>(Expand_),
                       static_cast<QWidget *>(Collapse_), static_cast<QWidget *>(Recherche_),
                       static_cast<QWidget *>(txtRecherche_), static_cast<QWidget *>(Report_),
                       static_cast<QWidget *>(TreeGeneriques_)})
        w->setEnabled(true);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace tirlou
