// The one order in which the program sorts names: French, case-insensitive,
// ties broken by the characters themselves so that the order never depends on
// the order of adding.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "model/collection.h"

class QCollator;

namespace tirlou {

const QCollator &CollationNoms();
// A collation of that order of its own, for another thread (a collation
// object is not shared across threads).
QCollator NouvelleCollation();
// < 0, 0 or > 0; 0 only for identical texts.
int ComparerNoms(const QString &a, const QString &b);
// Sorts `noms` in that order. Each name's sort key is made once, so that a
// list of thousands of names (a search's results) sorts fast.
void TrierNoms(QStringList &noms);
// The positions of `noms` in that order (equal names in their own order).
QVector<int> OrdreNoms(const QStringList &noms, const QCollator &collation = CollationNoms());

// The entries that have a display name and those names, by name (equal
// names by index): sorted once for a collection, so that a listing only
// picks its hits out of it.
struct NomsTries {
    QStringList noms;
    QVector<int> entrees;
    qsizetype total = 0; // entries in the collection sorted
};
NomsTries TrierEntrees(const Collection &c);
// The same in two steps: the names in index order, then sorted. The second
// reads nothing of the collection: another thread can make it, with a
// collation of its own.
NomsTries LireNoms(const Collection &c);
void Trier(NomsTries &n, const QCollator &collation = CollationNoms());
// The display names of these entries (any order, repeats kept as one line
// each) in the order of `ordre`; entries without a name give no line.
QStringList NomsDesEntrees(const NomsTries &ordre, const QVector<int> &entrees);

} // namespace tirlou
