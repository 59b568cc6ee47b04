// A deterministic synthetic collection of the largest size the format allows,
// for measuring: 32,767 entries, about 3,000 show titles, lyrics of 0.5 to
// 3 KB, every genre and channel.
#pragma once

#include <QByteArray>
#include <QString>

namespace tirlou::banc {

// The file's bytes; the same at every call for the same arguments.
QByteArray CollectionSynthetique(int entrees = 32767, int titres = 3000, quint32 graine = 1);
// The largest collection written to `chemin`; false when it cannot be written.
bool EcrireCollectionSynthetique(const QString &chemin);

} // namespace tirlou::banc
