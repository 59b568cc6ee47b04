#include "tree/trienfond.h"

#include <exception>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QCollator>

namespace tirlou {

TriEnFond::TriEnFond(Etape etape) : etape_(std::move(etape)) { }

TriEnFond::~TriEnFond() = default;

void TriEnFond::Lancer(const Collection &c)
{
    Oublier();
    NomsTries noms;
    try {
        noms = LireNoms(c);
    } catch (const std::exception &) {
        return; // no room for the names: taken, they are sorted here
    }
    Lancer(std::move(noms));
}

void TriEnFond::Lancer(NomsTries noms)
{
    Oublier();
    try {
        enCours_ = std::async(std::launch::async, [etape = etape_, n = std::move(noms)]() mutable {
            if (etape)
                etape(n);
            else
                Trier(n, NouvelleCollation());
#ifdef __GLIBC__
            // The sort keys were on this thread's own heap, which nothing
            // reuses: its free pages, and the other heaps' free ones, go back
            // to the system.
            malloc_trim(0);
#endif
            return n;
        });
    } catch (const std::exception &) {
        enCours_ = {}; // no thread, or no room for the names: taken, they are sorted here
    }
}

const NomsTries &TriEnFond::Prendre(const Collection &c)
{
    if (noms_)
        return *noms_;
    if (enCours_.valid()) {
        try {
            noms_ = enCours_.get();
        } catch (const std::exception &) {
        }
        enCours_ = {};
    }
    if (!noms_)
        noms_ = TrierEntrees(c);
    return *noms_;
}

void TriEnFond::Oublier()
{
    noms_.reset();
    enCours_ = {};
}

} // namespace tirlou
