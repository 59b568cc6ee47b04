#include "window/controles.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStylePainter>

namespace tirlou {

void CaseACocher::setWordWrap(bool retour)
{
    retour_ = retour;
    update();
}

void CaseACocher::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton o;
    initStyleOption(&o);
    if (!retour_) {
        p.drawControl(QStyle::CE_CheckBox, o);
        return;
    }
    // The square (and the focus around it) by the style, the caption
    // wrapped beside it, where the style puts a caption.
    const QString texte = o.text;
    o.text.clear();
    p.drawControl(QStyle::CE_CheckBox, o);
    const QRect place = style()->subElementRect(QStyle::SE_CheckBoxContents, &o, this);
    int drapeaux = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &o, this))
        drapeaux |= Qt::TextHideMnemonic;
    p.drawItemText(place, drapeaux, o.palette, isEnabled(), texte, QPalette::WindowText);
}

namespace {

// What the arrow of a choice list keeps: its mark and a pixel each side.
constexpr int LargeurFleche = 13;

} // namespace

namespace {

// A new instance of the application's style, by its name; the viewer's own
// (a proxy, which has none) is Fusion.
QStyle *StyleDeLApplication()
{
    const QString nom = QApplication::style()->name();
    return QStyleFactory::create(nom.isEmpty() ? QStringLiteral("Fusion") : nom);
}

} // namespace

StyleChoix::StyleChoix(QObject *parent) : QProxyStyle(StyleDeLApplication()) { setParent(parent); }

QRect StyleChoix::subControlRect(ComplexControl controle, const QStyleOptionComplex *option,
                                 SubControl partie, const QWidget *widget) const
{
    const auto *choix = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (controle != CC_ComboBox || !choix || choix->editable
        || (partie != SC_ComboBoxArrow && partie != SC_ComboBoxEditField))
        return QProxyStyle::subControlRect(controle, option, partie, widget);
    const int cadre = choix->frame ? 2 : 0;
    const QRect r = option->rect;
    QRect place;
    if (partie == SC_ComboBoxArrow)
        place = QRect(r.right() - LargeurFleche - cadre + 1, r.top(), LargeurFleche + cadre,
                      r.height());
    else
        place = QRect(r.left() + cadre, r.top() + cadre, r.width() - LargeurFleche - 2 * cadre,
                      r.height() - 2 * cadre);
    return visualRect(option->direction, r, place);
}

} // namespace tirlou
