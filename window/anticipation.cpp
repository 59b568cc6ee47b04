#include "window/anticipation.h"

#include <exception>
#include <future>
#include <system_error>

#include <QIODevice>
#include <QMetaObject>
#include <QThread>

#include "tree/vues.h"
#include "window/ouverture.h"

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
        fait_.Rapport = LireFichier(fait_.Donnees, std::move(*demande.Fichier), progres_);
        // The names to sort are read on another thread while the view is
        // built: both only read the collection. What could not be made here
        // the window makes.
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
