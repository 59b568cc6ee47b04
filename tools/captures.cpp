// tirlou-captures: the screenshots of the README and of docs/, taken from
// the real window.
//
//   tirlou-captures FOLDER SAMPLE [SUFFIX]
//
// Writes FOLDER/demarrage SUFFIX.png (the window at start), alphabetique
// (SAMPLE loaded, the alphabetical view expanded), fiche (an entry's sheet),
// recherche (the result list of a search in the lyrics), fiche-marquee (a
// sheet opened from that list, its matches marked, the first reached with
// F3) and genre (the view by genre with its second alphabetical sort, where
// that check box shows). Run it under a
// display server (xvfb-run); QT_SCALE_FACTOR=2 gives the 2x pictures.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "sheet/marques.h"
#include "window/fenetre.h"
#include "window/ouverture.h"
#include "window/polices.h"

using namespace tirlou;

namespace {

bool Enregistrer(QWidget &fenetre, const QString &chemin)
{
    QTest::qWait(50);
    return fenetre.grab().save(chemin);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fputs("usage: tirlou-captures FOLDER SAMPLE [SUFFIX]\n", stderr);
        return 2;
    }
    const QDir dossier(args[1]);
    const QString echantillon = args[2];
    const QString suffixe = args.value(3);
    const auto nom = [&](const char *n) {
        return dossier.filePath(QString::fromLatin1(n) + suffixe + QStringLiteral(".png"));
    };

    FrmMain fenetre;
    fenetre.show();
    if (!QTest::qWaitForWindowExposed(&fenetre))
        return 1;
    bool ok = Enregistrer(fenetre, nom("demarrage"));

    RemplacerChoixFichier(
        [&](QWidget *, const DemandeFichier &) { return std::optional<QString>(echantillon); });
    fenetre.findChild<QPushButton *>(QStringLiteral("Load"))->click();
    fenetre.findChild<QPushButton *>(QStringLiteral("Expand"))->click();
    auto *arbre = fenetre.findChild<QTreeView *>(QStringLiteral("TreeGeneriques"));
    // A few rows down, so that letters, titles and entries all show.
    arbre->setCurrentIndex(arbre->model()->index(0, 0));
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(arbre, Qt::Key_Down);
    ok = Enregistrer(fenetre, nom("alphabetique")) && ok;

    // Down to the first entry with lyrics, whose sheet is shown.
    const auto choisi = [&] { return fenetre.Noeuds().SelectedItem(); };
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(arbre, Qt::Key_Down);
        if (choisi() >= 0 && fenetre.Noeuds()[choisi()].Image == Icone::Texte
            && fenetre.Noeuds()[choisi()].Text.startsWith(QStringLiteral("Bastoul-")))
            break;
    }
    QTest::keyClick(arbre, Qt::Key_Return);
    ok = Enregistrer(fenetre, nom("fiche")) && ok;
    QTest::keyClick(fenetre.findChild<QWidget *>(QStringLiteral("TextGenerique")), Qt::Key_Escape);

    auto *champ = fenetre.findChild<QComboBox *>(QStringLiteral("Recherche"));
    champ->setCurrentIndex(2);
    auto *texte = fenetre.findChild<QLineEdit *>(QStringLiteral("txtRecherche"));
    QTest::keyClicks(texte, QStringLiteral("soleil"));
    QTest::keyClick(texte, Qt::Key_Return);
    ok = Enregistrer(fenetre, nom("recherche")) && ok;

    auto *liste = fenetre.findChild<QListView *>(QStringLiteral("ListGeneriques"));
    const QAbstractItemModel *lignes = liste->model();
    // The listed song with the most matches, for a sheet with several marks.
    int rang = 0;
    qsizetype plus = 0;
    for (int i = 0; i < lignes->rowCount(); ++i) {
        const int index = IndexDeNom(fenetre.Donnees(), lignes->index(i, 0).data().toString());
        const qsizetype n = index < 0 ? 0
                                      : MarquesFiche(fenetre.Donnees().Generiques[index],
                                                     QStringView(u"soleil"), ModeParoles)
                                            .size();
        if (n > plus) {
            plus = n;
            rang = i;
        }
    }
    liste->setFocus();
    liste->setCurrentIndex(lignes->index(rang, 0));
    QTest::keyClick(liste, Qt::Key_Return);
    QTest::keyClick(fenetre.findChild<QWidget *>(QStringLiteral("TextGenerique")), Qt::Key_F3);
    ok = Enregistrer(fenetre, nom("fiche-marquee")) && ok;
    // The sheet closed, back to the tree.
    QTest::keyClick(fenetre.findChild<QWidget *>(QStringLiteral("TextGenerique")), Qt::Key_Escape);
    // Back to the tree, the view by genre, the second sort ticked.
    texte->clear();
    auto *visu = fenetre.findChild<QComboBox *>(QStringLiteral("Visu"));
    visu->setCurrentIndex(1);
    emit visu->activated(1);
    fenetre.findChild<QCheckBox *>(QStringLiteral("chkTri"))->click();
    arbre->expand(arbre->model()->index(0, 0));
    arbre->expand(arbre->model()->index(0, 0, arbre->model()->index(0, 0)));
    ok = Enregistrer(fenetre, nom("genre")) && ok;
    return ok ? 0 : 1;
}
