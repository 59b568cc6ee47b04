// The rows of the exported database, written in an open transaction.
#pragma once

#include "model/collection.h"
#include "model/lecture.h"

struct sqlite3;

namespace tirlou::sqlite {

// Every table of kTables: the collection's header, the titles, the
// channels, the entries, the people, and the links of both to the entries.
bool EcrireLignes(sqlite3 *db, const Collection &c, const RapportLecture &r);

// The texts the full-text index covers, the song titles and the lyrics, as
// the entries table holds them, into a table `generiques (id, Intitule,
// Paroles)`.
bool EcrireTextes(sqlite3 *db, const Collection &c);

} // namespace tirlou::sqlite
