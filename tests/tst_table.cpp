// The tables of records: every announced index reads, the records past the
// stored ones read as empty, and only written records are stored.
#include <QTest>

#include "model/collection.h"
#include "tests/fixture/textes.h"
#include "writer/ecriture.h"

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

    // A record added by hand is kept as its bytes in a file and read back
    // from them: written out again, it gives the very bytes it was made of,
    // and a copy of the table keeps them after the table is gone.
    void enregistrementFaitMain()
    {
        GeneriqueLibre g;
        g.NomFichier = "cle";
        g.DateFiche.Type = VarTexte;
        g.DateFiche.Texte = "mardi";
        g.Divers1 = "d1";
        g.Lettre = 3;
        g.Genre = 4;
        g.Etat = 2;
        g.Intitule = "Intitul\xE9";
        g.Paroles = "la\r\nla";
        g.Complement = "plus";
        g.AvecCredits = 1;
        g.Credits = {2, "Orig", 5, 6, -7, 8, QByteArray("\x01\x02\x03"), "Japon", 52, 26};
        g.AvecGenerique = 1;
        g.Auteurs = {"I", "P", "C", "E"};
        g.Divers2 = 9;
        g.IndexTitre = 1;
        g.DansCollection = 1;
        g.Volume = {4, "d3"};
        g.Divers4 = 10;
        g.Divers5 = "d5";
        g.Divers6 = 11;
        g.Divers7 = "d7";
        g.Annexes = {AnnexeLibre{-1, "a", "b", "c"}, AnnexeLibre{300, "x", "", "z"}};
        const QByteArray attendu = ecriture::EcrivainWzk().EcrireGenerique(g).Octets();

        Table<Generique> copie;
        {
            Table<Generique> t;
            t << g << GeneriqueLibre();
            QCOMPARE(t.size(), 2);
            QCOMPARE(ecriture::EcrivainWzk().EcrireGenerique(t[0]).Octets(), attendu);
            copie = t;
            t.clear();
        }
        QCOMPARE(ecriture::EcrivainWzk().EcrireGenerique(copie[0]).Octets(), attendu);
        QCOMPARE(copie[0].Credits.AutresChaines, QByteArray("\x01\x02\x03"));
        QCOMPARE(copie[0].Annexes[1].Valeur, qint16(300));
        QVERIFY(copie[1].NomFichier.isEmpty());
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
