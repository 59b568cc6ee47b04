// A window of a fixed size, its layout's: an X11 window manager then offers
// neither maximise nor resize, a Wayland compositor is told one smallest and
// largest size. A desktop may still impose a size: a click on the maximise
// button that Qt draws itself on Wayland, full screen, a tiling desktop. The
// window then takes that size as given, its contents where they are at the
// top-left and the rest in its background: a Wayland compositor ends a
// client whose maximised window keeps another size. Back to normal, the
// window has its fixed size again.
#pragma once

#include <QLayout>
#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;
class QWindow;

namespace tirlou {

class TailleImposee : public QObject {
    Q_OBJECT
public:
    // Watches `fenetre` (and belongs to it) from now on.
    explicit TailleImposee(QWidget &fenetre);

    // Whether the window now takes any size it is given.
    bool Libre() const { return libre_; }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void Suivre();
    void Liberer();
    void Fixer();

    QWidget &fenetre_;
    QPointer<QWindow> suivie_;
    bool libre_ = false;
    // Whether the platform has said the window is maximised or full screen.
    bool imposee_ = false;
    // The fixed size, kept while the window is free.
    QSize minimum_;
    QSize maximum_;
    QLayout::SizeConstraint contrainte_ = QLayout::SetDefaultConstraint;
};

} // namespace tirlou
