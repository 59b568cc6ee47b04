// The browsing tree's nodes, kept apart from any widget: keyed nodes with a
// text, two icons and four flags, under one or more top nodes. The window's
// model only presents what is here; the dump tool prints it.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <QHash>
#include <QString>
#include <QVector>

namespace tirlou {

enum class Icone : quint8 { Aucune, Texte, Tiroir, TiroirOuvert };
// The icon keys of the image list: "texte", "tiroir", "tiroir_ouvert".
QString CleDIcone(Icone icone);

struct Noeud {
    QString Key;
    QString Text;
    Icone Image = Icone::Aucune;
    Icone SelectedImage = Icone::Aucune;
    bool Sorted = false;
    bool Bold = false;
    bool Expanded = false;
    bool Selected = false;
    int Parent = -1; // -1 for a top node
    QVector<int> Enfants; // in the order of adding
};

// What changed, for whoever shows the tree.
class ObservateurArbre {
public:
    enum class Propriete { Image, Bold, Expanded, Selected, Ordre };
    virtual ~ObservateurArbre() = default;
    // Every node removed.
    virtual void Vide() { }
    // Node `noeud` added under its parent (or as a top node).
    virtual void Ajoute(int /*noeud*/) { }
    // A property of node `noeud` changed; Ordre: the order of its children.
    virtual void Modifie(int /*noeud*/, Propriete) { }
    // Node `noeud` should be scrolled into view.
    virtual void Montre(int /*noeud*/) { }
};

class Arbre {
public:
    Arbre() = default;
    // Its observers may hold on to it: a tree stays where it was made.
    Arbre(const Arbre &) = delete;
    Arbre &operator=(const Arbre &) = delete;

    // Adds a node as a top node (no relative) or as the last child of the
    // node keyed `relative`. Refuses, adding nothing and returning -1, when
    // `key` is already in the tree or `relative` names no node.
    int Add(const QString *relative, const QString &key, const QString &text, Icone image,
            Icone selectedImage = Icone::Aucune);
    int Add(const QString &key, const QString &text, Icone image, Icone selectedImage)
    {
        return Add(nullptr, key, text, image, selectedImage);
    }
    int AddEnfant(const QString &relative, const QString &key, const QString &text, Icone image,
                  Icone selectedImage = Icone::Aucune)
    {
        return Add(&relative, key, text, image, selectedImage);
    }
    // The same under the node of index `parent`; -1 adds a top node.
    int AddSous(int parent, const QString &key, const QString &text, Icone image,
                Icone selectedImage = Icone::Aucune);
    // Room for `noeuds` nodes, so that a build does not grow the store step by step.
    void Reserver(int noeuds);

    // The node with that key, or -1.
    int Trouver(const QString &key) const { return index_.value(key, -1); }
    int Count() const { return int(noeuds_.size()); }
    void Clear();
    // Takes the nodes of `autre`, a tree built elsewhere (on another thread),
    // which is left empty; this tree keeps its observers, who are told as if
    // it had been cleared and every node added in its order.
    void Remplacer(Arbre &autre);

    const Noeud &operator[](int i) const { return noeuds_[i]; }
    // The top nodes and the children of a node, in the order shown: sorted by
    // text under a sorted parent, in the order of adding otherwise. Reading
    // never moves what an earlier read returned; a change of the tree may.
    const QVector<int> &Racines() const { return racines_; }
    const QVector<int> &Enfants(int i) const;

    void SetSorted(int i, bool v);
    void SetBold(int i, bool v);
    void SetImage(int i, Icone v);
    // Opening or closing a node is told when the state changes, whoever
    // asked for it (the user or the program).
    void SetExpanded(int i, bool v);
    // Selecting a node unselects the one selected before.
    void SetSelected(int i, bool v);
    int SelectedItem() const { return selection_; }
    // Opens every ancestor of the node and asks for it to be scrolled to.
    void EnsureVisible(int i);

    // Who is told of every change: first the observer set here (the
    // window's model, which sets and unsets itself), then, in the order
    // added, those the tree owns for its whole life (the drawers' icons:
    // BrancherTiroirs).
    void SetObservateur(ObservateurArbre *o) { observateur_ = o; }
    void AjouterObservateur(std::unique_ptr<ObservateurArbre> o)
    {
        gardes_.push_back(std::move(o));
    }

private:
    template <class F> void Dire(F &&nouvelle)
    {
        if (observateur_)
            nouvelle(*observateur_);
        for (const auto &o : gardes_)
            nouvelle(*o);
    }
    void Notifier(int i, ObservateurArbre::Propriete p)
    {
        Dire([&](ObservateurArbre &o) { o.Modifie(i, p); });
    }

    QVector<Noeud> noeuds_;
    QVector<int> racines_;
    QHash<QString, int> index_;
    // Children in display order of each sorted parent read so far, made when
    // first read: a map whose values stay where they are, so that a read
    // never moves what another returned. Parents of one child or none, and
    // most nodes are entries without any, take no room.
    mutable std::unordered_map<int, QVector<int>> ordre_;
    int selection_ = -1;
    ObservateurArbre *observateur_ = nullptr;
    std::vector<std::unique_ptr<ObservateurArbre>> gardes_;
};

} // namespace tirlou
