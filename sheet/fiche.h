// The text sheet of one entry: a plain-text document, lines ended by CR LF,
// laid out with spaces only, values starting in column 31.
#pragma once

#include <QString>

#include "model/collection.h"

namespace tirlou {

QString FicheTexte(const Generique &g);

// Where the searchable fields stand in the sheet text: the position of each
// one's first character, or -1 when the sheet does not show it. The title is
// shown upper-cased and the lyrics as stored, one character a byte; the four
// theme credits go through IndenterLignes.
struct PlacesFiche {
    qsizetype Intitule = -1;
    qsizetype Paroles = -1;
    qsizetype Interpretes = -1;
    qsizetype Parolier = -1;
    qsizetype Compositeur = -1;
    qsizetype Editeur = -1;
};
// The same sheet, telling where its fields stand.
QString FicheTexte(const Generique &g, PlacesFiche &places);
// The sheet of entry `index` of the collection; empty when no such entry.
QString FicheTexte(const Collection &c, int index);

// A copy of `texte` where every CR LF pair is followed by 30 spaces, so that
// the continuation lines of a credit value line up under its first line.
QString IndenterLignes(const QString &texte);

} // namespace tirlou
