// Run from the bin/ folder of a fresh install (tests/dossier_installe.cmake
// puts it there): the real file dialog of the open command opens in that
// prefix's share/tirlou/, where the sample collection is, since bin/ holds
// no collection.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include "window/demarrage.h"
#include "window/fenetre.h"

using namespace tirlou;

class TestDossierInstalle : public QObject {
    Q_OBJECT

private slots:
    void dialogueDansLeDossierDeLExemple()
    {
        const QString attendu = QDir::cleanPath(QCoreApplication::applicationDirPath()
                                                + QStringLiteral("/../share/tirlou"));
        QVERIFY2(QFileInfo::exists(attendu + QStringLiteral("/exemple.wzk")), qPrintable(attendu));
        PreparerApplication(QStringLiteral("org.example.tirlou"));
        FrmMain f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));

        QString dossier;
        QTimer minuterie;
        minuterie.setInterval(20);
        QObject::connect(&minuterie, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                dossier = d->directory().absolutePath();
                d->reject();
            }
        });
        minuterie.start();
        f.findChild<QAction *>(QStringLiteral("menuFichierCharger"))->trigger();
        QCOMPARE(dossier, attendu);
    }
};

QTEST_MAIN(TestDossierInstalle)
#include "tst_dossier_installe.moc"
