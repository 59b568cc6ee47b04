// The texts of the two labels that describe the loaded collection.
#pragma once

#include <QString>

#include "model/collection.h"

namespace tirlou {

// "Version : 3 (22/04/2001)"; without the parenthesis when the collection's
// date holds no date.
QString TexteVersion(qint16 versionBase, const Variant &laDate);
// "Total : 1234", the number of entries.
QString TexteTotal(int dernierGenerique);

} // namespace tirlou
