// What a person sees of the window: every caption whole inside its control
// as the style lays it out (at 1x, and at 2x under QT_SCALE_FACTOR=2), the
// check box's square visible on its blue back, the count beside its label
// without a seam. The real frmMain, measured through its widgets.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include "writer/ecriture.h"
#include "tests/fixture/fenetre.h"
#include "tests/fixture/modele.h"
#include "tests/fixture/textes.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::ecriture;
using namespace tirlou::essai;

namespace {

// Where a control draws its text and the room the text needs there, both in
// the control's own coordinates.
struct Mesure {
    QRect place;
    QSize besoin;
};

// The room a text takes at this font, over lines of at most `largeur`
// pixels when the control wraps.
QSize Besoin(const QFontMetrics &fm, const QString &texte, int largeur, bool retour,
             int drapeaux = 0)
{
    if (!retour)
        return fm.size(Qt::TextShowMnemonic | drapeaux, texte);
    return fm
        .boundingRect(QRect(0, 0, largeur, 10000),
                      Qt::TextWordWrap | Qt::TextShowMnemonic | drapeaux, texte)
        .size();
}

// A label's text sits in its contents rectangle, less its margin and indent.
Mesure MesurerEtiquette(const QLabel *l)
{
    QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    int retrait = l->indent();
    if (retrait < 0)
        retrait = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(u'x') / 2 : 0;
    if (retrait > 0) {
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (a & Qt::AlignLeft)
            r.setLeft(r.left() + retrait);
        if (a & Qt::AlignRight)
            r.setRight(r.right() - retrait);
        if (a & Qt::AlignTop)
            r.setTop(r.top() + retrait);
        if (a & Qt::AlignBottom)
            r.setBottom(r.bottom() - retrait);
    }
    return {r, Besoin(l->fontMetrics(), l->text(), r.width(), l->wordWrap(), Qt::TextExpandTabs)};
}

Mesure MesurerBouton(const QPushButton *b)
{
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    o.features = b->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    const QRect r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
    return {r, Besoin(b->fontMetrics(), b->text(), r.width(), false)};
}

// A check box wraps its caption when it says so (the property wordWrap).
Mesure MesurerCase(const QCheckBox *c)
{
    QStyleOptionButton o;
    o.initFrom(c);
    o.text = c->text();
    const QRect r = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
    return {r, Besoin(c->fontMetrics(), c->text(), r.width(), c->property("wordWrap").toBool())};
}

// A choice list shows its chosen item in its edit field, drawn one pixel in
// from each side.
Mesure MesurerChoix(const QComboBox *c, const QString &item)
{
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = c->isEditable();
    o.frame = c->hasFrame();
    o.currentText = item;
    o.subControls = QStyle::SC_All;
    const QRect r = c->style()
                        ->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c)
                        .adjusted(1, 0, -1, 0);
    return {r, c->fontMetrics().size(0, item)};
}

// "name 'text': needs WxH, has WxH" for every caption that does not fit.
QStringList Coupes(QWidget *racine)
{
    QStringList coupes;
    const auto verifier = [&](const QWidget *w, const QString &texte, const Mesure &m) {
        if (texte.isEmpty())
            return;
        if (m.besoin.width() <= m.place.width() && m.besoin.height() <= m.place.height())
            return;
        coupes << QStringLiteral("%1 '%2': needs %3x%4, has %5x%6")
                      .arg(w->objectName(), texte)
                      .arg(m.besoin.width())
                      .arg(m.besoin.height())
                      .arg(m.place.width())
                      .arg(m.place.height());
    };
    for (QWidget *w : racine->findChildren<QWidget *>()) {
        if (auto *l = qobject_cast<QLabel *>(w))
            verifier(l, l->text(), MesurerEtiquette(l));
        else if (auto *b = qobject_cast<QPushButton *>(w))
            verifier(b, b->text(), MesurerBouton(b));
        else if (auto *c = qobject_cast<QCheckBox *>(w))
            verifier(c, c->text(), MesurerCase(c));
        else if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                verifier(c, c->itemText(i), MesurerChoix(c, c->itemText(i)));
    }
    return coupes;
}

// How far apart two colours are, channel by channel.
int Ecart(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

} // namespace

class TestApparence : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void captionsEntieres_data();
    void captionsEntieres();
    void statutEntier_data();
    void statutEntier();
    void caseVisible();
    void resultatSansJoint();
};

void TestApparence::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

void TestApparence::captionsEntieres_data()
{
    // A collection of this many entries, every one listed: the count's digits.
    QTest::addColumn<int>("entrees");
    QTest::newRow("trois chiffres") << 350;
    QTest::newRow("cinq chiffres") << 10000;
}

void TestApparence::captionsEntieres()
{
    QFETCH(int, entrees);
    Dossier d;
    Fenetre w;
    // At start, then with a collection's labels and the check box shown.
    QStringList coupes = Coupes(w.f().centralWidget());
    QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(u'\n')));
    QVector<GeneriqueLibre> g(entrees);
    for (int i = 0; i < entrees; ++i) {
        g[i].NomFichier = "g" + QByteArray::number(i);
        g[i].Intitule = "Tout";
    }
    w.Charger(d.Ecrire(S(u"nombreux.wzk"), Fichier(3, Variant::Date(37003), {}, g)));
    Choisir(w.Ctrl<QComboBox>("Visu"), 1);
    QVERIFY(w.Ctrl("chkTri")->isVisible());
    Chercher(w, 1, S(u"tout"));
    QCOMPARE(w.Ctrl<QLabel>("lblSomme")->text(), QString::number(entrees));
    coupes = Coupes(w.f().centralWidget());
    QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(u'\n')));
    // Back to "---", the count takes its own place again.
    QTest::mouseClick(w.Ctrl<QListView>("ListGeneriques")->viewport(), Qt::RightButton, {},
                      QPoint(10, 10));
    QCOMPARE(w.Ctrl("lblSomme")->width(), 25);
}

// Every message the status line shows, whole, descenders too.
void TestApparence::statutEntier_data()
{
    QTest::addColumn<QString>("texte");
    for (const char16_t *t :
         {u"Bienvenue dans Tirlou !", u"Chargement en cours...", u"Tri en cours...",
          u"Tri alphabétique terminé.", u"Tri par genre terminé.", u"Tri par année terminé.",
          u"Tri par chaîne terminé.", u"Contraction de l'arborescence...",
          u"Expansion de l'arborescence...", u"Terminée", u"La recherche n'a rien donné.",
          u"32767 éléments sélectionnés."})
        QTest::newRow(S(t).toUtf8().constData()) << S(t);
}

void TestApparence::statutEntier()
{
    QFETCH(QString, texte);
    Fenetre w;
    w.f().RefreshStatus(texte);
    auto *status = w.Ctrl<QLabel>("Status");
    QCOMPARE(status->text(), texte);
    // The panel lies inside the bar, where the bar is seen.
    const QRect dansLaBarre(status->mapTo(w.Ctrl("StatusBar"), QPoint()), status->size());
    QVERIFY(w.Ctrl("StatusBar")->rect().contains(dansLaBarre));
    const Mesure m = MesurerEtiquette(status);
    QVERIFY2(m.besoin.height() <= m.place.height() && m.besoin.width() <= m.place.width(),
             qPrintable(QStringLiteral("needs %1x%2, has %3x%4")
                            .arg(m.besoin.width())
                            .arg(m.besoin.height())
                            .arg(m.place.width())
                            .arg(m.place.height())));
}

// The unticked square stands out from the control's blue back, and ticking
// it changes what it shows.
void TestApparence::caseVisible()
{
    Fenetre w;
    auto *c = w.Ctrl<QCheckBox>("chkTri");
    c->show();
    QStyleOptionButton o;
    o.initFrom(c);
    const QRect carre = c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, c);
    QVERIFY(!carre.isEmpty() && c->rect().contains(carre));
    const QColor fond = c->palette().color(c->backgroundRole());

    const QImage vide = c->grab().toImage();
    const qreal r = vide.devicePixelRatio();
    const auto pixel = [r](const QImage &i, QPoint p) {
        return i.pixelColor((QPointF(p) * r).toPoint());
    };
    // The inside of the square, off its centre where a mark would be.
    const QPoint dedans = carre.topLeft() + QPoint(3, 3);
    QVERIFY2(Ecart(pixel(vide, dedans), fond) > 200, qPrintable(pixel(vide, dedans).name()));
    QVERIFY2(Ecart(pixel(vide, carre.center()), fond) > 200,
             qPrintable(pixel(vide, carre.center()).name()));

    // Ticked, a mark stands out inside the square.
    c->setChecked(true);
    const QImage coche = c->grab().toImage();
    int marque = 0;
    for (int x = carre.left(); x <= carre.right(); ++x)
        for (int y = carre.top(); y <= carre.bottom(); ++y)
            marque += Ecart(pixel(coche, {x, y}), pixel(vide, {x, y})) > 200;
    QVERIFY2(marque >= 4, qPrintable(QString::number(marque)));
}

// "Résultat :" and the count are one blue band: the pixel between the two
// labels is their blue, and the count's text starts a space after the label.
void TestApparence::resultatSansJoint()
{
    Fenetre w;
    auto *compte = w.Ctrl<QLabel>("lblCount");
    auto *somme = w.Ctrl<QLabel>("lblSomme");
    QWidget *fond = w.f().centralWidget();
    const QImage image = fond->grab().toImage();
    const qreal r = image.devicePixelRatio();
    const int y = compte->geometry().center().y();
    for (int x = compte->geometry().left(); x <= somme->geometry().right(); ++x) {
        // White text on blue: every pixel is the blue, the white or a blend
        // of the two (full blue, red equal to green).
        const QColor c = image.pixelColor(QPointF(QPointF(x, y) * r).toPoint());
        QVERIFY2(c.blue() >= 250 && qAbs(c.red() - c.green()) <= 8,
                 qPrintable(QString::number(x) + u' ' + c.name()));
    }
    // The label's last letter and the count's first are a space apart.
    const Mesure fin = MesurerEtiquette(compte);
    const int finDuMot = compte->geometry().left() + fin.place.right();
    const int debutDuNombre = somme->geometry().left() + MesurerEtiquette(somme).place.left();
    QVERIFY2(debutDuNombre - finDuMot >= somme->fontMetrics().horizontalAdvance(u' '),
             qPrintable(QStringLiteral("%1 to %2").arg(finDuMot).arg(debutDuNombre)));
}

QTEST_MAIN(TestApparence)
#include "tst_apparence.moc"
