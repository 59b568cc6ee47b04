// The regression corpus through the real window (offscreen): each damaged
// file is chosen in the open command's dialog (a folder, which that refuses,
// is dropped), then every view is shown with and without the second level,
// every group opened and closed at once, the sheets of the first and last
// entries opened, a listing search run and the news view shown. Nothing may
// crash, and the window must show what the headless reader read: the same
// labels, and a tree model holding exactly the nodes the headless views
// build.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "model/cp1252.h"
#include "model/etiquettes.h"
#include "model/lecture.h"
#include "model/progression.h"
#include "search/recherche.h"
#include "sheet/fiche.h"
#include "tests/fixture/arbres.h"
#include "tests/fixture/fenetre.h"
#include "tests/fixture/modele.h"
#include "tree/navigation.h"
#include "tree/vues.h"
#include "window/modelearbre.h"

using namespace tirlou;
using namespace tirlou::essai;

namespace {

// Every node the store keeps open is open on screen, and only those.
bool OuverturesMontrees(Fenetre &w)
{
    const Arbre &a = w.f().Noeuds();
    for (int n = 0; n < a.Count(); ++n) {
        const QModelIndex i = w.Index(a[n].Key);
        if (i.isValid() && !a[n].Enfants.isEmpty() && w.Arbre()->isExpanded(i) != a[n].Expanded)
            return false;
    }
    return true;
}

// The entries whose sheet a double-click on their node opens: a key in lower
// case, the first entry of that key, a node in the alphabetical view.
QList<int> EntreesOuvrables(const Collection &c, const Arbre &alphabetique)
{
    QList<int> sortie;
    for (int i = 0; i <= c.DernierGenerique(); ++i) {
        const TexteEmprunte &cle = c.Generiques[i].NomFichier;
        const auto nom = NomAffiche(cle);
        if (nom && Minuscules1252(cle) == cle && IndexDeNom(c, *nom) == i
            && alphabetique.Trouver(Decoder1252(cle)) >= 0)
            sortie << i;
    }
    return sortie;
}

} // namespace

class TestRegressionFenetre : public QObject {
    Q_OBJECT

private slots:
    void corpus_data()
    {
        QTest::addColumn<QString>("chemin");
        const QDir dossier(QStringLiteral(TIRLOU_CORPUS));
        for (const QString &f :
             dossier.entryList({QStringLiteral("*.wzk")}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(f)) << dossier.filePath(f);
        // A folder named like a collection, made for the row below.
        QTest::newRow("folder named like a collection") << QString();
    }

    void corpus()
    {
        QFETCH(QString, chemin);
        QTemporaryDir temporaire;
        const bool dossier = chemin.isEmpty();
        if (dossier) {
            chemin = temporaire.filePath(QStringLiteral("collection.wzk"));
            QVERIFY(QDir().mkdir(chemin));
        }
        Collection lu;
        ChargerFichier(lu, chemin, SansProgression());

        Fenetre w;
        w.Charger(chemin);
        QCOMPARE(w.Dialogues(), 1);
        if (dossier) {
            // The open command does not load a folder, and says why; a drop
            // loads what can be read of it: nothing.
            QCOMPARE(w.Statut(), QStringLiteral(u"Impossible de lire « collection.wzk » : pas un "
                                                u"fichier ordinaire."));
            QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), QStringLiteral("Total : ---"));
            w.Deposer({chemin});
        }
        QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), TexteTotal(lu.DernierGenerique()));
        QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), TexteVersion(lu.VersionBase, lu.LaDate));
        QCOMPARE(w.f().Donnees().DernierGenerique(), lu.DernierGenerique());
        QCOMPARE(w.f().Donnees().DernierTitre(), lu.DernierTitre());

        // Every view, then its second level where it has one.
        auto *visu = w.Ctrl<QComboBox>("Visu");
        auto *chkTri = w.Ctrl<QCheckBox>("chkTri");
        for (int vue = VueAlphabetique; vue <= VueChaine; ++vue) {
            Choisir(visu, vue);
            for (bool second : {false, true}) {
                if (second) {
                    if (!chkTri->isVisible())
                        continue;
                    QTest::mouseClick(chkTri, Qt::LeftButton);
                }
                Arbre attendu;
                TrierArbre(attendu, lu, vue, chkTri->isChecked(), SansProgression());
                const QStringList noeuds = Dump(attendu);
                QVERIFY(!noeuds.isEmpty() && noeuds.first().startsWith(u"0\tRacine\t"));
                QCOMPARE(Dump(w.f().Noeuds()), noeuds);
                QCOMPARE(Modele(w), noeuds);
            }
            if (chkTri->isChecked())
                QTest::mouseClick(chkTri, Qt::LeftButton);
        }

        // Expand and collapse all in the alphabetical view, shown on screen.
        Choisir(visu, VueAlphabetique);
        Arbre alphabetique;
        TrierArbre(alphabetique, lu, VueAlphabetique, false, SansProgression());
        QTest::mouseClick(w.Ctrl("Collapse"), Qt::LeftButton);
        QVERIFY(OuverturesMontrees(w));
        QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
        QVERIFY(OuverturesMontrees(w));

        // The sheets of the first and last entries that have a node.
        const QList<int> ouvrables = EntreesOuvrables(lu, alphabetique);
        auto *feuille = w.Ctrl<QPlainTextEdit>("TextGenerique");
        for (int i : {ouvrables.value(0, -1), ouvrables.isEmpty() ? -1 : ouvrables.last()}) {
            if (i < 0)
                continue;
            w.DoubleCliquer(Decoder1252(lu.Generiques[i].NomFichier));
            QVERIFY(feuille->isVisible());
            QCOMPARE(feuille->toPlainText(), FicheTexte(lu, i).replace(u"\r\n"_qs, u"\n"_qs));
            QTest::keyClick(feuille, Qt::Key_Escape);
            QVERIFY(!feuille->isVisible());
        }
        QTest::mouseClick(w.Ctrl("Collapse"), Qt::LeftButton);

        // A listing search in the lyrics: one line per hit with a display name.
        int noms = 0;
        for (int i : Touches(lu, QByteArrayView("la"), ModeParoles, SansProgression()))
            noms += NomAffiche(lu.Generiques[i].NomFichier).has_value();
        Choisir(w.Ctrl<QComboBox>("Recherche"), ModeParoles);
        auto *texte = w.Ctrl<QLineEdit>("txtRecherche");
        texte->setFocus();
        QTest::keyClicks(texte, QStringLiteral("La"));
        QTest::keyClick(texte, Qt::Key_Return);
        auto *liste = w.Ctrl<QListView>("ListGeneriques");
        if (liste->isVisible())
            QCOMPARE(liste->model()->rowCount(), noms);
        else
            QCOMPARE(w.Statut(), QStringLiteral(u"La recherche n'a rien donné."));
        QTest::keyClick(texte, Qt::Key_Backspace);

        // The news view.
        QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
        Arbre nouvelles;
        AfficherInformations(nouvelles, lu);
        QCOMPARE(Dump(w.f().Noeuds()), Dump(nouvelles));
        QCOMPARE(Modele(w), Dump(nouvelles));
    }
};

QTEST_MAIN(TestRegressionFenetre)
#include "tst_regression_fenetre.moc"
