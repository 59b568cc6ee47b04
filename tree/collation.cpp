#include "tree/collation.h"

#include <algorithm>
#include <vector>

#include <QCollator>
#include <QLocale>

#include "tree/cles.h"

namespace tirlou {

QCollator NouvelleCollation()
{
    QCollator c(QLocale(QLocale::French, QLocale::France));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

const QCollator &CollationNoms()
{
    static const QCollator collation = NouvelleCollation();
    return collation;
}

int ComparerNoms(const QString &a, const QString &b)
{
    const int r = CollationNoms().compare(a, b);
    return r != 0 ? r : QString::compare(a, b, Qt::CaseSensitive);
}

QVector<int> OrdreNoms(const QStringList &noms, const QCollator &collation)
{
    struct Cle {
        QCollatorSortKey tri;
        int rang;
    };
    std::vector<Cle> cles;
    cles.reserve(size_t(noms.size()));
    for (int i = 0; i < noms.size(); ++i)
        cles.push_back({collation.sortKey(noms[i]), i});
    // The same order as ComparerNoms: the collation, then the characters.
    std::stable_sort(cles.begin(), cles.end(), [&noms](const Cle &a, const Cle &b) {
        const int r = a.tri.compare(b.tri);
        return r != 0 ? r < 0 : QString::compare(noms[a.rang], noms[b.rang], Qt::CaseSensitive) < 0;
    });
    QVector<int> ordre;
    ordre.reserve(noms.size());
    for (const Cle &c : cles)
        ordre.append(c.rang);
    return ordre;
}

void TrierNoms(QStringList &noms)
{
    QStringList tries;
    tries.reserve(noms.size());
    for (int i : OrdreNoms(noms))
        tries.append(noms[i]);
    noms = std::move(tries);
}

NomsTries LireNoms(const Collection &c)
{
    NomsTries n;
    n.total = c.Generiques.size();
    n.noms.reserve(n.total);
    n.entrees.reserve(n.total);
    for (qsizetype i = 0; i < n.total; ++i) {
        PrechargerCle(c, int(i) + AvanceCles);
        if (auto nom = NomAffiche(Champ(c.Generiques.Enregistrement(i), ChampTexte::NomFichier))) {
            n.noms.append(std::move(*nom));
            n.entrees.append(int(i));
        }
    }
    return n;
}

void Trier(NomsTries &n, const QCollator &collation)
{
    QStringList noms;
    QVector<int> entrees;
    noms.reserve(n.noms.size());
    entrees.reserve(n.noms.size());
    for (int r : OrdreNoms(n.noms, collation)) {
        noms.append(n.noms[r]);
        entrees.append(n.entrees[r]);
    }
    n.noms = std::move(noms);
    n.entrees = std::move(entrees);
}

NomsTries TrierEntrees(const Collection &c)
{
    NomsTries n = LireNoms(c);
    Trier(n);
    return n;
}

QStringList NomsDesEntrees(const NomsTries &ordre, const QVector<int> &entrees)
{
    // How many times each entry is asked for, then one walk of the order.
    std::vector<int> fois(size_t(ordre.total), 0);
    for (int i : entrees)
        if (i >= 0 && i < ordre.total)
            ++fois[size_t(i)];
    QStringList noms;
    noms.reserve(entrees.size());
    for (qsizetype r = 0; r < ordre.noms.size(); ++r)
        for (int n = fois[size_t(ordre.entrees[r])]; n > 0; --n)
            noms.append(ordre.noms[r]);
    return noms;
}

} // namespace tirlou
