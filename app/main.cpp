// tirlou: the collection viewer.
//
//   tirlou [FILE]
//
// With FILE (what the desktop passes when the user opens a .wzk file), the
// file is loaded once the window is shown, as the open command loads a
// chosen file. Further arguments are ignored.
#include <QApplication>
#include <QTimer>

#include "window/fenetre.h"
#include "window/polices.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // One style on every desktop: the window is laid out to the pixel.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(QStringLiteral("tirlou"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tirlou"));
    QApplication::setDesktopFileName(QStringLiteral(TIRLOU_ID_BUREAU));
    tirlou::SubstituerPolices();

    tirlou::FrmMain fenetre;
    fenetre.show();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        const QString chemin = arguments.at(1);
        QTimer::singleShot(0, &fenetre, [&fenetre, chemin] { fenetre.ChargerFichierDemande(chemin); });
    }
    return application.exec();
}
