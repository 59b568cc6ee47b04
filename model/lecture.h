// Reading a collection file into the tables.
//
// The file has no signature and no checksum; damage shows only as a field
// that cannot be read. Reading then stops at that field and every field after
// it, in the same record and in all later records, keeps its empty value,
// while the tables keep the sizes the header announced. No length read from
// the file is trusted: allocations are bounded by the file's size and by the
// 16-bit record counts.
//
// Last indexes in the header: below -1 they read as -1 (an empty table);
// 32,767, one above the format's largest, is taken as it stands and gives
// 32,768 records, so that no entry of such a file is lost.
#pragma once

#include <QByteArray>
#include <QString>

#include "model/collection.h"

namespace tirlou {

class Progression;

enum class Arret {
    Aucun,         // every announced record was read
    FinPrematuree, // the file ended inside a field
    // A field could not be decoded: an unknown variant type, or a byte list
    // that cannot be right (a negative lower bound, or several dimensions
    // whose size does not fit in the file).
    Illisible,
};

struct RapportLecture {
    bool Ouvert = false;   // the file could be opened and its bytes read
    Arret Cause = Arret::Aucun;
    qint64 Position = 0;   // where reading stopped: the faulty field, or the end of the last record
};

// Replaces the tables of `c` with what `octets` holds. The version and date of
// the header go to `VersionBase` (0 when unread) and `LaDate` (empty when unread).
// Progress: shown, maximum = number of entries once the titles are read, one
// step per entry, hidden at the end.
RapportLecture LireCollection(Collection &c, QByteArray octets, Progression &progression);

// Reads the file at `chemin`. A file that cannot be opened leaves both tables
// empty, sets `VersionBase` to 0 and keeps `LaDate`.
RapportLecture ChargerFichier(Collection &c, const QString &chemin, Progression &progression);

} // namespace tirlou
