#include "window/annonce.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QTimer>

namespace tirlou {

namespace {

class AccessibleAnnonce : public QAccessibleWidget {
public:
    explicit AccessibleAnnonce(Annonce *annonce)
            : QAccessibleWidget(annonce, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const Annonce *>(object())->Parole();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *Fabrique(const QString &classe, QObject *objet)
{
    if (classe == QLatin1String("tirlou::Annonce") && objet)
        return new AccessibleAnnonce(static_cast<Annonce *>(objet));
    return nullptr;
}

} // namespace

Annonce::Annonce(QWidget *parent) : QWidget(parent)
{
    static const bool installee = [] {
        QAccessible::installFactory(Fabrique);
        return true;
    }();
    Q_UNUSED(installee);
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Annonce::Dire(const QString &parole)
{
    if (parole.isEmpty())
        return;
    // What is spoken is a notification that becomes visible: hidden first,
    // so that the same words said again are spoken anew.
    hide();
    parole_ = parole;
    if (!window()->isVisible()) {
        // A window not yet mapped is not known to the screen reader, which
        // would never hear of this notification.
        if (!enAttente_)
            window()->installEventFilter(this);
        enAttente_ = true;
        return;
    }
    show();
}

void Annonce::Taire()
{
    hide();
    parole_.clear();
    enAttente_ = false;
}

bool Annonce::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == window() && evenement->type() == QEvent::Show) {
        window()->removeEventFilter(this);
        // Once the window has been handed to the desktop.
        QTimer::singleShot(0, this, [this] {
            if (enAttente_ && window()->isVisible()) {
                enAttente_ = false;
                show();
            }
        });
    }
    return QWidget::eventFilter(objet, evenement);
}

} // namespace tirlou
