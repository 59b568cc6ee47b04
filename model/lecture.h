// Reading a collection file into the tables.
//
// The file has no signature and no checksum; damage shows only as a field
// that cannot be read. Reading then stops at that field and every field after
// it, in the same record and in all later records, keeps its empty value,
// while the tables keep the sizes the header announced. No length read from
// the file is trusted: allocations are bounded by the bytes the records
// really take and by the 16-bit record counts.
//
// A file is read as its records go: header, titles, entries, and not a byte
// further than a small read-ahead, so a huge file (or one padded with zeros)
// costs what its records hold. Only regular files are read, and opening one
// never waits: a FIFO, a device, a socket or a folder is a file that cannot
// be opened.
//
// Last indexes in the header: below -1 they read as -1 (an empty table);
// 32,767, one above the format's largest, is taken as it stands and gives
// 32,768 records, so that no entry of such a file is lost.
#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

#include "model/collection.h"

class QIODevice;

namespace tirlou {

class Progression;

// The fewest bytes a record takes in a file: a title is two empty texts; an
// entry, its texts empty, its date variant of the empty kind, its byte list
// never sized and its lone numbers.
inline constexpr qsizetype PlusPetitTitre = 4;
inline constexpr qsizetype PlusPetitGenerique = 68;

enum class Arret {
    Aucun, // every announced record was read
    FinPrematuree, // the file ended inside a field
    // A field could not be decoded: an unknown variant type, or a byte list
    // that cannot be right (a negative lower bound, or several dimensions
    // whose size does not fit in the file).
    Illisible,
};

// Why a file could not be read at all.
enum class Echec {
    Aucun,
    Introuvable, // no such file, or a folder of its path missing
    AccesRefuse,
    PasOrdinaire, // a folder, a FIFO, a device or a socket
    Memoire, // an allocation failed while reading
    Systeme, // any other error of the system
};

// The reason in words, for messages: "introuvable", "accès refusé"...
QString TexteEchec(Echec raison);

struct RapportLecture {
    bool Ouvert = false; // the file could be opened and its bytes read
    Echec Raison = Echec::Aucun; // when not `Ouvert`
    Arret Cause = Arret::Aucun;
    qint64 Position = 0; // where reading stopped: the faulty field, or the end of the last record
};

// A collection file opened for reading, or why it could not be.
struct FichierOuvert {
    std::unique_ptr<QIODevice> Flux; // read from its current position on
    qint64 Taille = -1; // bytes it says it holds; -1 when unknown
    Echec Raison = Echec::Aucun;
};

// Opens the file whose local name is `nomLocal` (the bytes the system knows
// it by, any bytes). Links are followed; anything but a regular file is
// refused at once.
FichierOuvert OuvrirFichier(const QByteArray &nomLocal);

// Replaces the tables of `c` with what `octets` holds. The version and date of
// the header go to `VersionBase` (0 when unread) and `LaDate` (empty when unread).
// Progress: shown, maximum = number of entries once the titles are read, one
// step per entry, hidden at the end.
RapportLecture LireCollection(Collection &c, QByteArray octets, Progression &progression);

// The same from an opened file, read as the records go; progress is shown
// before its first byte is read. A file that could not be opened, or whose
// reading runs out of memory, leaves both tables empty, sets `VersionBase`
// to 0 and keeps `LaDate`.
RapportLecture LireFichier(Collection &c, FichierOuvert fichier, Progression &progression);

// Opens and reads the file at `chemin` (a name Qt can hold) or at `nomLocal`
// (any bytes). The previous collection is released before the file is opened.
RapportLecture ChargerFichier(Collection &c, const QString &chemin, Progression &progression);
RapportLecture ChargerFichierLocal(Collection &c, const QByteArray &nomLocal,
                                   Progression &progression);

// Drops the tables and the bytes of `c`, their storage with them.
void ViderCollection(Collection &c);

} // namespace tirlou
