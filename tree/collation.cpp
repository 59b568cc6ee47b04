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
    // The same order as ComparerNoms: the collation, then the characters;
    // equal names in their own order. Sorted in place: a stable sort would
    // take as much room again for its buffer.
    std::sort(cles.begin(), cles.end(), [&noms](const Cle &a, const Cle &b) {
        const int r = a.tri.compare(b.tri);
        if (r != 0)
            return r < 0;
        const int c = QString::compare(noms[a.rang], noms[b.rang], Qt::CaseSensitive);
        return c != 0 ? c < 0 : a.rang < b.rang;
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
    // Put in order where they are, one cycle of the permutation at a time
    // (each place k takes the name at `ordre[k]`), rather than copied into
    // new lists as large.
    QVector<int> ordre = OrdreNoms(n.noms, collation);
    for (qsizetype debut = 0; debut < ordre.size(); ++debut) {
        if (ordre[debut] < 0)
            continue;
        QString nom = std::move(n.noms[debut]);
        const int entree = n.entrees[debut];
        for (qsizetype k = debut;;) {
            const qsizetype source = ordre[k];
            ordre[k] = -1;
            if (source == debut) {
                n.noms[k] = std::move(nom);
                n.entrees[k] = entree;
                break;
            }
            n.noms[k] = std::move(n.noms[source]);
            n.entrees[k] = n.entrees[source];
            k = source;
        }
    }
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
