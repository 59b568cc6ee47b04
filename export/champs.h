// What the exports make of a record's values, beside the names of
// model/etiquettes.h: the state and letter names, the show title and the
// volume an entry belongs to, a date as ISO 8601. JSON, CSV and the
// database all take them from here, so that they agree.
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "model/collection.h"

namespace tirlou {

// Null when the number names nothing. The names of genres, channels and
// kinds of show are those of model/etiquettes.h.
const QString *NomEtat(int etat);
// The letter group, by the views' rule (model/etiquettes.h).
const QString *NomLettre(int lettre);

// The show title an entry belongs to, by its index from 0 (IndexTitre counts
// from 1, 0 being none); nothing when it names none.
std::optional<int> IndexTitreExporte(const Generique &g);
// Its name; nothing when the index names no title read.
std::optional<TexteEmprunte> TitreDe(const Collection &c, const Generique &g);

// The volume number as the sheet shows it (from 1); nothing for an entry in
// no volume.
std::optional<int> VolumeExporte(const Generique &g);

// A date as ISO 8601: the day alone, or with its time when it has one;
// nothing when the variant holds no date of the years 100 to 9999.
std::optional<QByteArray> DateIso(const Variant &v);

// What a variant holds, as every export writes it: a date as ISO 8601 where
// it is one (in `iso`), its text (`Texte`), its number (`Nombre`), or nothing
// for the empty and null kinds and a number that is not finite.
struct Valeur {
    enum Sorte { Rien, Texte, Date, Nombre } sorte = Rien;
    QByteArray iso;
};
Valeur ValeurDe(const Variant &v);

} // namespace tirlou
