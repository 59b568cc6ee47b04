#include "window/style.h"

#include <QStyleFactory>
#include <QWidget>

#include "window/images.h"

namespace tirlou {

StyleFenetre::StyleFenetre() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { }

QIcon StyleFenetre::standardIcon(StandardPixmap icone, const QStyleOption *option,
                                 const QWidget *widget) const
{
    // Right to left, the chevrons would point the wrong way: Fusion's own.
    if (icone == SP_ToolBarHorizontalExtensionButton && !(widget && widget->isRightToLeft()))
        return IconeDessin(QStringLiteral("suite"));
    return QProxyStyle::standardIcon(icone, option, widget);
}

} // namespace tirlou
