// The alphabetical view and the names to sort, made on a thread of their own
// while a collection is read, so that they are ready when the read ends.
//
// Given to the reader as its progress, it follows the read on the reader's
// own thread: once the titles are read it copies them, then copies each entry
// as soon as it is stored, and hands the copies to its thread, which builds
// the view (ConstructionAlphabetique, node for node as TrierArbre) and reads
// the display names (as LireNoms). That thread reads nothing of the
// collection being filled: only the copies, and the file's pieces, which it
// holds until it ends.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QList>

#include "model/collection.h"
#include "model/progression.h"
#include "tree/arbre.h"
#include "tree/collation.h"

namespace tirlou {

class VuePendantLecture : public Progression {
public:
    // `c` is the collection the reader fills with this as its progress,
    // which goes on to `progression`. `place`: how many entries wait at most
    // between the reader and the thread (the reader waits when they are all
    // taken).
    explicit VuePendantLecture(const Collection &c, Progression &progression = SansProgression(),
                               int place = 1024);
    // Waits for the thread.
    ~VuePendantLecture() override;
    VuePendantLecture(const VuePendantLecture &) = delete;
    VuePendantLecture &operator=(const VuePendantLecture &) = delete;

    void Maximum(int maximum) override;
    void Valeur(int valeur) override;
    void Visible(bool visible) override { progression_.Visible(visible); }

    struct Fait {
        std::unique_ptr<Arbre> Vue;
        NomsTries Noms; // in index order, as LireNoms gives them
    };
    // Once the read has ended: waits for the thread and gives what it made,
    // when it could make it whole for the collection as read (nothing when no
    // thread could be started, memory ran out, or the read ended with other
    // tables than it announced). Taken once.
    std::optional<Fait> Prendre();

private:
    void Construire();
    void Remettre(qint64 jusqua, bool fin);
    void Finir();

    const Collection &c_;
    Progression &progression_;

    // Only the reader's thread touches these.
    qint64 copies_ = 0; // entries copied so far
    qint64 remis_ = 0; // of which handed over
    bool fini_ = false;

    // What both threads share. `remis` carries, past the entries handed
    // over, a bit that says the read has ended.
    static constexpr qint64 kFin = qint64(1) << 62;
    std::vector<GeneriqueStocke> anneau_;
    std::atomic<qint64> remis{0};
    std::atomic<qint64> pris{0};
    std::atomic<bool> abandon{false};
    qint64 total_ = 0;
    Table<Titre> titres_;
    // The bytes the copies point into.
    QList<QByteArray> morceaux_;
    QByteArray octets_;
    std::optional<Fait> fait_;
    std::thread fil_;
};

} // namespace tirlou
