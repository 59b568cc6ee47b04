// The titles the X server receives (_NET_WM_NAME, read with xprop), under
// Xvfb on the xcb platform, set up as the viewer sets itself up: the main
// window, the help box and the file dialog, each exactly as laid out, with
// nothing appended; the file dialog's buttons in French; the window's fixed
// size as the window manager is told it, and a size imposed all the same.
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "window/demarrage.h"
#include "window/fenetre.h"

using namespace tirlou;

namespace {

// A property of the window as the X server holds it, as xprop prints it.
QString ProprieteX(const QWidget *w, const char *nom)
{
    QProcess p;
    p.start(
        QStringLiteral(TIRLOU_XPROP),
        {QStringLiteral("-id"), QString::number(w->window()->winId()), QString::fromLatin1(nom)});
    if (!p.waitForFinished(5000))
        return QStringLiteral("(xprop did not answer)");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The window's _NET_WM_NAME as the X server holds it.
QString TitreX(const QWidget *w)
{
    // _NET_WM_NAME(UTF8_STRING) = "Version 0.0 (Build 2)"
    const QString ligne = ProprieteX(w, "_NET_WM_NAME");
    const qsizetype egal = ligne.indexOf(QLatin1String(" = \""));
    if (egal < 0 || !ligne.endsWith(u'"'))
        return ligne;
    return ligne.mid(egal + 4).chopped(1).replace(QLatin1String("\\\""), QLatin1String("\""));
}

// Waits for the modal window that `ouvrir` opens, hands it to `voir`, then
// closes it.
void Modale(const std::function<void()> &ouvrir, const std::function<void(QWidget *)> &voir)
{
    bool vu = false;
    QTimer minuterie;
    minuterie.setInterval(20);
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || vu || !QTest::qWaitForWindowExposed(m))
            return;
        vu = true;
        QApplication::sync();
        voir(m);
        static_cast<QDialog *>(m)->reject();
    });
    minuterie.start();
    ouvrir();
    QVERIFY(vu);
}

} // namespace

class TestBureau : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        PreparerApplication(QStringLiteral("org.example.tirlou"));
    }

    void titres()
    {
        FrmMain f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QApplication::sync();
        QCOMPARE(TitreX(&f), QStringLiteral("Version 0.0 (Build 2)"));

        QString aide;
        Modale([&] { f.findChild<QAction *>(QStringLiteral("menuAide"))->trigger(); },
               [&](QWidget *m) {
                   QVERIFY(qobject_cast<QMessageBox *>(m));
                   aide = TitreX(m);
               });
        QCOMPARE(aide, QStringLiteral("Mode d'emploi"));

        QString dialogue, annuler, ouvrir;
        Modale([&] { f.findChild<QAction *>(QStringLiteral("menuFichierCharger"))->trigger(); },
               [&](QWidget *m) {
                   dialogue = TitreX(m);
                   if (auto *b = m->findChild<QDialogButtonBox *>()) {
                       annuler = b->button(QDialogButtonBox::Cancel)->text();
                       ouvrir = b->button(QDialogButtonBox::Open)->text();
                   }
               });
        QCOMPARE(dialogue, QStringLiteral("Choisissez un fichier WZK..."));
        QCOMPARE(annuler, QStringLiteral("Annuler"));
        QCOMPARE(ouvrir, QStringLiteral("&Ouvrir"));
    }

    // What the window manager is told: one smallest and largest size, the
    // window's own, and neither a maximise button nor a maximise command.
    void tailleFixe()
    {
        FrmMain f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QApplication::sync();
        const QString taille = QStringLiteral("%1 by %2").arg(f.width()).arg(f.height());
        const QString indices = ProprieteX(&f, "WM_NORMAL_HINTS");
        QVERIFY2(indices.contains(QStringLiteral("program specified minimum size: ") + taille),
                 qPrintable(indices));
        QVERIFY2(indices.contains(QStringLiteral("program specified maximum size: ") + taille),
                 qPrintable(indices));
        // _MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = flags, functions, decorations, ...
        const QString motif = ProprieteX(&f, "_MOTIF_WM_HINTS");
        const QStringList champs = motif.section(u'=', 1).split(u',');
        QVERIFY2(champs.size() >= 3, qPrintable(motif));
        bool ok = false;
        const uint drapeaux = champs[0].trimmed().toUInt(&ok, 16);
        QVERIFY(ok);
        const uint fonctions = champs[1].trimmed().toUInt(&ok, 16);
        QVERIFY(ok);
        const uint decorations = champs[2].trimmed().toUInt(&ok, 16);
        QVERIFY(ok);
        // Both lists given (flags 1 and 2), without maximise (functions 0x10,
        // decorations 0x40) and not as "all but these" (the first bit).
        QCOMPARE(drapeaux & 3u, 3u);
        QVERIFY2(!(fonctions & 0x11u), qPrintable(motif));
        QVERIFY2(!(decorations & 0x41u), qPrintable(motif));
    }

    // A size imposed from outside, as a tiling window manager sets one,
    // with no state: taken, every control where it was, the rest in the
    // window's blue.
    void tailleImposeeDuDehors()
    {
        FrmMain f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QWidget *fond = f.centralWidget();
        QMap<QString, QRect> places;
        for (const QWidget *c : fond->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            places.insert(c->objectName(), c->geometry());
        const QSize imposee = f.size() + QSize(200, 150);
        QCOMPARE(QProcess::execute(QStringLiteral(TIRLOU_XDOTOOL),
                                   {QStringLiteral("windowsize"), QString::number(f.winId()),
                                    QString::number(imposee.width()),
                                    QString::number(imposee.height())}),
                 0);
        QTRY_COMPARE(f.size(), imposee);
        QCOMPARE(fond->geometry().bottomRight(), f.rect().bottomRight());
        QMap<QString, QRect> apres;
        for (const QWidget *c : fond->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            apres.insert(c->objectName(), c->geometry());
        QCOMPARE(apres, places);
        const QImage image = f.grab().toImage();
        QCOMPARE(image.pixelColor(QPoint(f.width() - 2, f.height() - 2) * image.devicePixelRatio()),
                 QColor(0x32, 0x96, 0xFF));
    }
};

QTEST_MAIN(TestBureau)
#include "tst_bureau.moc"
