// Whatever a path names, the reader and tirlou-dump answer at once: a FIFO,
// a device, a folder or a socket is a file that cannot be opened (the dump
// tool says why and exits 1), a sparse or zero-padded file is read only as
// far as its records go, and a name is opened by its bytes, UTF-8 or not.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
    const QString motif = nom.startsWith("brut/") ? QStringLiteral("brut/*") : QString::fromLatin1(nom);
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("exec \"$0\" $1"), QStringLiteral(TIRLOU_DUMP), motif});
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

} // namespace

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
        QCOMPARE(c.DernierGenerique, entrees - 1);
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
        QVERIFY2(s.erreur.endsWith(QStringLiteral(" : ") + TexteEchec(raison) + u'\n'), qPrintable(s.erreur));
    }

    // Root reads anything: the refusal can only be seen as another user.
    void accesRefuse()
    {
        if (::geteuid() == 0)
            QSKIP("run as root, who is refused nothing");
        const QString chemin = dossier_.filePath(QStringLiteral("ferme.wzk"));
        QVERIFY(EcrireSurDisque(chemin, PetiteCollection()));
        QVERIFY(QFile::setPermissions(chemin, {}));
        Collection c;
        QCOMPARE(ChargerFichier(c, chemin, SansProgression()).Raison, Echec::AccesRefuse);
        const Sortie s = Dump(dossier_.path(), "ferme.wzk");
        QCOMPARE(s.code, 1);
        QVERIFY2(s.erreur.endsWith(QStringLiteral(u" : accès refusé\n")), qPrintable(s.erreur));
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
