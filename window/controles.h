// Two controls drawn as the fixed layout needs them: a check box whose
// caption wraps inside its box, and the style of the choice lists, whose
// arrow leaves their narrow field room for every item.
#pragma once

#include <QCheckBox>
#include <QProxyStyle>

namespace tirlou {

// A check box whose caption wraps onto several lines, as the caption of a
// narrow check box of the old toolkit does. It reacts to a click anywhere
// in its box.
class CaseACocher : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
public:
    CaseACocher(const QString &texte, QWidget *parent) : QCheckBox(texte, parent) { }
    bool wordWrap() const { return retour_; }
    void setWordWrap(bool retour);

protected:
    void paintEvent(QPaintEvent *) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    bool retour_ = false;
};

// The application's style, but a choice list's arrow takes only the room of
// its mark and its field keeps a single pixel of padding, so that an item
// of the narrow lists of the left column is shown whole at its font.
class StyleChoix : public QProxyStyle {
    Q_OBJECT
public:
    explicit StyleChoix(QObject *parent);
    QRect subControlRect(ComplexControl controle, const QStyleOptionComplex *option,
                         SubControl partie, const QWidget *widget) const override;
};

} // namespace tirlou
