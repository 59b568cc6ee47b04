/*
 * Keeps the whole tree in one vector, where nodes refer to their parent and children by index,
 * beside a hash from key to index. Nodes are only appended or dropped all together, so an index
 * holds until the tree is cleared or replaced. Setters store the new value before telling the
 * observers, and tell nothing when the value is unchanged.
 */
#include "tree/arbre.h"

#include <algorithm>

#include "tree/collation.h"

namespace tirlou {

QString CleDIcone(Icone icone)
{
    switch (icone) {
    case Icone::Texte: return QStringLiteral("texte");
    case Icone::Tiroir: return QStringLiteral("tiroir");
    case Icone::TiroirOuvert: return QStringLiteral("tiroir_ouvert");
    case Icone::Aucune: break;
    }
    return {};
}

int Arbre::Add(const QString *relative, const QString &key, const QString &text, Icone image,
               Icone selectedImage)
{
    if (!relative)
        return AddSous(-1, key, text, image, selectedImage);
    const int parent = Trouver(*relative);
    // An unknown relative must stop here: passed on, its -1 would add a top node.
    return parent < 0 ? -1 : AddSous(parent, key, text, image, selectedImage);
}

void Arbre::Reserver(int noeuds)
{
    noeuds_.reserve(noeuds);
    index_.reserve(noeuds);
}

int Arbre::AddSous(int parent, const QString &key, const QString &text, Icone image,
                   Icone selectedImage)
{
    if (index_.contains(key))
        return -1;
    // The size before the append is the new node's index, so the hash and the vector must grow
    // together.
    const int i = int(noeuds_.size());
    index_.insert(key, i);
    Noeud n;
    n.Key = key;
    n.Text = text;
    n.Image = image;
    n.SelectedImage = selectedImage;
    n.Parent = parent;
    noeuds_.append(std::move(n));
    if (parent < 0) {
        racines_.append(i);
    } else {
        noeuds_[parent].Enfants.append(i);
        // Emptied rather than erased: an empty order makes the next read sort again.
        if (const auto o = ordre_.find(parent); o != ordre_.end())
            o->second.clear();
    }
    Dire([&](ObservateurArbre &o) { o.Ajoute(i); });
    return i;
}

void Arbre::Clear()
{
    // Assigned, not cleared: a cleared vector keeps its capacity.
    noeuds_ = {};
    racines_ = {};
    index_ = {};
    ordre_ = {};
    selection_ = -1;
    Dire([](ObservateurArbre &o) { o.Vide(); });
}

void Arbre::Remplacer(Arbre &autre)
{
    // Observers hear of the emptying first, and the swaps then leave `autre` with the empty
    // containers.
    Clear();
    noeuds_.swap(autre.noeuds_);
    racines_.swap(autre.racines_);
    index_.swap(autre.index_);
    ordre_.swap(autre.ordre_);
    std::swap(selection_, autre.selection_);
    // The whole tree is already in place at the first notice, flags included, and those flags get
    // no notice of their own.
    for (int i = 0; i < Count(); ++i)
        Dire([&](ObservateurArbre &o) { o.Ajoute(i); });
}

const QVector<int> &Arbre::Enfants(int i) const
{
    const Noeud &n = noeuds_[i];
    if (!n.Sorted || n.Enfants.size() < 2)
        return n.Enfants;
    QVector<int> &ordre = ordre_[i];
    if (ordre.isEmpty()) {
        ordre = n.Enfants;
        // Stable, so children whose names compare equal keep their order of adding.
        std::stable_sort(ordre.begin(), ordre.end(), [this](int a, int b) {
            return ComparerNoms(noeuds_[a].Text, noeuds_[b].Text) < 0;
        });
    }
    return ordre;
}

void Arbre::SetSorted(int i, bool v)
{
    if (noeuds_[i].Sorted == v)
        return;
    noeuds_[i].Sorted = v;
    if (!noeuds_[i].Enfants.isEmpty())
        Notifier(i, ObservateurArbre::Propriete::Ordre);
}

void Arbre::SetBold(int i, bool v)
{
    if (noeuds_[i].Bold == v)
        return;
    noeuds_[i].Bold = v;
    Notifier(i, ObservateurArbre::Propriete::Bold);
}

void Arbre::SetImage(int i, Icone v)
{
    if (noeuds_[i].Image == v)
        return;
    noeuds_[i].Image = v;
    Notifier(i, ObservateurArbre::Propriete::Image);
}

void Arbre::SetExpanded(int i, bool v)
{
    if (noeuds_[i].Expanded == v)
        return;
    noeuds_[i].Expanded = v;
    Notifier(i, ObservateurArbre::Propriete::Expanded);
}

void Arbre::SetSelected(int i, bool v)
{
    if (noeuds_[i].Selected == v)
        return;
    // With 2 selected, selecting 5 tells of 2, then of 5; during the first notice SelectedItem()
    // still returns 2.
    if (v && selection_ >= 0 && selection_ != i) {
        noeuds_[selection_].Selected = false;
        Notifier(selection_, ObservateurArbre::Propriete::Selected);
    }
    noeuds_[i].Selected = v;
    selection_ = v ? i : -1;
    Notifier(i, ObservateurArbre::Propriete::Selected);
}

void Arbre::EnsureVisible(int i)
{
    // Starts at the parent, so the node's own expansion is left alone.
    for (int p = noeuds_[i].Parent; p >= 0; p = noeuds_[p].Parent)
        SetExpanded(p, true);
    Dire([&](ObservateurArbre &o) { o.Montre(i); });
}

} // namespace tirlou
