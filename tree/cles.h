// Loops that read the key of every entry, in index order.
#pragma once

#include "model/collection.h"

namespace tirlou {

// Asks the processor for the bytes of entry `i`'s key, some entries before
// the loop reads them: the keys lie a record apart in the file's pieces,
// each on a line the cache has not seen, so that a loop over every key
// otherwise waits on each. Nothing past the table.
inline void PrechargerCle(const Collection &c, int i)
{
    if (i < c.Generiques.Stockes())
        __builtin_prefetch(c.Generiques.Enregistrement(i).Debut);
}
// How many entries ahead.
inline constexpr int AvanceCles = 16;

} // namespace tirlou
