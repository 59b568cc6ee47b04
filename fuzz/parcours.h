// Everything the viewer does with a loaded collection, headless, in one call:
// shared by the fuzz target and the regression corpus test, so that both put
// a damaged file through the same pipeline.
#pragma once

#include <QByteArrayView>
#include <QString>

#include "model/collection.h"

namespace tirlou {

// Builds every view with and without the second level and reads every
// node's children (which sorts every group), expands and collapses all, builds
// the news view, makes the sheet of every entry and walks every hit of
// `chaine` (and of "_" + its first byte) in every search field. Returns an
// empty text, or what broke one of the promises checked on the way (tables
// of the announced sizes, nodes under their parents, hits in order, keys
// found again from their display names).
QString Parcourir(const Collection &c, QByteArrayView chaine);

} // namespace tirlou
