// The places of a sheet where a listing search's text matches the searched
// field, for marking them when the sheet is opened from the result list.
#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <QVector>

#include "model/collection.h"
#include "search/recherche.h"

namespace tirlou {

// The stretches of the sheet text FicheTexte(g) where `chaine` (lower-cased,
// as for Rechercher) matches the field that mode `mode` searches: the
// Occurrences of that field, moved to where the field stands in the sheet.
// Only that field is marked, in order and without overlap; nothing when the
// sheet does not show it (the key, or a credit the entry does not print),
// and no empty stretch.
QVector<Occurrence> MarquesFiche(const Generique &g, QByteArrayView chaine, int mode);
// The same with a Unicode text; one with a character outside Windows-1252
// matches nothing.
QVector<Occurrence> MarquesFiche(const Generique &g, QStringView chaine, int mode);

} // namespace tirlou
