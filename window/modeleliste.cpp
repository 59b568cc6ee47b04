/*
 * Serves a list of strings to a view by row; the list is replaced only as a whole, inside a model
 * reset.
 */
#include "window/modeleliste.h"

namespace tirlou {

void ModeleListe::Remplir(QStringList noms)
{
    beginResetModel();
    noms_ = std::move(noms);
    endResetModel();
}

int ModeleListe::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has rows; a line answers 0, which keeps the list flat.
    return parent.isValid() ? 0 : int(noms_.size());
}

QVariant ModeleListe::data(const QModelIndex &index, int role) const
{
    // An index kept from a longer list may point past the end: with 3 names, row 3 gives an empty
    // value.
    if (!index.isValid() || index.row() >= noms_.size())
        return {};
    // What the line shows is what a screen reader reads.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return noms_[index.row()];
    return {};
}

Qt::ItemFlags ModeleListe::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

} // namespace tirlou
