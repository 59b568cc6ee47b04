// The collection as one SQLite database, for questions asked in SQL: the
// titles and entries, the people and channels each in a table of their own
// linked to the entries with their role, and a full-text index over the
// song titles and lyrics. docs/export.md gives the schema and examples.
//
// The database is written under a temporary name beside its destination and
// renamed at the end: a file already there is replaced whole, and an export
// that fails or is interrupted leaves the destination as it was.
#pragma once

#include <QByteArray>
#include <QString>

#include "model/collection.h"
#include "model/lecture.h"

namespace tirlou {

// PRAGMA user_version of the databases written, raised with every change of
// the schema.
inline constexpr int VersionSchemaSqlite = 1;

// Writes the records read of `c` to the database `chemin` (the local name,
// any bytes). Returns the reason it could not, in French, or an empty text.
QString ExporterSqlite(const Collection &c, const RapportLecture &r, const QByteArray &chemin);

// Removes the temporary files an export is writing at this moment, if any:
// for a signal handler, where it is safe to call.
void EffacerBasesEnCours();

} // namespace tirlou
