// The status line: one message at a time in the panel keyed "Status" at the
// bottom of the window, cleared by the timer 2.5 s after it was last set.
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;
class QTimer;
class QWidget;

namespace tirlou {

class BarreEtat : public QObject {
    Q_OBJECT
public:
    // Makes the status bar (objectName "StatusBar"), its panel ("Status",
    // showing the welcome text) and the timer ("Timer", 2,000 ms, running).
    explicit BarreEtat(QWidget *parent);

    QStatusBar *Barre() const { return barre_; }
    QTimer *Minuterie() const { return timer_; }

    // Shows the text at once, even while the caller's loop keeps the event
    // loop waiting, and restarts a 2,500 ms countdown.
    void Afficher(const QString &texte);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void Timer_Timer();

    QStatusBar *barre_;
    QLabel *status_;
    QTimer *timer_;
};

} // namespace tirlou
