// Whatever a path names, the reader and tirlou-dump answer at once: a FIFO,
// a device, a folder or a socket is a file that cannot be opened (the dump
// tool says why and exits 1), a sparse or zero-padded file is read only as
// far as its records go, and a name is opened by its bytes, UTF-8 or not.
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "export/exportation.h"
#include "model/lecture.h"
#include "model/progression.h"
#include "tests/chemins_hostiles.h"

using namespace tirlou;
using namespace tirlou::essai;

Q_DECLARE_METATYPE(tirlou::Echec)

namespace {

// Runs tirlou-dump on `nom` in `dossier`, through a shell pattern so that a
// name of any bytes reaches it as it is. Ends it if it runs away.
struct Sortie {
    int code = -1;
    QString erreur;
    QByteArray sortie;
    bool fini = false;
};

Sortie Dump(const QString &dossier, const QByteArray &nom)
{
    QProcess p;
    p.setWorkingDirectory(dossier);
    // The pattern stands for the name: a directory of its own holds it.
    const QString motif = nom.startsWith("brut/") ? QStringLiteral("brut/*")
                                                  : QString::fromLatin1(nom);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" $1"),
                                        QStringLiteral(TIRLOU_DUMP), motif});
    Sortie s;
    QElapsedTimer t;
    t.start();
    while (!p.waitForFinished(50)) {
        const QString statm = QStringLiteral("/proc/%1/statm").arg(p.processId());
        QFile f(statm);
        qint64 pages = 0;
        if (f.open(QIODevice::ReadOnly))
            pages = f.readAll().split(' ').value(1).toLongLong();
        if (t.elapsed() > 5000 || pages * 4096 > (qint64(1) << 30)) {
            p.kill();
            p.waitForFinished();
            return s;
        }
    }
    s.fini = p.exitStatus() == QProcess::NormalExit;
    s.code = p.exitCode();
    s.erreur = QString::fromUtf8(p.readAllStandardError());
    s.sortie = p.readAllStandardOutput();
    return s;
}

// A device whose bytes are `debut` and then zeros without end, as a file
// that lies about what it holds.
class SansFin : public QIODevice {
public:
    explicit SansFin(QByteArray debut) : debut_(std::move(debut)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *d, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, 1 << 20);
        for (qint64 i = 0; i < n; ++i, ++lus_)
            d[i] = lus_ < debut_.size() ? debut_[lus_] : '\0';
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray debut_;
    qint64 lus_ = 0;
};

} // namespace

// The allocation that fails below must come back as a null pointer, not
// stop the address checker.
extern "C" const char *__asan_default_options() { return "allocator_may_return_null=1"; }

class TestChemins : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dossier_.isValid());
        chemins_ = FaireChemins(dossier_.path());
    }
    void cleanupTestCase() { DefaireChemins(dossier_.path(), chemins_); }

    void lecteur_data() { Table(); }
    void lecteur()
    {
        QFETCH(QByteArray, nom);
        QFETCH(Echec, raison);
        QFETCH(qint64, position);
        QFETCH(int, entrees);
        const QByteArray local = QFile::encodeName(dossier_.path()) + '/' + nom;

        // What was there before goes, whatever the file.
        Collection c;
        LireCollection(c, PetiteCollection(), SansProgression());
        chien_.Armer(QTest::currentDataTag());
        const RapportLecture r = ChargerFichierLocal(c, local, SansProgression());
        chien_.Desarmer();

        QCOMPARE(r.Raison, raison);
        QCOMPARE(r.Ouvert, raison == Echec::Aucun);
        QCOMPARE(c.DernierGenerique(), entrees - 1);
        QCOMPARE(c.Generiques.size(), entrees);
        if (!r.Ouvert) {
            QCOMPARE(c.VersionBase, qint16(0));
            QVERIFY(c.Morceaux.isEmpty());
            return;
        }
        QCOMPARE(r.Cause, Arret::Aucun);
        QCOMPARE(r.Position, position);
        // Held: what the records take and a read-ahead of at most 64 KiB,
        // however large the file.
        qint64 tenus = 0;
        for (const QByteArray &m : c.Morceaux)
            tenus += m.size();
        QVERIFY2(tenus <= position + 64 * 1024, qPrintable(QString::number(tenus)));
    }

    void dump_data() { Table(); }
    void dump()
    {
        QFETCH(QByteArray, nom);
        QFETCH(Echec, raison);
        QFETCH(int, entrees);
        const Sortie s = Dump(dossier_.path(), nom);
        QVERIFY2(s.fini, "tirlou-dump was still running or running away, and was ended");
        if (raison == Echec::Aucun) {
            QCOMPARE(s.code, 0);
            QCOMPARE(s.erreur, QString());
            // The version and total lines, then one line an entry.
            QCOMPARE(s.sortie.count('\n'), 2 + entrees);
            return;
        }
        QCOMPARE(s.code, 1);
        // One line: the name as given, and why.
        QCOMPARE(s.erreur.count(u'\n'), 1);
        QVERIFY2(s.erreur.contains(QFile::decodeName(nom)), qPrintable(s.erreur));
        QVERIFY2(s.erreur.endsWith(QStringLiteral(" : ") + TexteEchec(raison) + u'\n'),
                 qPrintable(s.erreur));
    }

    // A byte list of 2^39 elements in a file that says it holds a terabyte:
    // the reader makes room for it, the allocation fails, and that is a file
    // that cannot be read, not an abort.
    void memoireInsuffisante()
    {
        QFile reglage(QStringLiteral("/proc/sys/vm/overcommit_memory"));
        if (reglage.open(QIODevice::ReadOnly) && reglage.readAll().trimmed() == "1")
            QSKIP("the system grants any allocation: none fails");
        EcrivainWzk e;
        e.EnTete(3, Variant::Date(37000), 0, -1);
        e.Texte("cle").ValeurVariant(Variant::Date(37000)).Texte({});
        e.Octet(0).Octet(0).Octet(0).Texte({}).Texte({}).Texte({});
        e.Octet(1).Octet(0).Texte({}).Octet(1).Octet(1).Entier16(20).Octet(1);
        e.Entier16(2).Entier32(1u << 20).Entier32(0).Entier32(1u << 19).Entier32(0);

        Collection c;
        LireCollection(c, PetiteCollection(), SansProgression());
        const Variant date = c.LaDate;
        FichierOuvert f;
        f.Flux = std::make_unique<SansFin>(e.Octets());
        f.Taille = qint64(1) << 40;
        chien_.Armer("memoireInsuffisante");
        const RapportLecture r = LireFichier(c, std::move(f), SansProgression());
        chien_.Desarmer();
        QVERIFY(!r.Ouvert);
        QCOMPARE(r.Raison, Echec::Memoire);
        QCOMPARE(TexteEchec(r.Raison), QStringLiteral(u"mémoire insuffisante"));
        QCOMPARE(c.DernierGenerique(), -1);
        QVERIFY(c.Generiques.isEmpty());
        QVERIFY(c.Morceaux.isEmpty());
        QCOMPARE(c.VersionBase, qint16(0));
        QCOMPARE(c.LaDate.Nombre, date.Nombre);
    }

    // The same bytes as a regular file and as a file whose size reads 0
    // (here /proc/PID/cmdline, as files under /proc and /sys): the same
    // entries, the same stop, by the reader and by tirlou-dump. A length
    // such a file announces is never made room for; it ends where its bytes
    // end.
    void sansTaille_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QFile exemple(QStringLiteral(TIRLOU_EXEMPLE));
        QVERIFY(exemple.open(QIODevice::ReadOnly));
        const QByteArray e = exemple.readAll();
        // The kernel ends the command line with a NUL: every row ends so.
        const auto nul = [](QByteArray o) { return o.endsWith('\0') ? o : o + '\0'; };
        QTest::newRow("the sample collection") << nul(e);
        QTest::newRow("the sample cut short") << nul(e.left(e.size() * 9 / 10));
        QTest::newRow("a small collection") << nul(PetiteCollection());
        QTest::newRow("byte list announcing 16 GiB") << ListeAnnoncee({1u << 17, 1u << 17});
        QTest::newRow("byte list announcing 512 GiB") << ListeAnnoncee({1u << 20, 1u << 19});
        QTest::newRow("byte list of 4 billion elements") << ListeAnnoncee({0xFFFFFFFF});
    }

    void sansTaille()
    {
        QFETCH(QByteArray, octets);
        const ServiParProc servi(octets);
        if (servi.Nom().isEmpty())
            QSKIP("no command line of our own to read through /proc here");
        const QString ordinaire = dossier_.filePath(QStringLiteral("ordinaire.wzk"));
        QVERIFY(EcrireSurDisque(ordinaire, octets));

        Collection a;
        Collection b;
        const RapportLecture ra = ChargerFichier(a, ordinaire, SansProgression());
        chien_.Armer(QTest::currentDataTag());
        const RapportLecture rb = ChargerFichierLocal(b, servi.Nom(), SansProgression());
        chien_.Desarmer();
        QVERIFY(ra.Ouvert);
        QVERIFY(rb.Ouvert);
        QCOMPARE(rb.Cause, ra.Cause);
        QCOMPARE(rb.Position, ra.Position);
        QCOMPARE(b.Generiques.Stockes(), a.Generiques.Stockes());
        // Every field of every record, as the export writes them.
        const QByteArray ja = ExporterJson(a, ra);
        QCOMPARE(ExporterJson(b, rb), ja);

        const Sortie sa = Dump(dossier_.path(), "ordinaire.wzk");
        const Sortie sb = Dump(dossier_.path(), servi.Nom());
        QVERIFY(sa.fini && sb.fini);
        QCOMPARE(sb.code, 0);
        QCOMPARE(sb.sortie, sa.sortie);
        QCOMPARE(sb.erreur, sa.erreur);
    }

    // Read from a device, in pieces, the sample loads as its bytes read at
    // once, whatever size the device gives: its own, or less than it holds,
    // which is no plain size either and is read as an unknown one, to the
    // real end.
    void plusQuIlNeDit()
    {
        QFile exemple(QStringLiteral(TIRLOU_EXEMPLE));
        QVERIFY(exemple.open(QIODevice::ReadOnly));
        const QByteArray octets = exemple.readAll();
        Collection a;
        const RapportLecture ra = LireCollection(a, octets, SansProgression());
        for (const qint64 dit :
             {octets.size(), qint64(1), qint64(16), octets.size() / 2, octets.size() - 1}) {
            auto tampon = std::make_unique<QBuffer>();
            tampon->setData(octets);
            QVERIFY(tampon->open(QIODevice::ReadOnly));
            FichierOuvert f;
            f.Flux = std::move(tampon);
            f.Taille = dit;
            Collection b;
            const RapportLecture rb = LireFichier(b, std::move(f), SansProgression());
            const QByteArray ici = "said " + QByteArray::number(dit) + ", read to "
                                   + QByteArray::number(rb.Position);
            QVERIFY2(rb.Ouvert, ici.constData());
            QVERIFY2(rb.Cause == ra.Cause, ici.constData());
            QCOMPARE(rb.Position, ra.Position);
            QCOMPARE(ExporterJson(b, rb), ExporterJson(a, ra));
        }
    }

    // Root reads anything: as root, the refusal is seen by the reader in a
    // child process that has become the user nobody.
    void accesRefuse()
    {
        const QString chemin = dossier_.filePath(QStringLiteral("ferme.wzk"));
        QVERIFY(EcrireSurDisque(chemin, PetiteCollection()));
        QVERIFY(QFile::setPermissions(chemin, {}));
        if (::geteuid() != 0) {
            Collection c;
            QCOMPARE(ChargerFichier(c, chemin, SansProgression()).Raison, Echec::AccesRefuse);
            const Sortie s = Dump(dossier_.path(), "ferme.wzk");
            QCOMPARE(s.code, 1);
            QVERIFY2(s.erreur.endsWith(QStringLiteral(u" : accès refusé\n")), qPrintable(s.erreur));
            return;
        }
        const pid_t enfant = ::fork();
        QVERIFY(enfant >= 0);
        if (enfant == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            Collection c;
            ::_exit(ChargerFichier(c, chemin, SansProgression()).Raison == Echec::AccesRefuse ? 0
                                                                                              : 1);
        }
        int etat = 0;
        QCOMPARE(::waitpid(enfant, &etat, 0), enfant);
        QVERIFY(WIFEXITED(etat));
        QCOMPARE(WEXITSTATUS(etat), 0);
    }

private:
    void Table()
    {
        QTest::addColumn<QByteArray>("nom");
        QTest::addColumn<Echec>("raison");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("entrees");
        for (const CheminHostile &h : chemins_)
            QTest::newRow(h.ligne) << h.nom << h.raison << h.position << h.entrees;
    }

    QTemporaryDir dossier_;
    QList<CheminHostile> chemins_;
    Chien chien_;
};

QTEST_APPLESS_MAIN(TestChemins)
#include "tst_chemins.moc"
