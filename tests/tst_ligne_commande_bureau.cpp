// The viewer's command line on an X desktop (Xvfb and a window manager, as a
// user's session has one): `tirlou FILE` ends on the very screen that
// `tirlou`, then F1, the file's path typed in the dialog and Enter, end on,
// to the pixel, for the sample and for the benchmark's largest collection
// (read while the window starts, and presented after it took the focus).
// Each screen is taken once it has stayed still, its status message gone.
#include <optional>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "bench/synthese.h"

namespace {

QString S(const char16_t *s) { return QString::fromUtf16(s); }

QImage Ecran() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

// The screen once it has not changed for `calme` ms (at most `attente` ms).
QImage Immobile(int calme, int attente = 60000)
{
    QImage avant = Ecran();
    QDeadlineTimer limite(attente);
    QDeadlineTimer immobile(calme);
    while (!limite.hasExpired()) {
        QTest::qWait(100);
        const QImage maintenant = Ecran();
        if (maintenant != avant) {
            avant = maintenant;
            immobile.setRemainingTime(calme);
        } else if (immobile.hasExpired()) {
            return maintenant;
        }
    }
    return {};
}

// Runs xdotool: what it prints, or nothing when it fails.
std::optional<QString> Xdotool(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(TIRLOU_XDOTOOL), arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The viewer, ended with the test.
struct Viewer {
    QProcess p;
    explicit Viewer(const QStringList &arguments)
    {
        p.start(QStringLiteral(TIRLOU_PROGRAMME), arguments);
    }
    ~Viewer()
    {
        if (p.state() != QProcess::NotRunning) {
            p.terminate();
            if (!p.waitForFinished(10000))
                p.kill();
        }
    }
};

} // namespace

class TestLigneDeCommandeBureau : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), S(u"xcb"));
        QVERIFY(dossier_.isValid());
        // The window manager says it is ready by making a file.
        const QString pret = dossier_.filePath(S(u"pret"));
        gestionnaire_.start(S(u"openbox"),
                            {S(u"--sm-disable"), S(u"--startup"), S(u"touch ") + pret});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pret), 20000);
        vide_ = Immobile(500);
        QVERIFY(!vide_.isNull());
        QVERIFY(tirlou::banc::EcrireCollectionSynthetique(dossier_.filePath(S(u"grande.wzk"))));
    }

    void cleanupTestCase()
    {
        gestionnaire_.terminate();
        gestionnaire_.waitForFinished(5000);
    }

    void commeLeDialogue_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::newRow("the sample, 350 entries") << QFile::decodeName(TIRLOU_EXEMPLE);
        QTest::newRow("the benchmark's, 32,767 entries") << dossier_.filePath(S(u"grande.wzk"));
    }

    void commeLeDialogue()
    {
        QFETCH(QString, chemin);

        // GIVEN the viewer started without a file WHEN the file is opened by
        // F1 and the dialog, once the dialog has the keyboard
        QImage attendu;
        {
            Viewer dialogue({});
            QVERIFY(dialogue.p.waitForStarted());
            QVERIFY(!Immobile(1000).isNull());
            QVERIFY(Xdotool({S(u"key"), S(u"F1")}));
            const auto boite = Xdotool(
                {S(u"search"), S(u"--sync"), S(u"--name"), S(u"Choisissez un fichier WZK...")});
            QVERIFY(boite);
            QTRY_COMPARE_WITH_TIMEOUT(Xdotool({S(u"getwindowfocus")}).value_or(QString()),
                                      boite->section(u'\n', 0, 0), 20000);
            QVERIFY(Xdotool({S(u"type"), S(u"--delay"), S(u"5"), chemin}));
            QVERIFY(Xdotool({S(u"key"), S(u"Return")}));
            attendu = Immobile(3500);
            Fermer(dialogue.p);
        }

        // WHEN it is named on the command line
        QImage vu;
        {
            Viewer ligne({chemin});
            QVERIFY(ligne.p.waitForStarted());
            vu = Immobile(3500);
            Fermer(ligne.p);
        }

        // THEN the same screen, to the pixel
        QVERIFY(!attendu.isNull() && !vu.isNull());
        QVERIFY2(attendu != vide_, "the dialog's load left no window");
        if (vu != attendu) {
            const QString tag = QString::fromLatin1(QTest::currentDataTag()).section(u',', 0, 0);
            attendu.save(QDir::current().filePath(tag + S(u" - dialog.png")));
            vu.save(QDir::current().filePath(tag + S(u" - command line.png")));
        }
        QVERIFY2(vu == attendu, "the screens differ: both saved in the test's folder");
    }

private:
    // Ends the viewer and waits for the desktop to be empty again.
    void Fermer(QProcess &p)
    {
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(Ecran() == vide_, 10000);
    }

    QTemporaryDir dossier_;
    QProcess gestionnaire_;
    QImage vide_;
};

QTEST_MAIN(TestLigneDeCommandeBureau)
#include "tst_ligne_commande_bureau.moc"
