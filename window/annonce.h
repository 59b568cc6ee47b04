// Words a screen reader speaks without the focus moving: an object without
// room on screen that assistive tools see as a notification, spoken each
// time it is shown. A label's new text alone is not spoken (the screen
// reader ignores a name change of a label), and Qt 6.4 has no announcement
// of its own.
#pragma once

#include <QWidget>

namespace tirlou {

class Annonce : public QWidget {
    Q_OBJECT
public:
    explicit Annonce(QWidget *parent);

    // Has `parole` spoken once; nothing for no words.
    void Dire(const QString &parole);
    // Nothing left to read.
    void Taire();
    // What a screen reader reads while the words stand.
    QString Parole() const { return parole_; }

private:
    QString parole_;
};

} // namespace tirlou
