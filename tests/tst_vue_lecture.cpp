// The alphabetical view and the names made on a thread of their own while a
// collection is read (VuePendantLecture): node for node the view TrierArbre
// builds from the collection once read, and the names LireNoms reads, for
// the sample, the benchmark's kind of collection, every file of the corpus
// and a file whose bytes come a few at a time; with room for one entry
// between the reader and the thread, for a few, and for many. A file that
// cannot be read makes nothing.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>

#include "bench/synthese.h"
#include "model/lecture.h"
#include "model/progression.h"
#include "tests/fixture/arbres.h"
#include "model/cp1252.h"
#include "tests/fixture/textes.h"
#include "tree/collation.h"
#include "tree/vuelecture.h"
#include "tree/vues.h"

using namespace tirlou;
using namespace tirlou::essai;

namespace {

// A file whose bytes come a few at a time, with a pause now and then, as
// from a slow disk.
class Goutte : public QBuffer {
public:
    explicit Goutte(const QByteArray &octets)
    {
        setData(octets);
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *d, qint64 max) override
    {
        if (++lectures_ % 50 == 0)
            QThread::usleep(200);
        return QBuffer::readData(d, std::min<qint64>(max, 97));
    }

private:
    int lectures_ = 0;
};

QByteArray Octets(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestVueLecture : public QObject {
    Q_OBJECT

private slots:
    void commeApres_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("goutte");
        QTest::addColumn<int>("place");
        const QByteArray exemple = Octets(QFile::decodeName(TIRLOU_EXEMPLE));
        const QByteArray synthese = banc::CollectionSynthetique(3000, 400);
        for (int place : {1, 7, 1024}) {
            const QByteArray p = "room " + QByteArray::number(place) + ", ";
            QTest::newRow((p + "the sample").constData()) << exemple << false << place;
            QTest::newRow((p + "3,000 entries").constData()) << synthese << false << place;
            QTest::newRow((p + "the sample, a few bytes at a time").constData())
                << exemple << true << place;
        }
        const QDir corpus(QFile::decodeName(TIRLOU_CORPUS));
        for (const QString &nom : corpus.entryList({S(u"*.wzk")}, QDir::Files))
            QTest::newRow(("corpus " + nom.toUtf8()).constData())
                << Octets(corpus.filePath(nom)) << false << 3;
    }

    void commeApres()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, goutte);
        QFETCH(int, place);
        Collection c;
        std::optional<VuePendantLecture::Fait> fait;
        {
            VuePendantLecture suivi(c, SansProgression(), place);
            FichierOuvert f;
            if (goutte) {
                f.Flux = std::make_unique<Goutte>(octets);
            } else {
                auto b = std::make_unique<QBuffer>();
                b->setData(octets);
                b->open(QIODevice::ReadOnly);
                f.Flux = std::move(b);
                f.Taille = octets.size();
            }
            const RapportLecture r = LireFichier(c, std::move(f), suivi);
            QVERIFY(r.Ouvert);
            fait = suivi.Prendre();
        }
        QVERIFY(fait);
        Arbre attendu;
        TrierArbre(attendu, c, VueAlphabetique, false, SansProgression());
        QCOMPARE(EtatParIndex(*fait->Vue), EtatParIndex(attendu));
        QCOMPARE(Dump(*fait->Vue), Dump(attendu));
        const NomsTries noms = LireNoms(c);
        QCOMPARE(fait->Noms.noms, noms.noms);
        QCOMPARE(fait->Noms.entrees, noms.entrees);
        QCOMPARE(fait->Noms.total, noms.total);
        // An entry's name is its node's text, not a second copy of it.
        for (qsizetype k = 0; k < fait->Noms.noms.size(); ++k) {
            const int n = fait->Vue->Trouver(Decoder1252(
                Champ(c.Generiques.Enregistrement(fait->Noms.entrees[k]), ChampTexte::NomFichier)));
            if (n >= 0 && (*fait->Vue)[n].Text == fait->Noms.noms[k]) {
                QCOMPARE((*fait->Vue)[n].Text.constData(), fait->Noms.noms[k].constData());
                break;
            }
        }
    }

    // GIVEN a file that cannot be opened THEN the read announces no table
    // and nothing is made.
    void rienSansLecture()
    {
        Collection c;
        VuePendantLecture suivi(c);
        const RapportLecture r = LireFichier(c, OuvrirFichier("/nulle/part.wzk"), suivi);
        QVERIFY(!r.Ouvert);
        QVERIFY(!suivi.Prendre());
    }
};

QTEST_MAIN(TestVueLecture)
#include "tst_vue_lecture.moc"
