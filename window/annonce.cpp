#include "window/annonce.h"

#include <QAccessibleWidget>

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
    show();
}

void Annonce::Taire()
{
    hide();
    parole_.clear();
}

} // namespace tirlou
