// The application's style: Fusion, on every desktop, with the icons it
// would read from image files at start drawn from our own pictures instead.
#pragma once

#include <QProxyStyle>

namespace tirlou {

// The menu bar asks its style, when it is made, for the icon of its "more"
// button, which Fusion reads from PNG files: that read alone loads every
// image format plugin of the system. Drawn from an SVG of ours, the start
// loads none.
class StyleFenetre : public QProxyStyle {
    Q_OBJECT
public:
    StyleFenetre();
    QIcon standardIcon(StandardPixmap icone, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace tirlou
