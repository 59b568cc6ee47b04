#include "tree/vuelecture.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <system_error>
#include <utility>

#include "tree/cles.h"
#include "tree/vues.h"

namespace tirlou {

namespace {

// Entries handed over at a time: each hand-over wakes the other thread.
constexpr qint64 kLot = 64;

} // namespace

VuePendantLecture::VuePendantLecture(const Collection &c, Progression &progression, int place)
        : c_(c), progression_(progression), anneau_(size_t(std::max(place, 1)))
{
}

VuePendantLecture::~VuePendantLecture()
{
    Finir();
    if (fil_.joinable())
        fil_.join();
}

void VuePendantLecture::Maximum(int maximum)
{
    progression_.Maximum(maximum);
    // Once, when the titles are read and before the first entry.
    if (fil_.joinable() || fini_ || copies_ > 0)
        return;
    total_ = std::max(maximum, 0);
    titres_ = c_.Titres;
    morceaux_ = c_.Morceaux;
    octets_ = c_.Octets;
    try {
        fil_ = std::thread(&VuePendantLecture::Construire, this);
    } catch (const std::system_error &) {
        // No thread: Prendre() gives nothing, and the view is built after.
    }
}

void VuePendantLecture::Valeur(int valeur)
{
    progression_.Valeur(valeur);
    if (!fil_.joinable() || fini_)
        return;
    const qint64 place = qint64(anneau_.size());
    // Entry `valeur - 1` is stored: copied with those before it.
    while (copies_ < valeur && copies_ < total_) {
        qint64 p = pris.load(std::memory_order_acquire);
        if (copies_ - p >= place) {
            Remettre(copies_, false);
            while (copies_ - p >= place && !abandon.load(std::memory_order_acquire)) {
                pris.wait(p, std::memory_order_acquire);
                p = pris.load(std::memory_order_acquire);
            }
        }
        if (abandon.load(std::memory_order_acquire))
            return;
        anneau_[size_t(copies_ % place)] = c_.Generiques.Enregistrement(copies_);
        ++copies_;
    }
    if (copies_ - remis_ >= kLot || copies_ == total_)
        Remettre(copies_, false);
}

// On the reader's thread: the entries up to `jusqua` go to the other thread,
// with the pieces they point into.
void VuePendantLecture::Remettre(qint64 jusqua, bool fin)
{
    morceaux_ = c_.Morceaux;
    octets_ = c_.Octets;
    remis_ = jusqua;
    remis.store(jusqua | (fin ? kFin : 0), std::memory_order_release);
    remis.notify_one();
}

void VuePendantLecture::Finir()
{
    if (fini_)
        return;
    fini_ = true;
    if (fil_.joinable())
        Remettre(copies_, true);
}

void VuePendantLecture::Construire()
{
    const qint64 place = qint64(anneau_.size());
    qint64 i = 0;
    try {
        auto vue = std::make_unique<Arbre>();
        vue->Reserver(int(total_ + titres_.size() + 64));
        ConstructionAlphabetique construction(*vue, AjouterRacine(*vue, VueAlphabetique), titres_);
        NomsTries noms;
        noms.total = total_;
        noms.noms.reserve(total_);
        noms.entrees.reserve(total_);
        for (;;) {
            const qint64 r = remis.load(std::memory_order_acquire);
            const qint64 jusqua = r & ~kFin;
            for (; i < jusqua; ++i) {
                // The keys, as in every loop over them, asked for ahead.
                if (i + AvanceCles < jusqua)
                    __builtin_prefetch(anneau_[size_t((i + AvanceCles) % place)].Debut);
                if (auto nom = construction.Ajouter(anneau_[size_t(i % place)])) {
                    noms.noms.append(std::move(*nom));
                    noms.entrees.append(int(i));
                }
                if ((i + 1) % kLot == 0) {
                    pris.store(i + 1, std::memory_order_release);
                    pris.notify_one();
                }
            }
            pris.store(i, std::memory_order_release);
            pris.notify_one();
            if (i >= total_ || (r & kFin))
                break;
            remis.wait(r, std::memory_order_acquire);
        }
        if (i == total_)
            fait_ = Fait{std::move(vue), std::move(noms)};
    } catch (const std::exception &) {
        // No room: the reader stops waiting for this thread, which takes
        // nothing more.
        abandon.store(true, std::memory_order_release);
        pris.store(std::numeric_limits<qint64>::max() / 2, std::memory_order_release);
        pris.notify_one();
    }
}

std::optional<VuePendantLecture::Fait> VuePendantLecture::Prendre()
{
    Finir();
    if (fil_.joinable())
        fil_.join();
    // Made for the tables the read announced: the read must have kept them.
    if (!fait_ || abandon.load() || c_.Generiques.size() != total_
        || c_.Titres.size() != titres_.size())
        return std::nullopt;
    return std::exchange(fait_, std::nullopt);
}

} // namespace tirlou
