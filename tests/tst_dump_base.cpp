// tirlou-dump writing a database: the file and nothing else, the paths it
// cannot write to, and an export interrupted by a signal. What the database
// holds is tested in tst_basesqlite.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

#include <signal.h>

#include "model/collection.h"
#include "tests/fixture/dump.h"
#include "writer/ecriture.h"

using namespace tirlou;
using namespace tirlou::ecriture;
using namespace tirlou::essai;

namespace {

// `n` entries of the same lyrics, each of its own key, under one title.
QByteArray FichierDe(int n, const QByteArray &paroles)
{
    QVector<GeneriqueLibre> e;
    for (int i = 0; i < n; ++i) {
        GeneriqueLibre g;
        g.NomFichier = "cle" + QByteArray::number(i);
        g.DateFiche = Variant::Date(37000);
        g.Intitule = "Titre " + QByteArray::number(i);
        g.Paroles = paroles;
        g.Credits.AutresChaines = QByteArray(1, char(255));
        g.AvecGenerique = 1;
        g.Auteurs.Interpretes = Cp(u"Hélène Tisserond\r\nOdeline");
        g.IndexTitre = 1;
        e << g;
    }
    return Fichier(3, Variant::Date(37001), {{Cp(u"La Bataille"), {}}}, e);
}

// The files of a folder, hidden ones too.
QStringList Fichiers(const QString &dossier)
{
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestDumpBase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void base();
    void baseImpossible_data();
    void baseImpossible();
    void baseInterrompue_data();
    void baseInterrompue();

private:
    QTemporaryDir dossier_;
    QString collection_;
};

void TestDumpBase::initTestCase()
{
    QVERIFY(dossier_.isValid());
    collection_ = dossier_.filePath(QStringLiteral("collection.wzk"));
    QVERIFY(EcrireSurDisque(collection_, FichierDe(5, Cp(u"Couplet\r\nRefrain"))));
}

// The database: written, and nothing else, neither on the output nor beside it.
void TestDumpBase::base()
{
    QTemporaryDir ici;
    const QString base = ici.filePath(QStringLiteral("collection.db"));
    const Sortie s = LancerDump(
        {collection_, QStringLiteral("--export"), QStringLiteral("sqlite"), base});
    QCOMPARE(s.code, 0);
    QCOMPARE(s.out, QByteArray());
    QCOMPARE(s.err, QByteArray());
    QFile f(base);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(16), QByteArray("SQLite format 3", 16));
    QCOMPARE(Fichiers(ici.path()), QStringList{QStringLiteral("collection.db")});
}

void TestDumpBase::baseImpossible_data()
{
    QTest::addColumn<QString>("base"); // FICHIER: the collection read
    QTest::addColumn<QString>("message");
    QTest::newRow("no such folder")
        << QStringLiteral("absent/x.db")
        << QStringLiteral(u"impossible d'écrire « %1 » : dossier introuvable");
    QTest::newRow("a folder") << QStringLiteral(".")
                              << QStringLiteral(u"impossible d'écrire « %1 » : c'est un dossier");
    QTest::newRow("the collection itself")
        << QStringLiteral("FICHIER")
        << QStringLiteral(u"« %1 » est la collection lue : la base ne la remplacera pas");
}

// A database that cannot be written: status 1, one line saying why, the
// collection as it was.
void TestDumpBase::baseImpossible()
{
    QFETCH(QString, base);
    QFETCH(QString, message);
    QTemporaryDir ici;
    const QString collection = ici.filePath(QStringLiteral("c.wzk"));
    QVERIFY(QFile::copy(collection_, collection));
    base = base == QLatin1String("FICHIER") ? collection : ici.filePath(base);
    const Sortie s = LancerDump(
        {collection, QStringLiteral("--export"), QStringLiteral("sqlite"), base});
    QCOMPARE(s.code, 1);
    QCOMPARE(s.out, QByteArray());
    QCOMPARE(QString::fromUtf8(s.err), QStringLiteral("tirlou-dump: ") + message.arg(base) + u'\n');
    QCOMPARE(Fichiers(ici.path()), QStringList{QStringLiteral("c.wzk")});
    QCOMPARE(LancerDump({collection}).out, LancerDump({collection_}).out);
}

void TestDumpBase::baseInterrompue_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// An export interrupted while it writes: the database there before is
// left as it was, and no temporary file beside it.
void TestDumpBase::baseInterrompue()
{
    QFETCH(int, signal);
    QTemporaryDir ici;
    // Big enough that the export lasts well after its files appear.
    QByteArray paroles;
    for (int l = 0; l < 120; ++l)
        paroles += Cp(u"Une planète bleue tourne encore, refrain ") + QByteArray::number(l)
                   + "\r\n";
    const QString grande = ici.filePath(QStringLiteral("grande.wzk"));
    QVERIFY(EcrireSurDisque(grande, FichierDe(8000, paroles)));
    const QString base = ici.filePath(QStringLiteral("base.db"));
    QVERIFY(
        LancerDump({collection_, QStringLiteral("--export"), QStringLiteral("sqlite"), base}).code
        == 0);
    QFile f(base);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray avant = f.readAll();
    f.close();
    const QStringList fichiers = Fichiers(ici.path());

    QProcess p;
    p.start(QStringLiteral(TIRLOU_DUMP),
            {grande, QStringLiteral("--export"), QStringLiteral("sqlite"), base});
    QVERIFY(p.waitForStarted());
    // Once its temporary files are there, the export is under way.
    QDeadlineTimer delai(60000);
    while (Fichiers(ici.path()).size() < fichiers.size() + 2 && !delai.hasExpired()
           && p.state() == QProcess::Running)
        QThread::usleep(200);
    QCOMPARE(p.state(), QProcess::Running);
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    QCOMPARE(Fichiers(ici.path()), fichiers);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll() == avant);
}

QTEST_GUILESS_MAIN(TestDumpBase)
#include "tst_dump_base.moc"
