// The window during its long loops: what it sends to the screen and to the
// tree's view must grow with what can be seen, not with the loop's length.
// A listing shows and hides the progress bar once, the bar paints at most
// once a frame however many steps go by, and expand or collapse all tell
// the view once about the drawers they turn.
#include <QComboBox>
#include <QElapsedTimer>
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
    BarreProgression p(barre);
    p.Maximum(32768);
    p.Valeur(0);
    p.Visible(true);
    QCoreApplication::processEvents();
    // The frame of the show has gone by.
    QTest::qWait(20);

    // A loop that does not return to the event loop: the bar is drawn while
    // it runs, but the 126 changes of its filled width cannot each be
    // painted at once: no more than a frame's worth (15 ms) gets through.
    Compteur vus(barre, {QEvent::Paint});
    QElapsedTimer t;
    t.start();
    for (int i = 0; i <= 32768; ++i)
        p.Valeur(i);
    const qint64 ms = t.elapsed();
    QVERIFY(vus[QEvent::Paint] >= 1);
    QVERIFY2(vus[QEvent::Paint] <= 2 + ms / 15,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(vus[QEvent::Paint]).arg(ms)));
    // The bar holds the last value, and the event loop paints it.
    QCOMPARE(barre->value(), 32768);
    QCOMPARE(p.LireValeur(), 32768);
    vus.Effacer();
    QTest::qWait(20);
    p.Valeur(32768);
    QCoreApplication::processEvents();
    QVERIFY(vus[QEvent::Paint] >= 1);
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
