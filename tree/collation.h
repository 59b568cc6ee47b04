// The one order in which the program sorts names: French, case-insensitive,
// ties broken by the characters themselves so that the order never depends on
// the order of adding.
#pragma once

#include <QString>
#include <QStringList>

class QCollator;

namespace tirlou {

const QCollator &CollationNoms();
// < 0, 0 or > 0; 0 only for identical texts.
int ComparerNoms(const QString &a, const QString &b);
// Sorts `noms` in that order. Each name's sort key is made once, so that a
// list of thousands of names (a search's results) sorts fast.
void TrierNoms(QStringList &noms);

} // namespace tirlou
