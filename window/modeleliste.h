// The result list's lines: the sorted display names of a listing's hits,
// read-only, one row each, so that the view asks only for the rows it paints.
#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace tirlou {

class ModeleListe : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // The view forgets its rows, current line and selection, and reads these.
    void Remplir(QStringList noms);
    int Nombre() const { return int(noms_.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QStringList noms_;
};

} // namespace tirlou
