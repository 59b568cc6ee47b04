// What the viewer sets up at start, seen by a user whose system speaks no
// French (LANG=C): Qt's own texts are French all the same, in the file
// dialog and in the standard menus; and no display name is set, which a
// window manager would append to every title.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "window/demarrage.h"

using namespace tirlou;

class TestDemarrage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(qgetenv("LANG"), QByteArray("C"));
        PreparerApplication(QStringLiteral("org.example.tirlou"));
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
