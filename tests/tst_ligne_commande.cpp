// The viewer's command line, by running the built program: help and version
// without a display, unknown options and extra files refused with the usage
// (status 2), "--" ending the options, a FILE the drop would refuse left
// unloaded with one line saying why, no display told in one French line
// (status 1, not Qt's abort), and files of every kind named on it, which
// leave the window up, a file it does not load told in one line, a name
// that looks like markup said as it stands and opening nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/chemins_hostiles.h"
#include "tests/noms_balises.h"

using namespace tirlou;
using namespace tirlou::essai;

Q_DECLARE_METATYPE(tirlou::Echec)

namespace {

struct Issue {
    bool fini = false; // ended by itself within the time given
    int code = -1;
    QString sortie;
    QString erreur;
};

// Runs the viewer with `arguments` (a shell command line after the program's
// name, so that names of any bytes can be given by a pattern), in `dossier`.
// `affichage`: the offscreen platform; otherwise no display at all, or the
// one named by `display`.
std::unique_ptr<QProcess> Demarrer(const QString &arguments, const QString &dossier, bool affichage,
                                   const QString &display = QString())
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(v));
    if (affichage)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(dossier);
    p->start(QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"), QStringLiteral("exec \"$0\" ") + arguments,
              QStringLiteral(TIRLOU_PROGRAMME)});
    return p;
}

// Waits for it to end by itself up to `attente` ms, then ends it.
Issue Arreter(QProcess &p, int attente)
{
    Issue i;
    i.fini = p.waitForFinished(attente);
    if (!i.fini) {
        p.kill();
        p.waitForFinished();
    }
    i.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    i.sortie = QString::fromUtf8(p.readAllStandardOutput());
    i.erreur = QString::fromUtf8(p.readAllStandardError());
    return i;
}

Issue Lancer(const QString &arguments, const QString &dossier, bool affichage, int attente,
             const QString &display = QString())
{
    return Arreter(*Demarrer(arguments, dossier, affichage, display), attente);
}

// What /proc tells of a process: whether every thread of it is asleep, and
// the processor time they have used, in clock ticks; `fini` once it has
// ended (gone, or a zombie).
struct Activite {
    bool fini = false;
    bool endormi = true;
    qint64 temps = 0;
};

Activite Lire(qint64 pid)
{
    Activite a;
    const QDir taches(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList fils = taches.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    a.fini = fils.isEmpty();
    for (const QString &f : fils) {
        QFile stat(taches.filePath(f + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // a thread that has just ended
        // "pid (name) state ...": the name may hold anything, the fields
        // follow its last parenthesis; utime and stime are the 14th and 15th.
        const QByteArray ligne = stat.readAll();
        const QList<QByteArray> champs = ligne.mid(ligne.lastIndexOf(')') + 2).split(' ');
        const QByteArray etat = champs.value(0);
        a.fini = a.fini || etat == "Z" || etat == "X";
        a.endormi = a.endormi && etat == "S";
        a.temps += champs.value(11).toLongLong() + champs.value(12).toLongLong();
    }
    return a;
}

// Waits until every process of `pids` has done what it was started for:
// each either ended, or idle in its event loop (every thread asleep, and no
// processor time spent, at four looks 50 ms apart). False if one is still
// busy after `attente` ms.
bool AttendreLeRepos(const QList<qint64> &pids, int attente)
{
    const QDeadlineTimer limite(attente);
    QList<qint64> temps(pids.size(), -1);
    QList<int> calmes(pids.size(), 0);
    for (;;) {
        bool tous = true;
        for (qsizetype i = 0; i < pids.size(); ++i) {
            if (calmes[i] >= 3)
                continue;
            const Activite a = Lire(pids[i]);
            if (a.fini) {
                calmes[i] = 3;
                continue;
            }
            calmes[i] = a.endormi && a.temps == temps[i] ? calmes[i] + 1 : 0;
            temps[i] = a.temps;
            tous = tous && calmes[i] >= 3;
        }
        if (tous)
            return true;
        if (limite.hasExpired())
            return false;
        QTest::qSleep(50);
    }
}

// Resident memory of process `pid`, in bytes; 0 once it has ended.
qint64 Memoire(qint64 pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// Reads what `p` writes on standard error until a line of its own comes
// (one that starts with "tirlou : "), it ends, `attente` ms pass or its
// memory runs past 1 GiB; that line, or nothing.
QString LigneDErreur(QProcess &p, QString &erreur, int attente)
{
    const QDeadlineTimer limite(attente);
    p.setReadChannel(QProcess::StandardError);
    for (;;) {
        erreur += QString::fromUtf8(p.readAllStandardError());
        for (const QString &l : erreur.split(u'\n'))
            if (l.startsWith(QLatin1String("tirlou : ")) && erreur.contains(l + u'\n'))
                return l;
        if (p.state() == QProcess::NotRunning || limite.hasExpired()
            || Memoire(p.processId()) > (qint64(1) << 30))
            return QString();
        p.waitForReadyRead(50);
    }
}

// Lines of Qt's offscreen platform that say nothing about us.
QStringList Lignes(const QString &erreur)
{
    QStringList l = erreur.split(u'\n', Qt::SkipEmptyParts);
    l.removeIf([](const QString &s) {
        return s.contains(QLatin1String("propagateSizeHints"))
               || s.startsWith(QLatin1String("QStandardPaths"));
    });
    return l;
}

} // namespace

class TestLigneDeCommande : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dossier_.isValid());
        chemins_ = FaireChemins(dossier_.path());
        noms_ = FaireNomsBalises(dossier_.path());
        QVERIFY(EcrireSurDisque(dossier_.filePath(QStringLiteral("-x.wzk")), PetiteCollection()));
        QVERIFY(EcrireSurDisque(dossier_.filePath(QStringLiteral("vide.wzk")), QByteArray()));
        servi_ = std::make_unique<ServiParProc>(PetiteCollection());
        if (!servi_->Nom().isEmpty())
            QVERIFY(
                ::symlink(
                    servi_->Nom().constData(),
                    QFile::encodeName(dossier_.filePath(QStringLiteral("servie.wzk"))).constData())
                == 0);
        // The windows that must stay up are started together and looked at
        // once they have all loaded (or refused) their file and wait for the
        // user, or have ended.
        QList<qint64> pids;
        for (const auto &[ligne, arguments] : Fenetres()) {
            fenetres_[ligne] = Demarrer(arguments, dossier_.path(), true);
            QVERIFY(fenetres_[ligne]->waitForStarted());
            pids << fenetres_[ligne]->processId();
        }
        QVERIFY2(AttendreLeRepos(pids, 60000), "a window is still busy after a minute");
    }
    void cleanupTestCase() { DefaireChemins(dossier_.path(), chemins_); }

    // No display is needed: none is given.
    void aideEtVersion_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("debut");
        QTest::newRow("--help") << S("--help") << S("Usage : tirlou [OPTIONS] [--] [FICHIER]\n");
        QTest::newRow("-h") << S("-h") << S("Usage : tirlou [OPTIONS] [--] [FICHIER]\n");
        QTest::newRow("--version") << S("--version") << S("tirlou 0.0.2\n");
        QTest::newRow("-v") << S("-v") << S("tirlou 0.0.2\n");
    }
    void aideEtVersion()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, debut);
        const Issue i = Lancer(arguments, dossier_.path(), false, 10000);
        QVERIFY(i.fini);
        QCOMPARE(i.code, 0);
        QVERIFY2(i.sortie.startsWith(debut), qPrintable(i.sortie));
        QCOMPARE(i.erreur, QString());
        if (debut.startsWith(u'U')) {
            QVERIFY(i.sortie.contains(S("FICHIER")));
            QVERIFY(i.sortie.contains(S("-platform")));
        } else {
            QCOMPARE(i.sortie, debut);
        }
    }

    void erreurs_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("-x") << S("-x") << QStringLiteral(u"tirlou : option inconnue « -x »");
        QTest::newRow("--inconnue")
            << S("--inconnue x.wzk") << QStringLiteral(u"tirlou : option inconnue « --inconnue »");
        QTest::newRow("-x.wzk without --")
            << S("-x.wzk") << QStringLiteral(u"tirlou : option inconnue « -x.wzk »");
        QTest::newRow("--inconnue=1")
            << S("--inconnue=1") << QStringLiteral(u"tirlou : option inconnue « --inconnue=1 »");
        QTest::newRow("-display without its value")
            << S("-display") << QStringLiteral(u"tirlou : valeur manquante après « -display »");
        QTest::newRow("--version=1")
            << S("--version=1")
            << QStringLiteral(u"tirlou : valeur inattendue après « --version »");
        QTest::newRow("two files")
            << S("a.wzk b.wzk") << QStringLiteral(u"tirlou : un seul FICHIER à la fois");
    }
    void erreurs()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, message);
        const Issue i = Lancer(arguments, dossier_.path(), false, 10000);
        QVERIFY(i.fini);
        QCOMPARE(i.code, 2);
        QCOMPARE(i.sortie, QString());
        QVERIFY2(i.erreur.startsWith(message + u'\n'), qPrintable(i.erreur));
        QVERIFY(i.erreur.contains(S("Usage : tirlou")));
    }

    void sansAffichage_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("none") << QString();
        QTest::newRow("one that cannot be reached") << S(":4242");
    }
    void sansAffichage()
    {
        QFETCH(QString, display);
        const Issue i = Lancer(S("x.wzk"), dossier_.path(), false, 10000, display);
        QVERIFY(i.fini);
        QCOMPARE(i.code, 1);
        QCOMPARE(i.erreur.count(u'\n'), 1);
        QVERIFY2(i.erreur.startsWith(
                     QStringLiteral(u"tirlou : Tirlou a besoin d'une session graphique")),
                 qPrintable(i.erreur));
    }

    // A name the drop would refuse: one line, and the window opens (and
    // stays open) empty.
    void fichierRefuse_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow(".txt") << S("notes.txt");
        QTest::newRow(".wzk.bak") << S("x.wzk.bak");
        QTest::newRow("no extension") << S("wzk");
    }
    void fichierRefuse()
    {
        QFETCH(QString, nom);
        const Issue i = Arreter(*fenetres_.at(QTest::currentDataTag()), 0);
        QVERIFY2(!i.fini, qPrintable(i.erreur));
        QCOMPARE(
            Lignes(i.erreur),
            QStringList{
                QStringLiteral(u"tirlou : « %1 » ne se termine pas par .wzk : il n'est pas chargé")
                    .arg(nom)});
    }

    // Whatever FILE names, the window stays up; a file it does not load is
    // told in one line, the status line's words.
    void chemins_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("ligne");
        const auto refus = [](const QByteArray &nom, const QString &raison) {
            return QStringLiteral(u"tirlou : Impossible de lire « %1 » : %2.")
                .arg(QFileInfo(QFile::decodeName(nom)).fileName(), raison);
        };
        for (const CheminHostile &h : chemins_)
            QTest::newRow(h.ligne)
                << Argument(h)
                << (h.raison == Echec::Aucun ? QString() : refus(h.nom, TexteEchec(h.raison)));
        QTest::newRow("-- -x.wzk") << S("-- -x.wzk") << QString();
        // Taken as a collection's name (there is none of that name).
        QTest::newRow("X.WZK") << S("X.WZK") << refus("X.WZK", S("introuvable"));
        QTest::newRow("0 bytes") << S("vide.wzk") << refus("vide.wzk", S("fichier vide"));
        if (!servi_->Nom().isEmpty())
            QTest::newRow("size 0, served by /proc") << S("servie.wzk") << QString();
    }
    void chemins()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, ligne);
        const Issue i = Arreter(*fenetres_.at(QTest::currentDataTag()), 0);
        QVERIFY2(!i.fini, qPrintable(arguments + u' ' + QString::number(i.code) + u' ' + i.erreur));
        QCOMPARE(Lignes(i.erreur), ligne.isEmpty() ? QStringList() : QStringList{ligne});
    }

    // A name that looks like markup, refused: the line says it as it
    // stands, nothing that it names as a picture is opened (neither the
    // FIFO, nor the file, nor /dev/zero, read until memory runs out), and
    // the window stays up and goes idle within 2 s of saying it.
    void nomsBalises_data()
    {
        QTest::addColumn<QByteArray>("nom");
        QTest::addColumn<Echec>("raison");
        for (const NomBalise &n : noms_)
            QTest::newRow(n.ligne) << n.nom << n.raison;
    }
    void nomsBalises()
    {
        QFETCH(QByteArray, nom);
        QFETCH(Echec, raison);
        const QByteArray d = QFile::encodeName(dossier_.path());
        GuetteurTube tube(d + '/' + kTube);
        GuetteurFichier lu(d + '/' + kLu);
        QVERIFY(lu.Pret());
        // Quoted for the shell: the names hold no quote of this kind.
        const std::unique_ptr<QProcess> p = Demarrer(u'\'' + QString::fromLatin1(nom) + u'\'',
                                                     dossier_.path(), true);
        QVERIFY(p->waitForStarted());
        QString erreur;
        const QString ligne = LigneDErreur(*p, erreur, 30000);
        const bool repos = !ligne.isEmpty() && AttendreLeRepos({p->processId()}, 2000);
        const bool debout = p->state() == QProcess::Running;
        const Issue i = Arreter(*p, 0);
        QVERIFY2(!tube.Ouvert(), "the FIFO was opened");
        QVERIFY2(!lu.Ouvert(), "the file was opened");
        QVERIFY2(debout, qPrintable(erreur + i.erreur));
        QCOMPARE(ligne, QStringLiteral(u"tirlou : Impossible de lire « %1 » : %2.")
                            .arg(QString::fromLatin1(nom), TexteEchec(raison)));
        QVERIFY2(repos, "still busy 2 s after its line");
    }

private:
    static QString S(const char *s) { return QString::fromUtf8(s); }
    static QString Argument(const CheminHostile &h)
    {
        return h.nom.startsWith("brut/") ? S("brut/*") : QString::fromLatin1(h.nom);
    }
    // The rows of fichierRefuse and chemins, by name.
    std::vector<std::pair<std::string, QString>> Fenetres() const
    {
        std::vector<std::pair<std::string, QString>> f = {{".txt", S("notes.txt")},
                                                          {".wzk.bak", S("x.wzk.bak")},
                                                          {"no extension", S("-- wzk")},
                                                          {"-- -x.wzk", S("-- -x.wzk")},
                                                          {"X.WZK", S("X.WZK")}};
        for (const CheminHostile &h : chemins_)
            f.emplace_back(h.ligne, Argument(h));
        f.emplace_back("0 bytes", S("vide.wzk"));
        if (!servi_->Nom().isEmpty())
            f.emplace_back("size 0, served by /proc", S("servie.wzk"));
        return f;
    }

    std::map<std::string, std::unique_ptr<QProcess>> fenetres_;

    QTemporaryDir dossier_;
    QList<CheminHostile> chemins_;
    QList<NomBalise> noms_;
    std::unique_ptr<ServiParProc> servi_;
};

QTEST_APPLESS_MAIN(TestLigneDeCommande)
#include "tst_ligne_commande.moc"
