#include "tree/collation.h"

#include <algorithm>
#include <vector>

#include <QCollator>
#include <QLocale>

namespace tirlou {

const QCollator &CollationNoms()
{
    static const QCollator collation = [] {
        QCollator c(QLocale(QLocale::French, QLocale::France));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collation;
}

int ComparerNoms(const QString &a, const QString &b)
{
    const int r = CollationNoms().compare(a, b);
    return r != 0 ? r : QString::compare(a, b, Qt::CaseSensitive);
}

void TrierNoms(QStringList &noms)
{
    struct Cle {
        QCollatorSortKey tri;
        int rang;
    };
    std::vector<Cle> cles;
    cles.reserve(size_t(noms.size()));
    for (int i = 0; i < noms.size(); ++i)
        cles.push_back({CollationNoms().sortKey(noms[i]), i});
    // The same order as ComparerNoms: the collation, then the characters.
    std::stable_sort(cles.begin(), cles.end(), [&noms](const Cle &a, const Cle &b) {
        const int r = a.tri.compare(b.tri);
        return r != 0 ? r < 0 : QString::compare(noms[a.rang], noms[b.rang], Qt::CaseSensitive) < 0;
    });
    QStringList tries;
    tries.reserve(noms.size());
    for (const Cle &c : cles)
        tries.append(noms[c.rang]);
    noms = std::move(tries);
}

} // namespace tirlou
