// The names of a collection sorted on a thread of their own: started, taken,
// forgotten. A sort step that the test holds back shows that the start does
// not wait for the sort, and the thread's id that the sort ran elsewhere.
#include <atomic>
#include <chrono>
#include <new>
#include <semaphore>
#include <stdexcept>
#include <thread>

#include <QCollator>
#include <QTest>

#include "tests/fixture/arbres.h"
#include "tree/collation.h"
#include "tree/trienfond.h"

using namespace tirlou;

namespace {

Collection Animaux()
{
    return essai::Faire({}, {{.cle = u"zèbre"},
                             {.cle = u"écho"},
                             {.cle = u""},
                             {.cle = u"Echo"},
                             {.cle = u"abc"},
                             {.cle = u"écho"}});
}

Collection Lettres() { return essai::Faire({}, {{.cle = u"xi"}, {.cle = u"pi"}, {.cle = u"chi"}}); }

// A sort step that counts its runs, records its thread, and, when told to,
// waits on another thread until the test lets it go (on the test's own
// thread it could only wait for itself, so it does not).
struct Etape {
    std::atomic<int> appels = 0;
    std::atomic<bool> fini = false;
    std::thread::id fil;
    bool retenir = false;
    std::binary_semaphore depart{0};

    TriEnFond::Etape Fonction()
    {
        return [this, appelant = std::this_thread::get_id()](NomsTries &n) {
            ++appels;
            fil = std::this_thread::get_id();
            // A deadline only so that a start that waits for its sort fails
            // rather than hangs.
            if (retenir && fil != appelant)
                depart.try_acquire_for(std::chrono::seconds(20));
            Trier(n, NouvelleCollation());
            fini = true;
        };
    }
};

bool Egaux(const NomsTries &a, const NomsTries &b)
{
    return a.noms == b.noms && a.entrees == b.entrees && a.total == b.total;
}

} // namespace

class TestTriEnFond : public QObject {
    Q_OBJECT

private slots:
    void trieSurUnAutreFil();
    void lancerNAttendPasLeTri();
    void prendreGardeLesNoms();
    void oublierAttendLeTri();
    void relancer();
    void sansLancer();
    void triEchoue_data();
    void triEchoue();
    void etapeParDefaut();
};

void TestTriEnFond::trieSurUnAutreFil()
{
    Etape e;
    TriEnFond tri(e.Fonction());
    const Collection c = Animaux();
    tri.Lancer(c);
    const NomsTries &noms = tri.Prendre(c);
    QCOMPARE(e.appels.load(), 1);
    QVERIFY(e.fil != std::this_thread::get_id());
    QVERIFY(Egaux(noms, TrierEntrees(c)));
}

// The start returns while the sort is held back; the sort reads its own copy
// of the names, so that the collection may go before it ends.
void TestTriEnFond::lancerNAttendPasLeTri()
{
    Etape e;
    e.retenir = true;
    TriEnFond tri(e.Fonction());
    auto c = std::make_unique<Collection>(Animaux());
    const NomsTries attendu = TrierEntrees(*c);
    tri.Lancer(*c);
    QVERIFY(!e.fini);
    c.reset();
    e.depart.release();
    const NomsTries &noms = tri.Prendre(Collection());
    QVERIFY(e.fini);
    QVERIFY(Egaux(noms, attendu));
}

void TestTriEnFond::prendreGardeLesNoms()
{
    Etape e;
    TriEnFond tri(e.Fonction());
    const Collection c = Animaux();
    tri.Lancer(c);
    const NomsTries *premier = &tri.Prendre(c);
    const NomsTries *second = &tri.Prendre(Lettres());
    QCOMPARE(premier, second);
    QCOMPARE(e.appels.load(), 1);
    QVERIFY(Egaux(*second, TrierEntrees(c)));
}

// Forgotten while the sort runs: the sort is waited for, and what is taken
// next is sorted again, from the collection given then.
void TestTriEnFond::oublierAttendLeTri()
{
    Etape e;
    e.retenir = true;
    TriEnFond tri(e.Fonction());
    tri.Lancer(Animaux());
    e.depart.release();
    tri.Oublier();
    QVERIFY(e.fini);
    const Collection autre = Lettres();
    QVERIFY(Egaux(tri.Prendre(autre), TrierEntrees(autre)));
    QCOMPARE(e.appels.load(), 1);
}

void TestTriEnFond::relancer()
{
    Etape e;
    TriEnFond tri(e.Fonction());
    tri.Lancer(Animaux());
    const Collection autre = Lettres();
    tri.Lancer(autre);
    QVERIFY(Egaux(tri.Prendre(autre), TrierEntrees(autre)));
    QCOMPARE(e.appels.load(), 2);
}

void TestTriEnFond::sansLancer()
{
    Etape e;
    TriEnFond tri(e.Fonction());
    const Collection c = Animaux();
    QVERIFY(Egaux(tri.Prendre(c), TrierEntrees(c)));
    QCOMPARE(e.appels.load(), 0);
}

// A sort that fails on its thread: the names are sorted here instead.
void TestTriEnFond::triEchoue_data()
{
    QTest::addColumn<int>("echec");
    QTest::newRow("mémoire") << 0;
    QTest::newRow("exception") << 1;
}

void TestTriEnFond::triEchoue()
{
    QFETCH(int, echec);
    TriEnFond tri([echec](NomsTries &n) {
        n.noms.clear();
        if (echec == 0)
            throw std::bad_alloc();
        throw std::runtime_error("tri");
    });
    const Collection c = Animaux();
    tri.Lancer(c);
    QVERIFY(Egaux(tri.Prendre(c), TrierEntrees(c)));
}

// Without a step of its own: the collection's order, every named entry once.
void TestTriEnFond::etapeParDefaut()
{
    TriEnFond tri;
    const Collection c = Animaux();
    tri.Lancer(c);
    const NomsTries &noms = tri.Prendre(c);
    QVERIFY(Egaux(noms, TrierEntrees(c)));
    QCOMPARE(noms.total, 6);
    QCOMPARE(noms.entrees.size(), 5);
}

QTEST_APPLESS_MAIN(TestTriEnFond)
#include "tst_tri_en_fond.moc"
