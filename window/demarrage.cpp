#include "window/demarrage.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "window/polices.h"
#include "window/style.h"

namespace tirlou {

void PreparerMemoire()
{
#ifdef __GLIBC__
    // Set, the threshold stays where it is put.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
}

void PreparerApplication(const QString &idBureau)
{
    // One style on every desktop: the window is laid out to the pixel.
    QApplication::setStyle(new StyleFenetre);
    QApplication::setApplicationName(QStringLiteral("tirlou"));
    QApplication::setDesktopFileName(idBureau);
    TraduireQt();
    SubstituerPolices();
}

void TraduireQt()
{
    // The program's own texts are French; Qt's must be too, or a French
    // window would offer "Cancel" and "Look in". Without the translation
    // (not installed), Qt's texts stay as they are.
    auto *traduction = new QTranslator(QCoreApplication::instance());
    if (!traduction->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(traduction))
        delete traduction;
}

} // namespace tirlou
