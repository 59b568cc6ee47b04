// The file named on the command line, loaded from the first lines of main on
// a thread of its own, while Qt, the fonts and the window start: the thread
// decides whether the file is loaded (as the open command does), reads and
// decodes it, builds the alphabetical view's nodes and reads the names to
// sort. It makes plain data only; the window presents it on its own thread.
//
// The decision is the open command's (OuvrirPourCharger): the command line,
// the dialog and the drop load the same files and refuse the others with
// the same words.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <QByteArray>
#include <QString>

#include "model/collection.h"
#include "model/lecture.h"
#include "model/progression.h"
#include "tree/arbre.h"
#include "tree/collation.h"

namespace tirlou {

// What the thread made.
struct ChargementFait {
    QString Refus; // not empty: the file is not loaded, and why ("fichier vide"...)
    Collection Donnees;
    RapportLecture Rapport;
    // The alphabetical view, no second level; none when it could not be made.
    std::unique_ptr<Arbre> Vue;
    // The names in index order; none read when `NomsLus` is false.
    NomsTries Noms;
    bool NomsLus = false;
};

class ChargementAnticipe {
public:
    // Starts the thread on the file whose local name is `nomLocal`.
    explicit ChargementAnticipe(QByteArray nomLocal);
    // Waits for the thread.
    ~ChargementAnticipe();
    ChargementAnticipe(const ChargementAnticipe &) = delete;
    ChargementAnticipe &operator=(const ChargementAnticipe &) = delete;

    const QByteArray &NomLocal() const { return nomLocal_; }
    // False when no thread could be started: the file is then to be loaded
    // the usual way.
    bool Lance() const { return fil_.joinable(); }
    bool Fini() const { return fini_.load(std::memory_order_acquire); }
    // Hands what the thread made to `suite`, once, on the thread of
    // `contexte`: at once when the thread has finished, else through that
    // thread's event loop when it does. `contexte` owns this object, or
    // outlives it.
    void QuandFini(QObject *contexte, std::function<void(ChargementFait)> suite);

    // How far the read has gone, from any thread.
    int Maximum() const { return progres_.maximum.load(std::memory_order_relaxed); }
    int Valeur() const { return progres_.valeur.load(std::memory_order_relaxed); }

private:
    // The reader's progress, kept for the window to read.
    struct Progres : Progression {
        std::atomic<int> maximum{0};
        std::atomic<int> valeur{0};
        void Maximum(int m) override { maximum.store(m, std::memory_order_relaxed); }
        void Valeur(int v) override { valeur.store(v, std::memory_order_relaxed); }
    };

    void Travailler();
    void Apres();

    const QByteArray nomLocal_;
    ChargementFait fait_;
    Progres progres_;
    std::atomic<bool> fini_{false};
    std::mutex verrou_; // guards fini_'s change, contexte_ and suite_
    QObject *contexte_ = nullptr;
    std::function<void(ChargementFait)> suite_;
    std::thread fil_;
};

} // namespace tirlou
