// What the window does while a long loop keeps the event loop waiting: the
// status message and the progress bar are painted at once, and the input
// that arrives during a load is dropped. Paint events are watched on the
// widgets themselves; nothing here returns to the event loop before it looks.
#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QThread>

#include "tests/fixture/fenetre.h"
#include "tests/fixture/modele.h"
#include "tests/fixture/textes.h"
#include "window/barreetat.h"
#include "window/barreprogression.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::essai;

namespace {

// Runs `noter` on every paint event the watched widget receives.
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

// Lets every pending paint and timer run, so that a test starts from a
// window with nothing left to draw.
void Vider()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

class TestPendantChargement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void messageDessineAussitot();
    void barreDessineeDansLaBoucle();
    void chargementDessineMessageEtBarre();
    void saisiePendantLeChargementIgnoree();
};

void TestPendantChargement::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

void TestPendantChargement::messageDessineAussitot()
{
    // GIVEN a shown status line with nothing left to draw
    QWidget fond;
    fond.resize(300, 40);
    BarreEtat etat(&fond);
    etat.Barre()->setGeometry(0, 0, 300, 20);
    fond.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fond));
    auto *panneau = fond.findChild<QLabel *>(S(u"Status"));
    QVERIFY(panneau);
    Vider();
    QStringList peints;
    Peintures p(panneau, [&] { peints << panneau->text(); });

    // WHEN a message is shown, and the event loop is not run
    etat.Afficher(S(u"Tri en cours..."));

    // THEN the panel was painted with it already
    QCOMPARE(peints, QStringList{S(u"Tri en cours...")});
}

void TestPendantChargement::barreDessineeDansLaBoucle()
{
    // GIVEN a shown bar driven as a long loop drives it
    QWidget fond;
    fond.resize(200, 40);
    auto *barre = new QProgressBar(&fond);
    barre->setGeometry(0, 0, 126, 12);
    barre->hide();
    BarreProgression p(barre);
    fond.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fond));
    Vider();
    QList<int> peintes;
    Peintures peintures(barre, [&] { peintes << barre->value(); });

    // WHEN a loop shows it, then moves it step by step, more than a frame
    // apart, without returning to the event loop
    p.Maximum(4);
    p.Valeur(0);
    QVERIFY(peintes.isEmpty());
    p.Visible(true);

    // THEN it is on screen as soon as it is shown, before the first step
    // (the bar repaints itself on a visible step, never on being shown)
    QCOMPARE(peintes, QList<int>{0});

    // AND every step is on screen while the loop runs
    for (int i = 1; i <= 4; ++i) {
        QThread::msleep(25);
        p.Valeur(i);
        QCOMPARE(peintes.last(), i);
    }
}

void TestPendantChargement::chargementDessineMessageEtBarre()
{
    // GIVEN the window with nothing left to draw
    Dossier d;
    const QString chemin = Petite(d);
    Fenetre w;
    auto *panneau = w.Ctrl<QLabel>("Status");
    auto *barre = w.Ctrl<QProgressBar>("ProgressBar");
    Vider();
    // What the panel showed, with the bar shown or not, at each of its
    // paints; what the panel showed at each paint of the bar.
    QStringList messages;
    QStringList sousLaBarre;
    Peintures p1(panneau, [&] {
        messages << panneau->text() + (barre->isVisible() ? S(u" +barre") : QString());
    });
    Peintures p2(barre, [&] { sousLaBarre << panneau->text(); });

    // WHEN a collection is loaded
    w.Charger(chemin);

    // THEN the start message was painted before the bar was shown, and the
    // bar was painted while the load ran, before the end message replaced it
    QVERIFY2(messages.contains(S(u"Chargement en cours...")), qPrintable(messages.join(u'|')));
    QVERIFY2(sousLaBarre.contains(S(u"Chargement en cours...")),
             qPrintable(sousLaBarre.join(u'|')));
}

void TestPendantChargement::saisiePendantLeChargementIgnoree()
{
    // GIVEN a loaded window
    Dossier d;
    const QString chemin = Petite(d);
    Fenetre w;
    w.Charger(chemin);
    Vider();
    auto *saisie = w.Ctrl<QLineEdit>("txtRecherche");
    auto *report = w.Ctrl<QPushButton>("Report");
    auto *barre = w.Ctrl<QProgressBar>("ProgressBar");
    QVERIFY(saisie && report && barre);
    QVERIFY(saisie->isEnabled() && report->isEnabled());
    const QStringList avant = w.Lignes();
    QSignalSpy clics(report, &QPushButton::clicked);

    // WHEN a key and a click arrive while the next load runs (the first
    // move of its bar stands for the moment they come in)
    bool poste = false;
    const QMetaObject::Connection c = QObject::connect(barre, &QProgressBar::valueChanged, [&] {
        if (poste)
            return;
        poste = true;
        QCoreApplication::postEvent(
            saisie, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, S(u"x")));
        QCoreApplication::postEvent(
            saisie, new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, S(u"x")));
        const QPointF ici = QPointF(report->rect().center());
        const QPointF ecran = QPointF(report->mapToGlobal(report->rect().center()));
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                report,
                new QMouseEvent(t, ici, ecran, Qt::LeftButton,
                                t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
    });
    w.Charger(chemin);
    QObject::disconnect(c);
    QVERIFY(poste);
    Vider();

    // THEN neither reached its widget, during the load or after it
    QCOMPARE(clics.count(), 0);
    QCOMPARE(saisie->text(), QString());
    QCOMPARE(w.Lignes(), avant);
}

QTEST_MAIN(TestPendantChargement)
#include "tst_pendant_chargement.moc"
