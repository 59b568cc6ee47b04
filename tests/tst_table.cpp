// The tables of records: every announced index reads, the records past the
// stored ones read as empty, and only written records are stored.
#include <QTest>

#include "model/collection.h"
#include "tests/fixture/textes.h"

using namespace tirlou;
using namespace tirlou::essai;

class TestTable : public QObject {
    Q_OBJECT

private slots:
    void annonceeSansStockage()
    {
        Table<Titre> t(32768, 10);
        QCOMPARE(t.size(), 32768);
        QCOMPARE(t.Stockes(), 0);
        for (qsizetype i : {qsizetype(-1), qsizetype(0), qsizetype(32767), qsizetype(40000)})
            QVERIFY(t[i].Nom.isEmpty());
        QVERIFY(t.first().Nom.isEmpty() && t.last().Nom.isEmpty());
        qsizetype n = 0;
        for (const Titre &x : t)
            n += 1 + x.Nom.size();
        QCOMPARE(n, 32768);
        // Reading stores nothing.
        QCOMPARE(t.Stockes(), 0);
    }

    void ecritureStockeJusquA()
    {
        Table<Titre> t(5, 5);
        t.Placer(2, TitreLibre{"deux", {}});
        QCOMPARE(t.Stockes(), 3);
        QCOMPARE(t[2].Nom, QByteArray("deux"));
        QVERIFY(t[1].Nom.isEmpty() && t[3].Nom.isEmpty());
        const QVector<Titre> tout(t);
        QCOMPARE(tout.size(), 5);
        QCOMPARE(tout[2].Nom, QByteArray("deux"));

        // Appending after an empty tail keeps the tail's records empty.
        t.append(TitreLibre{"six", {}});
        QCOMPARE(t.size(), 6);
        QCOMPARE(t[5].Nom, QByteArray("six"));
        QVERIFY(t[4].Nom.isEmpty());
        QCOMPARE(t.mid(4, 10).size(), 2);

        t.resize(2);
        QCOMPARE(t.size(), 2);
        QVERIFY(t[2].Nom.isEmpty());
        QVERIFY(t.value(5).Nom.isEmpty());
        t.clear();
        QVERIFY(t.isEmpty());
        QCOMPARE(t.Stockes(), 0);
    }

    void vide()
    {
        const Table<Generique> g;
        QVERIFY(g.isEmpty());
        QVERIFY(g.first().NomFichier.isEmpty());
        QVERIFY(g.last().NomFichier.isEmpty());
        QVERIFY(g.begin() == g.end());
    }
};

QTEST_APPLESS_MAIN(TestTable)
#include "tst_table.moc"
