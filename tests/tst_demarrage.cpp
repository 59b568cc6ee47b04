// What the viewer sets up at start, seen by a user whose system speaks no
// French (LANG=C): Qt's own texts are French all the same, in the file
// dialog and in the standard menus; and no display name is set, which a
// window manager would append to every title. And the start does only what
// the first paint needs: no image plugin is loaded to show the window.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "window/demarrage.h"
#include "window/fenetre.h"

using namespace tirlou;

class TestDemarrage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(qgetenv("LANG"), QByteArray("C"));
        PreparerApplication(QStringLiteral("org.example.tirlou"));
    }

    // First, before a dialog or a menu loads what they need: the window
    // shown and painted, with its icons, loads no image format or icon
    // engine plugin (the menu bar's style once read PNG files, which loads
    // every image plugin of the system to ask each what the files are).
    void aucunModuleDImagesAuDemarrage()
    {
        FrmMain fenetre;
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        fenetre.grab();
        QCoreApplication::processEvents();
        QFile cartes(QStringLiteral("/proc/self/maps"));
        QVERIFY(cartes.open(QIODevice::ReadOnly));
        const QByteArray charge = cartes.readAll();
        for (const char *dossier : {"/imageformats/", "/iconengines/"})
            QVERIFY2(!charge.contains(dossier), dossier);
        // The pictures are drawn all the same: the window's icon and the
        // menu bar's "more" button.
        const QImage icone = fenetre.windowIcon().pixmap(32).toImage();
        QCOMPARE(icone.size(), QSize(32, 32));
        QVERIFY(icone.pixelColor(16, 16).alpha() > 0);
        auto *suite = fenetre.menuBar()->findChild<QToolButton *>();
        QVERIFY(suite);
        QCOMPARE(suite->icon().name(), QStringLiteral("suite"));
        QVERIFY(!suite->icon().pixmap(16).isNull());
    }

    void nomsDeLApplication()
    {
        QCOMPARE(QApplication::desktopFileName(), QStringLiteral("org.example.tirlou"));
        QCOMPARE(QApplication::applicationName(), QStringLiteral("tirlou"));
        // Unset, it is the application's name, and titles are left alone.
        QCOMPARE(QApplication::applicationDisplayName(), QApplication::applicationName());
    }

    void dialogueEnFrancais()
    {
        QFileDialog d(nullptr, QStringLiteral("Choisissez un fichier WZK..."));
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setFileMode(QFileDialog::ExistingFile);
        auto *boutons = d.findChild<QDialogButtonBox *>();
        QVERIFY(boutons);
        QCOMPARE(boutons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
        QCOMPARE(boutons->button(QDialogButtonBox::Open)->text(), QStringLiteral("&Ouvrir"));
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text(),
                 QStringLiteral("Voir dans :"));
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text(),
                 QStringLiteral("&Nom de fichier :"));
    }

    void menuContextuelEnFrancais()
    {
        QLineEdit ligne(QStringLiteral("texte"));
        std::unique_ptr<QMenu> menu(ligne.createStandardContextMenu());
        QStringList textes;
        for (const QAction *a : menu->actions())
            textes << a->text().remove(u'&').section(u'\t', 0, 0);
        QVERIFY2(textes.contains(QStringLiteral("Copier")), qPrintable(textes.join(u'|')));
        QVERIFY2(textes.contains(QStringLiteral(u"Tout sélectionner")),
                 qPrintable(textes.join(u'|')));
    }
};

QTEST_MAIN(TestDemarrage)
#include "tst_demarrage.moc"
