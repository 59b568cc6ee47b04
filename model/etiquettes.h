// The names and texts shown for a collection's values: the genre and channel
// tables, the kinds of show, the year of the first broadcast, the further
// channels, and the two labels that describe the loaded collection. The
// sheet, the views and the export take them from here alone, so that they
// show the same thing.
#pragma once

#include <array>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "model/collection.h"

namespace tirlou {

// The name tables, filled once and never changed.
extern const std::array<QString, 7> NomsGenres;
extern const std::array<QString, 17> NomsChaines;

// The name a number gives, or null when it names nothing: a genre above 6 or
// a channel above 16 (only a damaged file holds one), a kind of show other
// than 0 "Dessin Animé", 1 "Émission" and 2 "Série".
const QString *NomGenre(int genre);
const QString *NomChaine(int numChaine);
const QString *NomTypeEmission(int typeEmission);

// The letter group of an entry without a show title: the character 'A' +
// Lettre ("A" for 0, "Z" for 25); nothing past the code page (Lettre above
// 190), which only a damaged file holds and the views file under "?".
std::optional<QString> LettreDeRang(quint8 lettre);

// The year of the first broadcast, Annee + 1959; nothing when Annee is 0
// (unknown) or when the year leaves the 16-bit range, which only a damaged
// file gives.
std::optional<int> AnneeDiffusion(qint16 annee);
inline std::optional<int> AnneeDiffusion(const CreditsEmission &c)
{
    return AnneeDiffusion(c.Annee);
}

// The further channels, in list order: each value v names NomsChaines(v +
// 1). A value that names no channel is left out, and so is the 255 of the
// one-element list by which the file says "none". Their indexes in
// NomsChaines, or their names.
QList<int> IndexAutresChaines(const CreditsEmission &c);
QStringList NomsAutresChaines(const CreditsEmission &c);

// "Version : 3 (22/04/2001)"; without the parenthesis when the collection's
// date holds no date.
QString TexteVersion(qint16 versionBase, const Variant &laDate);
// "Total : 1234", the number of entries.
QString TexteTotal(int dernierGenerique);

} // namespace tirlou
