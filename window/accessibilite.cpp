#include "window/accessibilite.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QTreeView>

namespace tirlou {

// An object of the accessibility bus as its events name it: the name of the
// connection it lives on and its path.
struct ObjetBus {
    QString service;
    QDBusObjectPath chemin;
};

QDBusArgument &operator<<(QDBusArgument &a, const ObjetBus &o)
{
    a.beginStructure();
    a << o.service << o.chemin;
    a.endStructure();
    return a;
}

const QDBusArgument &operator>>(const QDBusArgument &a, ObjetBus &o)
{
    a.beginStructure();
    a >> o.service >> o.chemin;
    a.endStructure();
    return a;
}

} // namespace tirlou

Q_DECLARE_METATYPE(tirlou::ObjetBus)

namespace tirlou {

namespace {

// The screen reader spends some 13 ms on each value of a progress bar, and
// while it works, it answers no key: a loop of the window sends a hundred
// values, after which every key waited for its reply until Qt gave up
// ("keyEventError NoReply"). Four a second say as much.
constexpr qint64 kIntervalleProgression = 250;

// The item view whose own part (viewport, scroll bar, the frame of a scroll
// bar, the header) `w` is, if any.
QAbstractItemView *VueDe(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *vue = qobject_cast<QAbstractItemView *>(p))
            return vue;
    return nullptr;
}

bool ValeurATaire(QProgressBar *barre, qint64 instant)
{
    static QPointer<QProgressBar> derniere;
    static qint64 dite = 0;
    if (derniere == barre && instant - dite < kIntervalleProgression)
        return true;
    derniere = barre;
    dite = instant;
    return false;
}

qint64 Maintenant()
{
    static QElapsedTimer depuis;
    if (!depuis.isValid())
        depuis.start();
    return depuis.elapsed();
}

// What a view lists as its items (not a header).
bool EstUneLigne(QAccessible::Role role)
{
    return role == QAccessible::TreeItem || role == QAccessible::ListItem
           || role == QAccessible::Cell;
}

void Transmettre(QAccessibleEvent *evenement);

void Filtre(QAccessibleEvent *evenement)
{
    // The views' own model changes were applied to their accessible children
    // before this runs, and the bridge does nothing with them: passed on,
    // they would be applied twice.
    if (evenement->type() == QAccessible::TableModelChanged)
        return;
    const Devenir d = Trier(*evenement, Maintenant());
    if (d.sort == Devenir::Transmis) {
        Transmettre(evenement);
    } else if (d.sort == Devenir::Deplace) {
        QAccessibleEvent focus(d.vers, QAccessible::Focus);
        Transmettre(&focus);
    }
}

// To the bridge, as if no filter were installed.
void Transmettre(QAccessibleEvent *evenement)
{
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(evenement);
    QAccessible::installUpdateHandler(Filtre);
}

} // namespace

// The event the bridge would send if it passed on this state: on Qt's own
// connection to the accessibility bus (which it names "a11y"), from the row's
// object, in the form the bridge gives its events.
void SignalerDeploiement(QTreeView &vue, const QModelIndex &ligne, bool ouvert)
{
    if (!QAccessible::isActive() || !vue.hasFocus() || ligne != vue.currentIndex())
        return;
    QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&vue);
    QAccessibleInterface *objet = iface ? iface->focusChild() : nullptr;
    if (!bus.isConnected() || !objet || !EstUneLigne(objet->role()))
        return;
    static const QMetaType type = qDBusRegisterMetaType<ObjetBus>();
    Q_UNUSED(type);
    const QString chemin = QStringLiteral("/org/a11y/atspi/accessible/")
                           + QString::number(QAccessible::uniqueId(objet));
    QDBusMessage m = QDBusMessage::createSignal(
        chemin, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    const ObjetBus soi{bus.baseService(), QDBusObjectPath(chemin)};
    const ObjetBus racine{bus.baseService(),
                          QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    m << QStringLiteral("expanded") << int(ouvert) << 0
      << QVariant::fromValue(QDBusVariant(QVariant::fromValue(soi))) << QVariant::fromValue(racine);
    bus.send(m);
}

void InstallerAccessibilite()
{
    static const bool installe = [] {
        QAccessible::installUpdateHandler(Filtre);
        return true;
    }();
    Q_UNUSED(installe);
}

Devenir Trier(QAccessibleEvent &evenement, qint64 instant)
{
    QObject *objet = evenement.object();
    if (!objet || !objet->isWidgetType())
        return {};
    auto *w = static_cast<QWidget *>(objet);
    const QAccessible::Event type = evenement.type();

    // A view's own parts are no children of its accessible object, which
    // lists only its items: a screen reader told of them asks the view where
    // they stand among its children, and Qt warns "indexOfChild invalid
    // child" (a tree) or "Fix my children" (a list). Nothing a reader needs
    // happens there.
    if (!qobject_cast<QAbstractItemView *>(w) && VueDe(w))
        return {Devenir::Ecarte};

    if (type == QAccessible::ValueChanged) {
        if (auto *barre = qobject_cast<QProgressBar *>(w); barre && ValeurATaire(barre, instant))
            return {Devenir::Ecarte};
        return {};
    }

    // The focus is where the keys go. A view makes an item current while
    // the keys are elsewhere (the program selects a node of the tree) and
    // tells it as the focus: the screen reader would then say the tree has
    // the keys. And a view that gets the keys tells it of itself, after its
    // current item: the reader then names the view and not the line it is on.
    if (type == QAccessible::Focus) {
        auto *vue = qobject_cast<QAbstractItemView *>(w);
        // (Qt also tells a view's focus as it loses it.)
        if (!vue || !vue->hasFocus())
            return {vue && evenement.child() >= 0 ? Devenir::Ecarte : Devenir::Transmis};
        if (evenement.child() >= 0) {
            QAccessibleInterface *ligne = evenement.accessibleInterface();
            if (ligne && EstUneLigne(ligne->role()))
                return {};
        }
        // The view's own focus, or a child that is no line (a tree counts
        // its hidden header among its children, and a row it has not laid
        // out yet comes out as the header): the current line instead, found
        // among the rows once they are laid out; a line shown nowhere (in a
        // closed group) is not told.
        const QModelIndex courant = vue->currentIndex();
        if (courant.isValid() && !vue->visualRect(courant).isEmpty()) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(vue);
            QAccessibleInterface *ligne = iface ? iface->focusChild() : nullptr;
            if (ligne && EstUneLigne(ligne->role()))
                return {Devenir::Deplace, ligne};
        }
        return {evenement.child() >= 0 ? Devenir::Ecarte : Devenir::Transmis};
    }

    // A caret that moves in a box without the keys (a text set before the
    // box is shown and given them) makes the screen reader take the box as
    // the focus in silence: the box's own focus then says nothing.
    if ((type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged)
        && !w->hasFocus())
        return {Devenir::Ecarte};
    return {};
}

} // namespace tirlou
