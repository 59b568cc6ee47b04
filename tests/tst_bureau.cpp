// The titles the X server receives (_NET_WM_NAME, read with xprop), under
// Xvfb on the xcb platform, set up as the viewer sets itself up: the main
// window, the help box and the file dialog, each exactly as laid out, with
// nothing appended; and the file dialog's buttons in French.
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

// The window's _NET_WM_NAME as the X server holds it.
QString TitreX(const QWidget *w)
{
    QProcess p;
    p.start(QStringLiteral(TIRLOU_XPROP),
            {QStringLiteral("-id"), QString::number(w->window()->winId()),
             QStringLiteral("_NET_WM_NAME")});
    if (!p.waitForFinished(5000))
        return QStringLiteral("(xprop did not answer)");
    // _NET_WM_NAME(UTF8_STRING) = "Version 0.0 (Build 2)"
    const QString ligne = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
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
};

QTEST_MAIN(TestBureau)
#include "tst_bureau.moc"
