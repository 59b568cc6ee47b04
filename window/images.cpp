#include "window/images.h"

#include <memory>

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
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

// An icon drawn from an SVG drawing at each size it is asked for, when first
// asked: a window or a view asks for one or two sizes, often none at start.
class MoteurDessin : public QIconEngine {
public:
    explicit MoteurDessin(const QString &nom) : nom_(nom) { }

    void paint(QPainter *peintre, const QRect &rect, QIcon::Mode mode, QIcon::State etat) override
    {
        const qreal echelle = peintre->device() ? peintre->device()->devicePixelRatioF() : 1.0;
        QPixmap p = pixmap((QSizeF(rect.size()) * echelle).toSize(), mode, etat);
        p.setDevicePixelRatio(echelle);
        peintre->drawPixmap(rect, p);
    }

    QPixmap pixmap(const QSize &taille, QIcon::Mode mode, QIcon::State) override
    {
        if (taille.isEmpty())
            return {};
        const quint64 cle = quint64(taille.width()) << 32 | quint64(taille.height()) << 2
                            | quint64(mode);
        if (const auto deja = faits_.constFind(cle); deja != faits_.cend())
            return *deja;
        QPixmap p(taille);
        p.fill(Qt::transparent);
        QPainter peintre(&p);
        Dessin(nom_).render(&peintre, QRectF(QPointF(0, 0), QSizeF(taille)));
        peintre.end();
        if (mode != QIcon::Normal) {
            // Greyed or highlighted as the style does it for any icon.
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            p = QApplication::style()->generatedIconPixmap(mode, p, &option);
        }
        faits_.insert(cle, p);
        return p;
    }

    QSize actualSize(const QSize &taille, QIcon::Mode, QIcon::State) override { return taille; }
    QString key() const override { return QStringLiteral("tirlou-dessin"); }
    QIconEngine *clone() const override { return new MoteurDessin(nom_); }
    QString iconName() override { return nom_; }

private:
    QString nom_;
    // The pixmaps made, by width, height and mode (0..3).
    QHash<quint64, QPixmap> faits_;
};

} // namespace

QIcon IconeDessin(const QString &nom) { return QIcon(new MoteurDessin(nom)); }

QIcon IconeArbre(Icone icone)
{
    static const QIcon texte = IconeDessin(QStringLiteral("texte"));
    static const QIcon tiroir = IconeDessin(QStringLiteral("tiroir"));
    static const QIcon ouvert = IconeDessin(QStringLiteral("tiroir_ouvert"));
    switch (icone) {
    case Icone::Texte: return texte;
    case Icone::Tiroir: return tiroir;
    case Icone::TiroirOuvert: return ouvert;
    case Icone::Aucune: break;
    }
    return {};
}

QIcon IconeProgramme() { return IconeDessin(QStringLiteral("tirlou")); }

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
