#include "window/polices.h"

#include <QFont>
#include <QStringList>

namespace tirlou {

void SubstituerPolices()
{
    // Arial and Times New Roman need nothing: fontconfig already maps them to
    // the metric-compatible Liberation Sans and Serif.
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
}

} // namespace tirlou
