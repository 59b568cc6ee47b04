// The text sheet of one entry: a plain-text document, lines ended by CR LF,
// laid out with spaces only, values starting in column 31.
#pragma once

#include <QString>

#include "model/collection.h"

namespace tirlou {

QString FicheTexte(const Generique &g);
// The sheet of entry `index` of the collection; empty when no such entry.
QString FicheTexte(const Collection &c, int index);

// A copy of `texte` where every CR LF pair is followed by 30 spaces, so that
// the continuation lines of a credit value line up under its first line.
QString IndenterLignes(const QString &texte);

} // namespace tirlou
