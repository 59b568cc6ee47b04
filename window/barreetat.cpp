#include "window/barreetat.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace tirlou {

BarreEtat::BarreEtat(QWidget *parent)
    : QObject(parent), barre_(new QStatusBar(parent)), status_(new QLabel(barre_)),
      timer_(new QTimer(this))
{
    barre_->setObjectName(QStringLiteral("StatusBar"));
    barre_->setAccessibleName(QStringLiteral("Status du programme"));
    barre_->setSizeGripEnabled(false);
    barre_->setContentsMargins(0, 0, 0, 0);

    // The panel's text is its accessible name, so that a screen reader reads
    // the message itself; the tool tip describes it.
    status_->setObjectName(QStringLiteral("Status"));
    status_->setText(QStringLiteral("Bienvenue dans Tirlou !"));
    status_->setToolTip(QStringLiteral("Status du programme."));
    status_->setIndent(2);
    barre_->addWidget(status_, 1);

    timer_->setObjectName(QStringLiteral("Timer"));
    timer_->setInterval(2000);
    connect(timer_, &QTimer::timeout, this, &BarreEtat::Timer_Timer);
    timer_->start();
}

void BarreEtat::Afficher(const QString &texte)
{
    status_->setText(texte);
    barre_->repaint();
    timer_->setInterval(2500);
    timer_->start();
}

void BarreEtat::Timer_Timer()
{
    status_->setText(QString());
    timer_->stop();
}

} // namespace tirlou
