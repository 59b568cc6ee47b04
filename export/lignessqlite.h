// The rows of the exported database, written in an open transaction.
#pragma once

#include "model/collection.h"
#include "model/lecture.h"

struct sqlite3;

namespace tirlou::sqlite {

// Every table of kTables: the collection's header, the titles, the
// channels, the entries, the people, and the links of both to the entries.
bool EcrireLignes(sqlite3 *db, const Collection &c, const RapportLecture &r);

} // namespace tirlou::sqlite
