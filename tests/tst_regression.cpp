// The regression corpus (tests/corpus): hand-made damaged files and every
// input the fuzzer found a fault with, loaded from disk as the window loads
// them and put through the same headless pipeline as the fuzz target. What
// each hand-made file holds is in tests/corpus/README.md.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "fuzz/parcours.h"
#include "model/lecture.h"
#include "model/progression.h"
#include "sheet/fiche.h"
#include "tree/arbre.h"
#include "tree/vues.h"

using namespace tirlou;

namespace {

QString Corpus(const QString &nom) { return QStringLiteral(TIRLOU_CORPUS "/") + nom; }

// The search text the fuzz target would take from these bytes.
QByteArray TexteDe(const QByteArray &octets)
{
    return octets.isEmpty() ? QByteArray() : octets.right(1 + quint8(octets[0]) % 4);
}

} // namespace

class TestRegression : public QObject {
    Q_OBJECT

private slots:
    // Where each hand-made file stops, and the tables it leaves.
    void lecture_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<int>("cause");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("dernierTitre");
        QTest::addColumn<int>("dernierGenerique");
        QTest::addColumn<QByteArray>("premiereCle");

        const int fin = int(Arret::FinPrematuree);
        // The title's text count (200) runs past the 23 bytes.
        QTest::newRow("text count past the end")
            << "texte-au-dela.wzk" << fin << 16LL << 0 << 0 << QByteArray();
        QTest::newRow("byte list of 4 billion")
            << "liste-4-milliards.wzk" << fin << 108LL << 0 << 0 << QByteArray("bidule");
        // Five dimensions whose 32 elements are all in the file read whole.
        QTest::newRow("5 dimensions")
            << "dimensions-5.wzk" << int(Arret::Aucun) << 417LL << 0 << 1 << QByteArray("bidule");
        QTest::newRow("unknown variant code") << "variant-inconnu.wzk" << int(Arret::Illisible)
                                              << 202LL << 0 << 1 << QByteArray("premier");
        QTest::newRow("last indexes 32767")
            << "entete-32767.wzk" << fin << 33LL << 32767 << 32767 << QByteArray();
        QTest::newRow("last indexes -2")
            << "entete-moins-2.wzk" << int(Arret::Aucun) << 16LL << -1 << -1 << QByteArray();
        QTest::newRow("last indexes -32768")
            << "entete-moins-32768.wzk" << int(Arret::Aucun) << 16LL << -1 << -1 << QByteArray();
        QTest::newRow("cut inside the header")
            << "coupe-entete.wzk" << fin << 4LL << -1 << -1 << QByteArray();
        QTest::newRow("cut inside a text")
            << "coupe-texte.wzk" << fin << 54LL << 0 << 0 << QByteArray("bidule");
        QTest::newRow("cut inside a variant")
            << "coupe-variant.wzk" << fin << 41LL << 0 << 0 << QByteArray("bidule");
        QTest::newRow("cut inside a byte list")
            << "coupe-liste.wzk" << fin << 110LL << 0 << 0 << QByteArray("bidule");
        QTest::newRow("one byte") << "un-octet.wzk" << fin << 0LL << -1 << -1 << QByteArray();
    }

    void lecture()
    {
        QFETCH(QString, fichier);
        QFETCH(int, cause);
        QFETCH(qint64, position);
        QFETCH(int, dernierTitre);
        QFETCH(int, dernierGenerique);
        QFETCH(QByteArray, premiereCle);

        Collection c;
        const RapportLecture r = ChargerFichier(c, Corpus(fichier), SansProgression());
        QVERIFY2(r.Ouvert, qPrintable(fichier));
        QCOMPARE(int(r.Cause), cause);
        QCOMPARE(r.Position, position);
        QCOMPARE(c.DernierTitre(), dernierTitre);
        QCOMPARE(c.DernierGenerique(), dernierGenerique);
        if (dernierGenerique >= 0)
            QCOMPARE(c.Generiques[0].NomFichier, premiereCle);
        // The last entry's credits come after every stop in these files (and
        // name the publisher where written): empty after a stop, there otherwise.
        if (dernierGenerique >= 0) {
            const AuteursGenerique &a = c.Generiques.last().Auteurs;
            const TexteEmprunte &origine = c.Generiques.last().Credits.Origine;
            if (r.Cause == Arret::Aucun)
                QCOMPARE(a.Editeur, QByteArray("Disques"));
            else
                QVERIFY(a.Editeur.isEmpty() && origine.isEmpty());
        }
    }

    // Every file of the corpus, those above and those the fuzzer found,
    // through every view, sheet and search.
    void pipeline_data()
    {
        QTest::addColumn<QString>("fichier");
        const QStringList fichiers = QDir(QStringLiteral(TIRLOU_CORPUS))
                                         .entryList({QStringLiteral("*.wzk")}, QDir::Files,
                                                    QDir::Name);
        QVERIFY(fichiers.size() >= 13);
        for (const QString &f : fichiers)
            QTest::newRow(qPrintable(f)) << f;
    }

    void pipeline()
    {
        QFETCH(QString, fichier);
        QFile f(Corpus(fichier));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();

        Collection c;
        const RapportLecture r = ChargerFichier(c, Corpus(fichier), SansProgression());
        QVERIFY(r.Ouvert);
        QVERIFY(r.Position >= 0 && r.Position <= octets.size());
        for (const QByteArray &chaine : {QByteArray("la"), TexteDe(octets)}) {
            const QString erreur = Parcourir(c, chaine);
            QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
        }
    }

    // Of 32 further channels, values 0 to 255 in steps of 8, only 0 and 8
    // name a channel: the others are left out and the sheet goes on.
    void canauxHorsTable()
    {
        Collection c;
        ChargerFichier(c, Corpus(QStringLiteral("dimensions-5.wzk")), SansProgression());
        QCOMPARE(c.Generiques[0].Credits.AutresChaines.size(), 32);
        const QString fiche = FicheTexte(c, 0);
        QVERIFY2(fiche.contains(QStringLiteral(" : FR3, TF1, Canal Jimmy\r\n")), qPrintable(fiche));
        QVERIFY(fiche.contains(QStringLiteral("Origine : Japon")));
    }

    // Damaged values of a sound structure are filed apart: the entry lands
    // in the "???" group of the genre, year and channel views, and its title
    // index past the table gives it no node in the alphabetical view; its
    // sheet leaves out what names nothing and goes on.
    void valeursAbimees_data()
    {
        QTest::addColumn<int>("vue");
        QTest::addColumn<QString>("groupe");
        QTest::newRow("alphabetical") << int(VueAlphabetique) << QString();
        QTest::newRow("genre") << int(VueGenre) << QStringLiteral("???");
        QTest::newRow("year") << int(VueAnnee) << QStringLiteral("???_");
        QTest::newRow("channel") << int(VueChaine) << QStringLiteral("???");
    }

    void valeursAbimees()
    {
        QFETCH(int, vue);
        QFETCH(QString, groupe);
        Collection c;
        const RapportLecture r = ChargerFichier(c, Corpus(QStringLiteral("valeurs-abimees.wzk")),
                                                SansProgression());
        QCOMPARE(int(r.Cause), int(Arret::Aucun));
        QCOMPARE(c.DernierGenerique(), 1);

        Arbre arbre;
        TrierArbre(arbre, c, vue, false, SansProgression());
        const int n = arbre.Trouver(QStringLiteral("abimee"));
        if (groupe.isEmpty()) {
            QCOMPARE(n, -1);
        } else {
            QVERIFY(n >= 0);
            QCOMPARE(arbre[arbre[n].Parent].Key, groupe);
            QCOMPARE(arbre[arbre[n].Parent].Text, QStringLiteral("???"));
        }
        // The sound entry after it is filed as usual.
        QVERIFY(arbre.Trouver(QStringLiteral("saine")) >= 0);

        const QString fiche = FicheTexte(c, 0);
        QVERIFY(fiche.startsWith(QStringLiteral("            The FrOuZ")));
        QVERIFY(fiche.contains(QStringLiteral(u"VALEURS ABÎMÉES\r\n")));
        QVERIFY(fiche.contains(QStringLiteral(u"Interprète(s) : Chorale\r\n")));
        QVERIFY(fiche.contains(QStringLiteral("Site web d'origine -> ")));
    }

    // A folder whose name looks like a collection cannot be read as a file:
    // both tables empty, version 0, the previous date kept.
    void dossier()
    {
        QTemporaryDir racine;
        QVERIFY(racine.isValid());
        const QString chemin = racine.filePath(QStringLiteral("collection.wzk"));
        QVERIFY(QDir().mkdir(chemin));

        Collection c;
        ChargerFichier(c, Corpus(QStringLiteral("dimensions-5.wzk")), SansProgression());
        const Variant date = c.LaDate;
        const RapportLecture r = ChargerFichier(c, chemin, SansProgression());
        QVERIFY(!r.Ouvert);
        QCOMPARE(c.DernierGenerique(), -1);
        QCOMPARE(c.DernierTitre(), -1);
        QVERIFY(c.Generiques.isEmpty() && c.Titres.isEmpty());
        QCOMPARE(c.VersionBase, qint16(0));
        QCOMPARE(c.LaDate.Nombre, date.Nombre);
        QCOMPARE(c.LaDate.Type, date.Type);
        QVERIFY(Parcourir(c, "la").isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestRegression)
#include "tst_regression.moc"
