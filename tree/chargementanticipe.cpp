#include "tree/chargementanticipe.h"

#include <exception>
#include <future>
#include <system_error>

#include <QIODevice>
#include <QMetaObject>
#include <QThread>

#include "model/ouverturecollection.h"
#include "tree/vuelecture.h"
#include "tree/vues.h"

namespace tirlou {

ChargementAnticipe::ChargementAnticipe(QByteArray nomLocal) : nomLocal_(std::move(nomLocal))
{
    // Qt takes the first thread that uses it for its main thread: this one,
    // before the reading thread makes its first object (the file).
    QThread::currentThread();
    try {
        fil_ = std::thread(&ChargementAnticipe::Travailler, this);
    } catch (const std::system_error &) {
        // No thread: Lance() says so.
    }
}

ChargementAnticipe::~ChargementAnticipe()
{
    if (fil_.joinable())
        fil_.join();
}

void ChargementAnticipe::Travailler()
{
    FichierDemande demande = OuvrirPourCharger(nomLocal_);
    if (!demande.Fichier) {
        fait_.Refus = demande.Refus;
    } else {
        // The alphabetical view and the names are made while the file is
        // read, on a thread of their own (VuePendantLecture); only when that
        // could not be, after it.
        VuePendantLecture suivi(fait_.Donnees, progres_);
        fait_.Rapport = LireFichier(fait_.Donnees, std::move(*demande.Fichier), suivi);
        std::optional<VuePendantLecture::Fait> pendant = suivi.Prendre();
        if (pendant) {
            fait_.Vue = std::move(pendant->Vue);
            fait_.Noms = std::move(pendant->Noms);
            fait_.NomsLus = true;
        } else {
            Apres();
        }
    }
    const std::lock_guard garde(verrou_);
    fini_.store(true, std::memory_order_release);
    if (suite_) {
        // Posted to the window's thread, with what was made.
        auto fait = std::make_shared<ChargementFait>(std::move(fait_));
        QMetaObject::invokeMethod(
            contexte_, [suite = std::move(suite_), fait] { suite(std::move(*fait)); },
            Qt::QueuedConnection);
    }
}

// The view and the names after the read: the names read on another thread
// while the view is built, both only reading the collection. What could not
// be made here the window makes.
void ChargementAnticipe::Apres()
{
    std::future<NomsTries> noms;
    try {
        noms = std::async(std::launch::async, [this] { return LireNoms(fait_.Donnees); });
    } catch (const std::exception &) {
    }
    try {
        auto vue = std::make_unique<Arbre>();
        TrierArbre(*vue, fait_.Donnees, VueAlphabetique, false, SansProgression());
        fait_.Vue = std::move(vue);
    } catch (const std::exception &) {
    }
    try {
        if (noms.valid()) {
            fait_.Noms = noms.get();
            fait_.NomsLus = true;
        }
    } catch (const std::exception &) {
    }
}

void ChargementAnticipe::QuandFini(QObject *contexte, std::function<void(ChargementFait)> suite)
{
    {
        const std::lock_guard garde(verrou_);
        if (!Fini()) {
            contexte_ = contexte;
            suite_ = std::move(suite);
            return;
        }
    }
    suite(std::move(fait_));
}

} // namespace tirlou
