// The status line: one message at a time in the panel keyed "Status" at the
// bottom of the window, cleared by the timer 2.5 s after it was last set.
// What it shows, a screen reader speaks, once, without the focus moving.
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;
class QTimer;
class QWidget;

namespace tirlou {

class Annonce;

class BarreEtat : public QObject {
    Q_OBJECT
public:
    // Makes the status bar (objectName "StatusBar"), its panel ("Status",
    // showing the welcome text) and the timer ("Timer", 2,000 ms, running).
    explicit BarreEtat(QWidget *parent);

    QStatusBar *Barre() const { return barre_; }
    QTimer *Minuterie() const { return timer_; }

    // Shows the text at once, even while the caller's loop keeps the event
    // loop waiting, and restarts a 2,500 ms countdown. A screen reader
    // speaks it, followed by `enPlus` when given (words it needs that the
    // panel does not show).
    void Afficher(const QString &texte, const QString &enPlus = QString());
    // Spoken by a screen reader, not shown: for what the window reports
    // without a message.
    void Annoncer(const QString &parole);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void Timer_Timer();

    QStatusBar *barre_;
    QLabel *status_;
    // What a screen reader speaks of the messages, and of what the window
    // reports without one; within the status bar, so that it is read as the
    // bar's message and not named a notification.
    Annonce *parole_;
    QTimer *timer_;
    QTimer *silence_;
};

} // namespace tirlou
