// Finding the next entry whose chosen field contains a text.
#pragma once

#include <optional>

#include <QByteArrayView>
#include <QStringView>
#include <QVector>

#include "model/collection.h"

namespace tirlou {

class Progression;

// The searchable fields, in the order of the field chooser.
enum ModeRecherche : int {
    ModeFichier = 0,
    ModeTitre = 1,
    ModeParoles = 2,
    ModeInterprete = 3,
    ModeAuteur = 4,
    ModeCompositeur = 5,
    ModeEditeur = 6,
};

// The index of the first entry after `position` whose field `mode` matches
// `chaine`, or -1 when no later entry does; `position` itself when it already
// lies past the last entry.
//
// An entry matches when "_" followed by its field lower-cased contains
// `chaine` byte for byte. `chaine` comes lower-cased by the caller, so case is
// ignored but accents are not, and a leading "_" anchors it at the field's
// start. For the four credit fields an empty field never matches. A mode
// outside 0..6 matches nothing.
//
// Progress: maximum = number of entries, value = index of the last entry
// examined, shown during the scan and hidden after it.
int Rechercher(const Collection &c, QByteArrayView chaine, int position, int mode,
               Progression &progression);
// The same with a Unicode search text; a text with a character outside
// Windows-1252 matches nothing.
int Rechercher(const Collection &c, QStringView chaine, int position, int mode,
               Progression &progression);

// Every entry whose field `mode` matches `chaine` as Rechercher decides, in
// index order: one pass over the entries, for the listings.
//
// Progress: maximum = number of entries, shown when the pass starts, value =
// index of the entry examined, hidden when it ends.
QVector<int> Touches(const Collection &c, QByteArrayView chaine, int mode,
                     Progression &progression);
QVector<int> Touches(const Collection &c, QStringView chaine, int mode, Progression &progression);

// A stretch of a field's bytes.
struct Occurrence {
    qsizetype Debut = 0;
    qsizetype Longueur = 0;
    bool operator==(const Occurrence &) const = default;
};

// Where `chaine` (lower-cased, as for Rechercher) matches in `champ`, the
// field that mode `mode` searches: the stretches of the field, in order and
// without overlap. A field has one exactly when Rechercher takes its entry
// for a hit. A match of a text starting with "_" at the prepared field's
// start covers the field's first bytes, the "_" standing for the start
// itself; the empty text gives one empty stretch at 0.
QVector<Occurrence> Occurrences(QByteArrayView champ, QByteArrayView chaine, int mode);

// The field that mode `mode` searches, or nothing for a mode outside 0..6.
const TexteEmprunte *ChampRecherche(const Generique &g, int mode);
std::optional<ChampTexte> ChampDeRecherche(int mode);

} // namespace tirlou
