// Presents the browsing tree's node store to a QTreeView. The model holds no
// data of its own: it reads the store and turns what the store tells it
// (nodes added, icons, selection, opening) into the model's signals.
#pragma once

#include <QAbstractItemModel>
#include <QFont>
#include <QVector>

#include "tree/arbre.h"

namespace tirlou {

class ModeleArbre : public QAbstractItemModel, public ObservateurArbre {
    Q_OBJECT
public:
    explicit ModeleArbre(Arbre &arbre, QObject *parent = nullptr);
    ~ModeleArbre() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The node of an index (-1 for the invisible root) and back.
    int Noeud(const QModelIndex &index) const;
    QModelIndex IndexDe(int noeud) const;

    // Around a whole rebuild of the store (clear, then every node added): the
    // view is told once, at the end, instead of once per node.
    void DebutReconstruction();
    void FinReconstruction();

    // Around a change of many nodes' opening (expand or collapse all): the
    // openings are kept back, then applied in one pass by the view, and the
    // icons and fonts that changed meanwhile are told in one layout change.
    void DebutDeploiements();
    void FinDeploiements();

signals:
    // The store opened or closed a node: the view follows.
    void deploiement(const QModelIndex &index, bool ouvert);
    // Every opening of the store to apply at once (after DebutDeploiements).
    void deploiements();
    // The store selected a node.
    void selection(const QModelIndex &index);
    // The store asks for a node to be scrolled into view.
    void montrer(const QModelIndex &index);

private:
    // ObservateurArbre
    void Vide() override;
    void Ajoute(int noeud) override;
    void Modifie(int noeud, Propriete propriete) override;
    void Montre(int noeud) override;

    const QVector<int> &Enfants(int noeud) const;
    int Rang(int noeud) const;
    // 1 for a top node, 2 for its children...
    int Niveau(const tirlou::Noeud &n) const;

    Arbre &arbre_;
    QFont gras_;
    // The row of each node under its parent, filled when a parent's children
    // are first read; -1 while unknown.
    mutable QVector<int> rang_;
    bool reconstruction_ = false;
    bool deploiements_ = false;
    bool apparencesChangees_ = false; // an icon or a font changed during them
};

} // namespace tirlou
