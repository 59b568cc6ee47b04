#include "window/images.h"

#include <memory>

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The pictures are compiled into this static library: nothing else would
// pull them into the program.
static void ChargerRessources() { Q_INIT_RESOURCE(resources); }

namespace tirlou {

QSvgRenderer &Dessin(const QString &nom)
{
    static const bool ressources = (ChargerRessources(), true);
    Q_UNUSED(ressources);
    static QHash<QString, std::shared_ptr<QSvgRenderer>> dessins;
    auto &d = dessins[nom];
    if (!d)
        d = std::make_shared<QSvgRenderer>(QStringLiteral(":/images/%1.svg").arg(nom));
    return *d;
}

namespace {

// An icon from the SVG drawing, rendered at the sizes a view asks for at 1x,
// 1.5x and 2x; the view picks the one that fits its device pixel ratio.
QIcon IconeDe(const QString &nom, std::initializer_list<int> tailles)
{
    QIcon icone;
    for (int t : tailles) {
        QPixmap p(t, t);
        p.fill(Qt::transparent);
        QPainter peintre(&p);
        Dessin(nom).render(&peintre, QRectF(0, 0, t, t));
        peintre.end();
        icone.addPixmap(p);
    }
    return icone;
}

} // namespace

QIcon IconeArbre(Icone icone)
{
    static const QIcon texte = IconeDe(QStringLiteral("texte"), {16, 24, 32, 48});
    static const QIcon tiroir = IconeDe(QStringLiteral("tiroir"), {16, 24, 32, 48});
    static const QIcon ouvert = IconeDe(QStringLiteral("tiroir_ouvert"), {16, 24, 32, 48});
    switch (icone) {
    case Icone::Texte: return texte;
    case Icone::Tiroir: return tiroir;
    case Icone::TiroirOuvert: return ouvert;
    case Icone::Aucune: break;
    }
    return {};
}

QIcon IconeProgramme()
{
    return IconeDe(QStringLiteral("tirlou"), {16, 22, 24, 32, 48, 64, 128, 256});
}

void PeindreDessin(QWidget &w, const QString &nom)
{
    QPainter peintre(&w);
    Dessin(nom).render(&peintre, QRectF(w.rect()));
}

ImageCliquable::ImageCliquable(const QString &nom, QWidget *parent) : Dessine(nom, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

} // namespace tirlou
