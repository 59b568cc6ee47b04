// The window's size is its layout's, fixed: an X11 window manager offers
// neither maximise nor resize, a Wayland compositor is told one smallest
// and largest size. A desktop may still impose a size: a click on the
// maximise button that Qt draws itself on Wayland, full screen, a tiling
// desktop. The window then takes that size as given, its controls where
// they are at the top-left and the rest in the background's colour: a
// Wayland compositor ends a client whose maximised window keeps another
// size. Back to normal, the size is fixed again.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace tirlou {

class TailleImposee : public QObject {
    Q_OBJECT
public:
    // `fenetre` is fixed to its layout's size until a desktop imposes one.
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
};

} // namespace tirlou
