// What a panel says on the status line: the window's RefreshStatus without
// a date, so that every message goes out through the one procedure.
#pragma once

#include <functional>

#include <QString>

namespace tirlou {

using MessageStatut = std::function<void(const QString &)>;

} // namespace tirlou
