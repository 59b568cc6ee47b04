// What the exports make of a record's numbers: the names the program gives
// them, the show title an entry belongs to, a date as ISO 8601. JSON, CSV
// and the database all take them from here, so that they agree.
#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QString>

#include "model/collection.h"

namespace tirlou {

template <std::size_t N> const QString *Dans(const std::array<QString, N> &noms, int i)
{
    return i >= 0 && i < int(N) ? &noms[i] : nullptr;
}

// Null when the number names nothing.
const QString *NomEtat(int etat);
const QString *NomTypeEmission(int type);
const QString *NomLettre(int lettre);

// The further channels' numbers in the channel table, each given to `f`: v
// names NomsChaines(v + 1); the single 255 (or an empty list) is none, and
// a value naming no channel is left out.
template <class F> void AutresChaines(QByteArrayView autres, F f)
{
    if (autres.isEmpty() || (autres.size() == 1 && quint8(autres[0]) == 255))
        return;
    for (char v : autres)
        if (quint8(v) + 1 < int(NomsChaines.size()))
            f(quint8(v) + 1);
}

// The show title an entry belongs to, by its index from 0 (IndexTitre counts
// from 1, 0 being none); nothing when it names none.
std::optional<int> IndexTitreExporte(const Generique &g);
// Its name; null when the index names no title read.
const TexteEmprunte *TitreDe(const Collection &c, const Generique &g);

// The volume number as the sheet shows it (from 1); nothing for an entry in
// no volume.
std::optional<int> VolumeExporte(const Generique &g);

// A date as ISO 8601: the day alone, or with its time when it has one;
// nothing when the variant holds no date of the years 100 to 9999.
std::optional<QByteArray> DateIso(const Variant &v);

} // namespace tirlou
