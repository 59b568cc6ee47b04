#include "window/barreetat.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "window/annonce.h"

namespace tirlou {

namespace {

constexpr int kDureeMessage = 2500;

} // namespace

BarreEtat::BarreEtat(QWidget *parent)
        : QObject(parent), barre_(new QStatusBar(parent)), status_(new QLabel(barre_)),
          parole_(new Annonce(barre_)), timer_(new QTimer(this)), silence_(new QTimer(this))
{
    barre_->setObjectName(QStringLiteral("StatusBar"));
    barre_->setAccessibleName(QStringLiteral("Status du programme"));
    barre_->setSizeGripEnabled(false);
    barre_->setContentsMargins(0, 0, 0, 0);

    // The panel's text is its accessible name, so that a screen reader
    // reading the bar reads the message itself; the tool tip describes it.
    status_->setObjectName(QStringLiteral("Status"));
    // A message may hold a file's name: shown as it is, never as markup.
    status_->setTextFormat(Qt::PlainText);
    status_->setText(QStringLiteral("Bienvenue dans Tirlou !"));
    status_->setToolTip(QStringLiteral("Status du programme."));
    status_->setIndent(2);
    // Over the whole bar, not in its layout: the layout keeps a band above
    // its items that cuts the descenders off a bar this low.
    barre_->installEventFilter(this);

    parole_->setObjectName(QStringLiteral("Parole"));
    parole_->Dire(status_->text());
    // Spoken words stand as long as a message does (a reader may ask for
    // the bar again), then go.
    silence_->setSingleShot(true);
    silence_->setInterval(kDureeMessage);
    connect(silence_, &QTimer::timeout, parole_, &Annonce::Taire);

    timer_->setObjectName(QStringLiteral("Timer"));
    timer_->setInterval(2000);
    connect(timer_, &QTimer::timeout, this, &BarreEtat::Timer_Timer);
    timer_->start();
}

bool BarreEtat::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == barre_ && evenement->type() == QEvent::Resize)
        status_->setGeometry(barre_->rect());
    return QObject::eventFilter(objet, evenement);
}

void BarreEtat::Afficher(const QString &texte, const QString &enPlus)
{
    status_->setText(texte);
    barre_->repaint();
    timer_->setInterval(kDureeMessage);
    timer_->start();
    if (texte.isEmpty())
        parole_->Taire();
    Annoncer(enPlus.isEmpty() || texte.isEmpty() ? texte + enPlus : texte + u' ' + enPlus);
}

void BarreEtat::Annoncer(const QString &parole)
{
    if (parole.isEmpty())
        return;
    parole_->Dire(parole);
    silence_->start();
}

void BarreEtat::Timer_Timer()
{
    status_->setText(QString());
    parole_->Taire();
    timer_->stop();
}

} // namespace tirlou
