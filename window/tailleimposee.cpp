#include "window/tailleimposee.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace tirlou {

namespace {

bool Imposee(Qt::WindowStates etats)
{
    return etats & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

} // namespace

TailleImposee::TailleImposee(QWidget &fenetre) : QObject(&fenetre), fenetre_(fenetre)
{
    fenetre_.installEventFilter(this);
    Suivre();
}

bool TailleImposee::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == &fenetre_) {
        // The native window exists once the widget is shown.
        if (evenement->type() == QEvent::Show || evenement->type() == QEvent::WinIdChange)
            Suivre();
        // While free, what the window shows is laid out again, but nothing
        // fixes its size: a message box sets its own at every layout request.
        if (evenement->type() == QEvent::LayoutRequest && libre_) {
            if (QLayout *l = fenetre_.layout())
                l->activate();
            return true;
        }
    } else if (objet == suivie_ && evenement->type() == QEvent::WindowStateChange) {
        // The state the platform says the window is in now. Fixed again
        // only once the desktop has put it out of the imposed state: while a
        // compositor still holds it maximised, a smaller window would break
        // its rule, and a configure sent before it saw the request still
        // says "normal".
        const Qt::WindowStates etats = suivie_->windowStates();
        if (Imposee(etats)) {
            imposee_ = true;
            Liberer();
        } else if (imposee_ && !(etats & Qt::WindowMinimized)) {
            imposee_ = false;
            Fixer();
        }
    }
    return false;
}

void TailleImposee::Suivre()
{
    QWindow *w = fenetre_.windowHandle();
    if (!w || w == suivie_)
        return;
    suivie_ = w;
    w->installEventFilter(this);
    // Emitted as soon as the state is asked for, the title bar's maximise
    // button included, before the compositor's answer names the size: the
    // size must be free by then, or Qt holds the window to its old one.
    connect(w, &QWindow::windowStateChanged, this, [this](Qt::WindowState etat) {
        if (Imposee(etat))
            Liberer();
    });
}

void TailleImposee::Liberer()
{
    if (libre_)
        return;
    libre_ = true;
    minimum_ = fenetre_.minimumSize();
    maximum_ = fenetre_.maximumSize();
    if (QLayout *l = fenetre_.layout()) {
        // A layout that fixes the window's size would fix it again.
        contrainte_ = l->sizeConstraint();
        l->setSizeConstraint(QLayout::SetNoConstraint);
    }
    fenetre_.setMinimumSize(0, 0);
    fenetre_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TailleImposee::Fixer()
{
    if (!libre_)
        return;
    libre_ = false;
    fenetre_.setMinimumSize(minimum_);
    fenetre_.setMaximumSize(maximum_);
    if (QLayout *l = fenetre_.layout()) {
        l->setSizeConstraint(contrainte_);
        l->activate();
    }
}

} // namespace tirlou
