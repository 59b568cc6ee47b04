// The reader's memory is bounded whatever the lengths a file announces and
// whatever its path names: its peak allocation while loading a hostile file
// stays under 4 x the bytes its records take (where reading ended, at most
// the file's size) + 16 MiB, counted by this binary's own allocator hooks
// (every malloc, so Qt's containers too), not guessed from the time taken.
// A reload peaks as a first load does.
//
// The tables the header announces are made whatever the file's size (a file
// shorter than its header keeps them, read as empty records), so a header of
// 32,767 and 32,767 in 16 bytes makes 32,768 titles and 32,768 entries, more
// than 16 MiB with today's records. Those rows are expected to miss the flat
// bound and must stay under it plus the announced tables.
#include <atomic>
#include <cstdlib>

#include <malloc.h>

#include <QTemporaryDir>
#include <QTest>

#include "model/lecture.h"
#include "model/progression.h"
#include "tests/chemins_hostiles.h"
#include "writer/ecriture.h"

using namespace tirlou;
using ecriture::EcrivainWzk;

Q_DECLARE_METATYPE(tirlou::Arret)

namespace {

std::atomic<qint64> courant{0};
std::atomic<qint64> pic{0};

void Ajouter(qint64 n)
{
    const qint64 v = courant.fetch_add(n, std::memory_order_relaxed) + n;
    qint64 p = pic.load(std::memory_order_relaxed);
    while (v > p && !pic.compare_exchange_weak(p, v, std::memory_order_relaxed)) { }
}
void Retirer(qint64 n) { courant.fetch_sub(n, std::memory_order_relaxed); }

} // namespace

// gcc says it builds with the address checker one way, clang another.
#if defined(__SANITIZE_ADDRESS__)
#define TIRLOU_ADRESSES_VERIFIEES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIRLOU_ADRESSES_VERIFIEES 1
#endif
#endif

#ifdef TIRLOU_ADRESSES_VERIFIEES
// The address checker owns malloc: count through its hooks instead.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void *, size_t),
                                              void (*)(const volatile void *));
size_t __sanitizer_get_allocated_size(const volatile void *);
}
namespace {
void SurMalloc(const volatile void *, size_t n) { Ajouter(qint64(n)); }
void SurFree(const volatile void *p) { Retirer(qint64(__sanitizer_get_allocated_size(p))); }
void Brancher() { __sanitizer_install_malloc_and_free_hooks(SurMalloc, SurFree); }
} // namespace
#else
// Every allocation of the process goes through these, then on to glibc.
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
void *__libc_memalign(size_t, size_t);

void *malloc(size_t n) noexcept
{
    void *p = __libc_malloc(n);
    Ajouter(qint64(malloc_usable_size(p)));
    return p;
}
void *calloc(size_t k, size_t n) noexcept
{
    void *p = __libc_calloc(k, n);
    Ajouter(qint64(malloc_usable_size(p)));
    return p;
}
void *realloc(void *ancien, size_t n) noexcept
{
    const qint64 avant = qint64(malloc_usable_size(ancien));
    void *p = __libc_realloc(ancien, n);
    if (p || n == 0) {
        Retirer(avant);
        Ajouter(qint64(malloc_usable_size(p)));
    }
    return p;
}
void free(void *p) noexcept
{
    Retirer(qint64(malloc_usable_size(p)));
    __libc_free(p);
}
void *memalign(size_t alignement, size_t n) noexcept
{
    void *p = __libc_memalign(alignement, n);
    Ajouter(qint64(malloc_usable_size(p)));
    return p;
}
void *aligned_alloc(size_t alignement, size_t n) noexcept { return memalign(alignement, n); }
int posix_memalign(void **sortie, size_t alignement, size_t n) noexcept
{
    *sortie = memalign(alignement, n);
    return *sortie ? 0 : ENOMEM;
}
void *valloc(size_t n) noexcept { return memalign(4096, n); }
void *pvalloc(size_t n) noexcept { return memalign(4096, (n + 4095) & ~size_t(4095)); }
}
namespace {
void Brancher() { }
} // namespace
#endif

namespace {

constexpr qint64 MiB = 1024 * 1024;

EcrivainWzk EnTete(qint16 dernierGenerique, qint16 dernierTitre)
{
    EcrivainWzk e;
    e.EnTete(1, Variant::Date(37000), dernierGenerique, dernierTitre);
    return e;
}

// The start of an entry up to its list of further channels.
EcrivainWzk &DebutEntree(EcrivainWzk &e)
{
    e.Texte("cle").ValeurVariant(Variant::Date(37000)).Texte({});
    e.Octet(0).Octet(0).Octet(0).Texte({}).Texte({}).Texte({});
    return e.Octet(1).Octet(0).Texte({}).Octet(1).Octet(1).Entier16(20).Octet(1);
}

QByteArray Plein() { return QByteArray(65535, 'x'); }

} // namespace

class TestMemoire : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Brancher(); }

    void picDeLecture_data()
    {
        QTest::addColumn<QByteArray>("octets");

        QTest::newRow("header counts at their maximum") << EnTete(32767, 32767).Octets();
        {
            EcrivainWzk e = EnTete(32767, 32767);
            e.Entier16(-1).Texte("peu"); // a text of 65,535 bytes with 5 there
            QTest::newRow("counts and a text count at their maximum, file short") << e.Octets();
        }
        {
            // Every text of a title and of an entry 65,535 bytes long and there.
            TitreLibre t{Plein(), Plein()};
            GeneriqueLibre g;
            for (QByteArray *x :
                 {&g.NomFichier, &g.Divers1, &g.Intitule, &g.Paroles, &g.Complement,
                  &g.Credits.NomOriginal, &g.Credits.Origine, &g.Auteurs.Interpretes,
                  &g.Auteurs.Parolier, &g.Auteurs.Compositeur, &g.Auteurs.Editeur,
                  &g.Volume.Divers3, &g.Divers5, &g.Divers7})
                *x = Plein();
            for (AnnexeLibre &a : g.Annexes)
                a.Texte1 = a.Texte2 = a.Texte3 = Plein();
            g.DateFiche.Type = VarTexte;
            g.DateFiche.Texte = Plein();
            g.Credits.AutresChaines = QByteArray(65535, '\1');
            QTest::newRow("every text at its maximum, all there")
                << ecriture::Fichier(1, Variant::Date(37000), {t}, {g});
        }
        {
            EcrivainWzk e = EnTete(0, -1);
            DebutEntree(e).Entier16(1).Entier32(0xFFFFFFFF).Entier32(0).Texte("suite");
            QTest::newRow("byte list of 4 billion elements") << e.Octets();
        }
        {
            // 65,535 dimensions of 4 billion each: the product is never made.
            EcrivainWzk e = EnTete(32767, -1);
            DebutEntree(e).Entier16(-1);
            for (int k = 0; k < 65535; ++k)
                e.Entier32(0xFFFFFFFF).Entier32(0);
            QTest::newRow("byte list of 65,535 dimensions at their maximum") << e.Octets();
        }
        {
            // The largest sound tables, every record as small as it can be.
            QVector<TitreLibre> titres(32767);
            QVector<GeneriqueLibre> entrees(32767);
            for (int i = 0; i < entrees.size(); ++i)
                entrees[i].NomFichier = QByteArray::number(i);
            QTest::newRow("32,767 titles and 32,767 entries")
                << ecriture::Fichier(1, Variant::Date(37000), titres, entrees);
        }
    }

    void picDeLecture()
    {
        QFETCH(QByteArray, octets);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("hostile.wzk"));
        QVERIFY(ecriture::EcrireSurDisque(chemin, octets));

        Collection c;
        const qint64 avant = courant.load();
        pic.store(avant);
        const RapportLecture r = ChargerFichier(c, chemin, SansProgression());
        const qint64 crete = pic.load() - avant;
        QVERIFY(r.Ouvert);
        QVERIFY(crete > octets.size()); // the counter sees the file's bytes at least

        QVERIFY(r.Position <= octets.size());
        const qint64 borne = 4 * r.Position + 16 * MiB;
        qInfo(
            "file %lld bytes, peak %lld bytes (%.2f MiB), records stored %lld of %lld, bound %lld",
            qint64(octets.size()), crete, double(crete) / MiB,
            qint64(c.Titres.Stockes() + c.Generiques.Stockes()),
            qint64(c.Titres.size() + c.Generiques.size()), borne);
        // The tables answer for every announced index, but only the records
        // the file holds take memory.
        QCOMPARE(c.Titres.size(), c.DernierTitre() + 1);
        QCOMPARE(c.Generiques.size(), c.DernierGenerique() + 1);
        QVERIFY(c.Titres.Stockes() <= octets.size() / PlusPetitTitre + 1);
        QVERIFY(c.Generiques.Stockes() <= octets.size() / PlusPetitGenerique + 1);
        // Nothing a length field or a record count says is allocated beyond
        // what the file holds.
        QVERIFY2(crete <= borne, qPrintable(QString::number(crete)));
    }

    // The paths of every kind: what cannot be opened costs nothing, and a
    // huge or zero-padded file costs what its records hold, not its size.
    // The bound is on the bytes the records take (where reading ended).
    void picParChemin_data()
    {
        QTest::addColumn<QByteArray>("nom");
        QTest::addColumn<bool>("lisible");
        QVERIFY(dossier_.isValid());
        chemins_ = essai::FaireChemins(dossier_.path());
        for (const essai::CheminHostile &h : chemins_)
            QTest::newRow(h.ligne) << h.nom << (h.raison == Echec::Aucun);
    }

    void picParChemin()
    {
        QFETCH(QByteArray, nom);
        QFETCH(bool, lisible);
        Collection c;
        const qint64 avant = courant.load();
        pic.store(avant);
        chien_.Armer(QTest::currentDataTag());
        const RapportLecture r = ChargerFichierLocal(
            c, QFile::encodeName(dossier_.path()) + '/' + nom, SansProgression());
        chien_.Desarmer();
        const qint64 crete = pic.load() - avant;
        QCOMPARE(r.Ouvert, lisible);
        const qint64 borne = 4 * r.Position + 16 * MiB;
        qInfo("read to byte %lld, peak %lld bytes, bound %lld", r.Position, crete, borne);
        QVERIFY2(crete <= borne, qPrintable(QString::number(crete)));
    }

    // A file whose size reads 0 (here /proc/PID/cmdline, as files under
    // /proc and /sys) may hold anything: the lengths it announces are not
    // made room for, its bytes are read as they come, and it ends where they
    // end, as a regular file of the same bytes would.
    void picSansTaille_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<Arret>("cause");
        QTest::newRow("byte list announcing 16 GiB")
            << essai::ListeAnnoncee({1u << 17, 1u << 17}) << Arret::Illisible;
        QTest::newRow("byte list announcing 512 GiB")
            << essai::ListeAnnoncee({1u << 20, 1u << 19}) << Arret::Illisible;
        QTest::newRow("byte list of 4 billion elements")
            << essai::ListeAnnoncee({0xFFFFFFFF}) << Arret::FinPrematuree;
        {
            // A text of 65,535 bytes with 3 there, then the end.
            EcrivainWzk e = EnTete(32767, 32767);
            e.Entier16(-1).Octet('a').Octet('b').Octet(0);
            QTest::newRow("header counts and a text count at their maximum")
                << e.Octets() << Arret::FinPrematuree;
        }
    }

    void picSansTaille()
    {
        QFETCH(QByteArray, octets);
        QFETCH(Arret, cause);
        const essai::ServiParProc servi(octets);
        if (servi.Nom().isEmpty())
            QSKIP("no command line of our own to read through /proc here");

        Collection c;
        const qint64 avant = courant.load();
        pic.store(avant);
        chien_.Armer(QTest::currentDataTag());
        const RapportLecture r = ChargerFichierLocal(c, servi.Nom(), SansProgression());
        chien_.Desarmer();
        const qint64 crete = pic.load() - avant;
        const qint64 borne = 4 * r.Position + 16 * MiB;
        qInfo("%lld bytes, read to byte %lld, peak %lld bytes, bound %lld", qint64(octets.size()),
              r.Position, crete, borne);
        // Read, not refused for want of memory.
        QVERIFY(r.Ouvert);
        QCOMPARE(r.Cause, cause);
        QVERIFY(r.Position < octets.size());
        QVERIFY2(crete <= borne, qPrintable(QString::number(crete)));
    }

    // A reload releases the old collection before it reads the new file:
    // its peak is a first load's, and what stays after a smaller file is
    // the smaller collection, not the larger one's storage.
    void rechargement()
    {
        QVector<TitreLibre> titres(3000);
        QVector<GeneriqueLibre> entrees(32767);
        for (int i = 0; i < entrees.size(); ++i) {
            entrees[i].NomFichier = QByteArray::number(i);
            entrees[i].Paroles = QByteArray(200, 'p');
        }
        const QString grand = dossier_.filePath(QStringLiteral("grand.wzk"));
        const QString petit = dossier_.filePath(QStringLiteral("petit.wzk"));
        QVERIFY(ecriture::EcrireSurDisque(
            grand, ecriture::Fichier(1, Variant::Date(37000), titres, entrees)));
        QVERIFY(ecriture::EcrireSurDisque(petit, essai::PetiteCollection()));

        Collection c;
        const qint64 vide = courant.load();
        pic.store(vide);
        ChargerFichier(c, grand, SansProgression());
        const qint64 premier = pic.load();
        const qint64 charge = courant.load();
        pic.store(charge);
        ChargerFichier(c, grand, SansProgression());
        const qint64 second = pic.load();
        qInfo("first load peak %lld bytes, reload peak %lld bytes, collection %lld bytes",
              premier - vide, second - vide, charge - vide);
        QVERIFY2(second <= premier + 64 * 1024, qPrintable(QString::number(second - premier)));

        ChargerFichier(c, petit, SansProgression());
        const qint64 reste = courant.load() - vide;
        qInfo("after a small file: %lld bytes held", reste);
        QVERIFY2(reste < 256 * 1024, qPrintable(QString::number(reste)));
    }

    // What the system sees: the memory of five loads of one file is the
    // memory of one, the freed pieces given back before the next are read.
    void cinqChargements()
    {
#ifdef TIRLOU_ADRESSES_VERIFIEES
        QSKIP("the address checker keeps freed memory aside");
#endif
        const QString grand = dossier_.filePath(QStringLiteral("cinq.wzk"));
        {
            QVector<TitreLibre> titres(3000);
            QVector<GeneriqueLibre> entrees(32767);
            for (int i = 0; i < entrees.size(); ++i) {
                entrees[i].NomFichier = QByteArray::number(i);
                entrees[i].Paroles = QByteArray(200 + i % 1000, 'p');
            }
            QVERIFY(ecriture::EcrireSurDisque(
                grand, ecriture::Fichier(1, Variant::Date(37000), titres, entrees)));
        }
        // What writing the file left behind goes first, so that the loads
        // are measured alone.
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        const qint64 avant = essai::Residente();
        Collection c;
        qint64 apres[5];
        for (qint64 &r : apres) {
            QCOMPARE(ChargerFichier(c, grand, SansProgression()).Cause, Arret::Aucun);
            r = essai::Residente() - avant;
        }
        qInfo("resident above the start: %lld bytes after the first load, %lld after the fifth",
              apres[0], apres[4]);
        QVERIFY2(std::abs(apres[4] - apres[0]) <= apres[0] / 20,
                 qPrintable(QString::number(apres[4] - apres[0])));
    }

    void cleanupTestCase() { essai::DefaireChemins(dossier_.path(), chemins_); }

private:
    QTemporaryDir dossier_;
    QList<essai::CheminHostile> chemins_;
    essai::Chien chien_;
};

QTEST_APPLESS_MAIN(TestMemoire)
#include "tst_memoire.moc"
