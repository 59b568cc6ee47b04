#include "model/etiquettes.h"

namespace tirlou {

QString TexteVersion(qint16 versionBase, const Variant &laDate)
{
    QString s = QStringLiteral("Version : ") + QString::number(versionBase);
    if (const auto jour = JourDe(laDate))
        s += QStringLiteral(" (%1/%2/%3)")
                 .arg(jour->day(), 2, 10, QLatin1Char('0'))
                 .arg(jour->month(), 2, 10, QLatin1Char('0'))
                 .arg(jour->year(), 4, 10, QLatin1Char('0'));
    return s;
}

QString TexteTotal(int dernierGenerique)
{
    return QStringLiteral("Total : ") + QString::number(dernierGenerique + 1);
}

} // namespace tirlou
