// What a screen reader is told of the window's events. Qt 6.4's bridge to the
// accessibility bus passes on some events that mislead a screen reader or
// keep it busy; they are put right here, once for every control, before the
// bridge sees them.
#pragma once

#include <QtGlobal>

class QAccessibleEvent;
class QAccessibleInterface;
class QModelIndex;
class QTreeView;

namespace tirlou {

// A row of the tree opened or closed while it has the keys: told to the
// screen reader as the row's state changing, which Qt 6.4 does not send.
void SignalerDeploiement(QTreeView &vue, const QModelIndex &ligne, bool ouvert);

// Installed once for the application; the window installs it.
void InstallerAccessibilite();

// What becomes of an event: passed on, dropped, or passed on as the focus of
// another object (`vers`).
struct Devenir {
    enum Sort { Transmis, Ecarte, Deplace } sort = Transmis;
    QAccessibleInterface *vers = nullptr;
};
// `instant`: when the event comes, in milliseconds of a steady clock.
Devenir Trier(QAccessibleEvent &evenement, qint64 instant);

} // namespace tirlou
