#include "tree/collation.h"

#include <QCollator>
#include <QLocale>

namespace tirlou {

const QCollator &CollationNoms()
{
    static const QCollator collation = [] {
        QCollator c(QLocale(QLocale::French, QLocale::France));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collation;
}

int ComparerNoms(const QString &a, const QString &b)
{
    const int r = CollationNoms().compare(a, b);
    return r != 0 ? r : QString::compare(a, b, Qt::CaseSensitive);
}

} // namespace tirlou
