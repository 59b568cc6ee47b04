#include "window/modelearbre.h"

#include "window/images.h"

namespace tirlou {

namespace {

// Node numbers stored in the indexes, spread over 64 bits: Qt hashes the
// indexes it keeps (open nodes, persistent indexes), and plain sequential
// numbers collide there, which made closing a large open view take seconds.
constexpr quint64 kMelange = 0x9E3779B97F4A7C15ull;
// Its inverse modulo 2^64, to find the node back.
constexpr quint64 kDemelange = [] {
    quint64 x = kMelange;
    for (int i = 0; i < 6; ++i)
        x *= 2 - kMelange * x;
    return x;
}();
static_assert(kMelange * kDemelange == 1);

quintptr Identifiant(int noeud) { return quintptr((quint64(noeud) + 1) * kMelange); }
int NoeudDe(quintptr id) { return int(quint64(id) * kDemelange) - 1; }

} // namespace

ModeleArbre::ModeleArbre(Arbre &arbre, QObject *parent) : QAbstractItemModel(parent), arbre_(arbre)
{
    gras_.setBold(true);
    arbre_.SetObservateur(this);
}

ModeleArbre::~ModeleArbre() { arbre_.SetObservateur(nullptr); }

const QVector<int> &ModeleArbre::Enfants(int noeud) const
{
    const QVector<int> &enfants = noeud < 0 ? arbre_.Racines() : arbre_.Enfants(noeud);
    if (!enfants.isEmpty() && rang_.value(enfants.constFirst(), -1) < 0) {
        if (rang_.size() < arbre_.Count())
            rang_.resize(arbre_.Count(), -1);
        for (int r = 0; r < enfants.size(); ++r)
            rang_[enfants[r]] = r;
    }
    return enfants;
}

int ModeleArbre::Niveau(const tirlou::Noeud &n) const
{
    int niveau = 1;
    for (int p = n.Parent; p >= 0; p = arbre_[p].Parent)
        ++niveau;
    return niveau;
}

int ModeleArbre::Rang(int noeud) const
{
    if (rang_.value(noeud, -1) < 0)
        Enfants(arbre_[noeud].Parent);
    return rang_[noeud];
}

QModelIndex ModeleArbre::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column, Identifiant(Enfants(Noeud(parent))[row]));
}

QModelIndex ModeleArbre::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    const int p = arbre_[Noeud(index)].Parent;
    return p < 0 ? QModelIndex() : createIndex(Rang(p), 0, Identifiant(p));
}

int ModeleArbre::rowCount(const QModelIndex &parent) const
{
    if (reconstruction_ || parent.column() > 0)
        return 0;
    const int n = Noeud(parent);
    return n < 0 ? int(arbre_.Racines().size()) : int(arbre_[n].Enfants.size());
}

int ModeleArbre::columnCount(const QModelIndex &) const { return 1; }

QVariant ModeleArbre::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const tirlou::Noeud &n = arbre_[Noeud(index)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return n.Text;
    // Where the row stands, for a screen reader: Qt 6.4 tells it no level of
    // its own (it gives no parent relation to a tree's rows).
    case Qt::AccessibleDescriptionRole: return QStringLiteral("niveau %1").arg(Niveau(n));
    case Qt::DecorationRole:
        return IconeArbre(n.Selected && n.SelectedImage != Icone::Aucune ? n.SelectedImage
                                                                         : n.Image);
    case Qt::FontRole: return n.Bold ? QVariant(gras_) : QVariant();
    default: return {};
    }
}

Qt::ItemFlags ModeleArbre::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (arbre_[Noeud(index)].Enfants.isEmpty())
        f |= Qt::ItemNeverHasChildren;
    return f;
}

int ModeleArbre::Noeud(const QModelIndex &index) const
{
    return index.isValid() ? NoeudDe(index.internalId()) : -1;
}

QModelIndex ModeleArbre::IndexDe(int noeud) const
{
    if (noeud < 0 || noeud >= arbre_.Count() || reconstruction_)
        return {};
    return createIndex(Rang(noeud), 0, Identifiant(noeud));
}

void ModeleArbre::DebutReconstruction()
{
    if (reconstruction_)
        return;
    beginResetModel();
    reconstruction_ = true;
}

void ModeleArbre::FinReconstruction()
{
    if (!reconstruction_)
        return;
    rang_ = {};
    reconstruction_ = false;
    endResetModel();
}

void ModeleArbre::DebutDeploiements()
{
    deploiements_ = true;
    apparencesChangees_ = false;
}

void ModeleArbre::FinDeploiements()
{
    deploiements_ = false;
    // The drawers that turned, told once: one dataChanged per node made the
    // view look each one up among all its open rows.
    if (apparencesChangees_) {
        apparencesChangees_ = false;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
        emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    }
    emit deploiements();
}

void ModeleArbre::Vide()
{
    if (reconstruction_)
        return;
    beginResetModel();
    rang_ = {};
    endResetModel();
}

void ModeleArbre::Ajoute(int)
{
    // Nodes come one at a time only in a rebuild; outside one, a new node can
    // move the rows of its sorted siblings, so the view reads everything again.
    Vide();
}

void ModeleArbre::Modifie(int noeud, Propriete propriete)
{
    if (reconstruction_)
        return;
    switch (propriete) {
    case Propriete::Image:
    case Propriete::Bold: {
        if (deploiements_) {
            apparencesChangees_ = true;
            break;
        }
        const QModelIndex i = IndexDe(noeud);
        emit dataChanged(i, i, {Qt::DecorationRole, Qt::FontRole});
        break;
    }
    case Propriete::Selected: {
        const QModelIndex i = IndexDe(noeud);
        emit dataChanged(i, i, {Qt::DecorationRole});
        // Unselecting comes only from the view itself: nothing to echo.
        if (arbre_[noeud].Selected)
            emit selection(i);
        break;
    }
    case Propriete::Expanded:
        if (!deploiements_)
            emit deploiement(IndexDe(noeud), arbre_[noeud].Expanded);
        break;
    case Propriete::Ordre: Vide(); break;
    }
}

void ModeleArbre::Montre(int noeud)
{
    if (!reconstruction_)
        emit montrer(IndexDe(noeud));
}

} // namespace tirlou
