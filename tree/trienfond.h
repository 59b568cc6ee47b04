// The names of a loaded collection sorted on a thread of their own, while the
// user looks at the tree: started after a load, taken by the first listing,
// forgotten before the next load.
#pragma once

#include <functional>
#include <future>
#include <optional>

#include "model/collection.h"
#include "tree/collation.h"

namespace tirlou {

class TriEnFond {
public:
    // What the thread does with the names read in index order: by default
    // Trier, with a collation of the thread's own.
    using Etape = std::function<void(NomsTries &)>;

    explicit TriEnFond(Etape etape = {});
    // Waits for a sort still running.
    ~TriEnFond();
    TriEnFond(const TriEnFond &) = delete;
    TriEnFond &operator=(const TriEnFond &) = delete;

    // Starts sorting the names of `c` on another thread and returns at once;
    // the thread reads a copy of the names, never `c`. The names of the
    // previous start are forgotten.
    void Lancer(const Collection &c);
    // The same with the names of the collection read already (LireNoms).
    void Lancer(NomsTries noms);
    // The sorted names of `c`, the collection of the last start: the
    // thread's, waited for; sorted here when no thread could be started or
    // the sort failed. Kept until forgotten.
    const NomsTries &Prendre(const Collection &c);
    // The names go, so that a reload takes no more memory than a load (a
    // sort still running is waited for).
    void Oublier();

private:
    Etape etape_;
    std::future<NomsTries> enCours_;
    std::optional<NomsTries> noms_;
};

} // namespace tirlou
