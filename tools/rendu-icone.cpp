// rendu-icone: renders the application's SVG icon to the PNG sizes of the
// icon theme, at build time, without a display.
//
//   rendu-icone SOURCE.svg SIZE OUT.png [SIZE OUT.png ...]
//
// Exit status: 0 done, 1 the SVG cannot be read or a PNG cannot be written,
// 2 bad arguments.
#include <cstdio>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

namespace {

int Usage()
{
    std::fputs("usage: rendu-icone SOURCE.svg TAILLE SORTIE.png [TAILLE SORTIE.png ...]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // The build machine may have no display; fonts in the SVG still need a
    // platform, and the offscreen one needs none.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.size() < 3 || args.size() % 2 == 0)
        return Usage();

    QSvgRenderer svg(args[0]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "rendu-icone: SVG illisible : %s\n", qPrintable(args[0]));
        return 1;
    }
    for (qsizetype i = 1; i < args.size(); i += 2) {
        bool ok = false;
        const int taille = args[i].toInt(&ok);
        if (!ok || taille < 1 || taille > 4096)
            return Usage();
        QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // The whole square: a non-square view box is centred, not stretched.
            svg.setAspectRatioMode(Qt::KeepAspectRatio);
            svg.render(&p, QRectF(0, 0, taille, taille));
        }
        if (!image.save(args[i + 1], "PNG")) {
            std::fprintf(stderr, "rendu-icone: impossible d'écrire %s\n", qPrintable(args[i + 1]));
            return 1;
        }
    }
    return 0;
}
