// The window during its long loops: what it sends to the screen and to the
// tree's view must grow with what can be seen, not with the loop's length.
// A listing shows and hides the progress bar once, the bar paints at most
// once a frame however many steps go by, and expand or collapse all tell
// the view once about the drawers they turn.
#include <functional>

#include <QComboBox>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "tests/fixture/fenetre.h"
#include "tests/fixture/textes.h"
#include "window/barreprogression.h"

using namespace tirlou;
using namespace tirlou::essai;

namespace {

// Counts the events of some types that reach one object.
class Compteur : public QObject {
public:
    Compteur(QObject *cible, QList<QEvent::Type> types) : types_(std::move(types))
    {
        cible->installEventFilter(this);
    }
    int operator[](QEvent::Type t) const { return vus_.value(t); }
    void Effacer() { vus_.clear(); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (types_.contains(e->type()))
            ++vus_[e->type()];
        return false;
    }

private:
    QList<QEvent::Type> types_;
    QHash<QEvent::Type, int> vus_;
};

// Calls `noter` at each paint of one widget.
class Peintures : public QObject {
public:
    Peintures(QWidget *w, std::function<void()> noter) : noter_(std::move(noter))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            noter_();
        return false;
    }

private:
    std::function<void()> noter_;
};

} // namespace

class TestBouclesFenetre : public QObject {
    Q_OBJECT

private slots:
    void listingMontreLaBarreUneFois_data();
    void listingMontreLaBarreUneFois();
    void barrePeinteAuPlusUneFoisParImage();
    void basculerToutSansSignalParNoeud_data();
    void basculerToutSansSignalParNoeud();
};

void TestBouclesFenetre::listingMontreLaBarreUneFois_data()
{
    QTest::addColumn<int>("champ");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("lignes");
    // Hits with and without a display name; the last is found in no field.
    QTest::newRow("titres") << 1 << S(u"e") << 6;
    QTest::newRow("interprètes") << 3 << S(u"jo") << 3;
    QTest::newRow("rien") << 2 << S(u"xylophone") << 0;
}

void TestBouclesFenetre::listingMontreLaBarreUneFois()
{
    QFETCH(int, champ);
    QFETCH(QString, texte);
    QFETCH(int, lignes);
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    auto *barre = w.Ctrl<QProgressBar>("ProgressBar");
    Compteur vus(barre, {QEvent::Show, QEvent::Hide});
    Chercher(w, champ, texte);
    // Shown when the pass starts, hidden when it ends, whatever the number of hits.
    QCOMPARE(vus[QEvent::Show], 1);
    QCOMPARE(vus[QEvent::Hide], 1);
    QVERIFY(!barre->isVisible());
    QCOMPARE(w.f().Progres().LireMaximum(), 10);
    if (lignes > 0) {
        QCOMPARE(Devant(w), S(u"ListGeneriques"));
        QCOMPARE(w.Ctrl<QListView>("ListGeneriques")->model()->rowCount(), lignes);
    } else {
        QCOMPARE(Devant(w), S(u"TreeGeneriques"));
        QCOMPARE(w.Statut(), S(u"La recherche n'a rien donné."));
    }
}

void TestBouclesFenetre::barrePeinteAuPlusUneFoisParImage()
{
    QWidget fond;
    fond.resize(200, 40);
    auto *barre = new QProgressBar(&fond);
    barre->setGeometry(10, 10, 126, 12);
    fond.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fond));
    // The frames are counted on the test's own clock, which only the loop
    // below moves: what gets painted depends on it, not on the machine's speed.
    qint64 maintenant = 1000;
    BarreProgression p(barre, [&] { return maintenant; });
    p.Maximum(32768);
    p.Valeur(0);
    p.Visible(true);
    QCoreApplication::processEvents();
    // The frame of the show has gone by.
    maintenant += 20;

    // A loop that does not return to the event loop, one millisecond every
    // 128 steps: the bar is drawn while it runs, but its 126 changes of
    // filled width (one every 2 ms) cannot each be painted at once: no more
    // than one a frame (15 ms) gets through, the first change after it.
    QList<std::pair<qint64, int>> peintes; // the clock and the bar's value at each paint
    Peintures vues(barre, [&] { peintes.append({maintenant, barre->value()}); });
    for (int i = 0; i <= 32768; ++i) {
        if (i % 128 == 0)
            ++maintenant;
        p.Valeur(i);
    }
    QVERIFY2(peintes.size() >= 256 / 18, qPrintable(QString::number(peintes.size())));
    for (qsizetype i = 1; i < peintes.size(); ++i) {
        const qint64 ecart = peintes[i].first - peintes[i - 1].first;
        QVERIFY2(
            ecart >= 15 && ecart <= 15 + 3,
            qPrintable(QStringLiteral("paint %1, %2 ms after the one before").arg(i).arg(ecart)));
    }
    // The bar holds the last value, and the event loop paints it.
    QCOMPARE(barre->value(), 32768);
    QCOMPARE(p.LireValeur(), 32768);
    peintes.clear();
    maintenant += 20;
    p.Valeur(32768);
    QCoreApplication::processEvents();
    QVERIFY(!peintes.isEmpty());
    QCOMPARE(peintes.last().second, 32768);
}

void TestBouclesFenetre::basculerToutSansSignalParNoeud_data()
{
    QTest::addColumn<bool>("nouvelles");
    QTest::newRow("alphabétique") << false;
    // The news view: only the root opens and closes, no drawer turns.
    QTest::newRow("nouvelles") << true;
}

void TestBouclesFenetre::basculerToutSansSignalParNoeud()
{
    QFETCH(bool, nouvelles);
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    if (nouvelles)
        QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    QAbstractItemModel *modele = w.Arbre()->model();
    int donnees = 0, dispositions = 0;
    connect(modele, &QAbstractItemModel::dataChanged, this, [&] { ++donnees; });
    connect(modele, &QAbstractItemModel::layoutChanged, this, [&] { ++dispositions; });
    const QString galopin = S(u"Titre_Galopin");

    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    QCOMPARE(donnees, 0);
    QCOMPARE(dispositions, nouvelles ? 0 : 1);
    if (!nouvelles) {
        QVERIFY(w.Arbre()->isExpanded(w.Index(galopin)));
        QVERIFY(w.Lignes().contains(S(u"3|Trompette")));
    }

    donnees = dispositions = 0;
    QTest::mouseClick(w.Ctrl("Collapse"), Qt::LeftButton);
    QCOMPARE(donnees, 0);
    QCOMPARE(dispositions, nouvelles ? 0 : 1);
    QCOMPARE(w.Lignes().size(), 1);
    // Opening a node by hand still turns its drawer with one change of its own.
    if (!nouvelles) {
        w.Arbre()->expand(w.Index(S(u"Racine")));
        w.Arbre()->expand(w.Index(S(u"G")));
        QCOMPARE(donnees, 1);
    }
}

QTEST_MAIN(TestBouclesFenetre)
#include "tst_boucles_fenetre.moc"
