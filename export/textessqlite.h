// The texts the full-text index covers, read straight from the collection
// as a table of SQLite's: `textes_collection (id, Intitule, Paroles)`, one
// row per entry read, the texts in UTF-8 as the entries table holds them. A
// single INSERT ... SELECT then fills the index with no table of texts
// written first.
#pragma once

#include "model/collection.h"

struct sqlite3;

namespace tirlou::sqlite {

// Makes the table known to `db`; `c` must outlive the connection.
bool DeclarerTextes(sqlite3 *db, const Collection &c);

} // namespace tirlou::sqlite
