// The search panel: Enter in the search text, the "Fichier" walk through the
// tree, the listing searches in the six other fields, the change of the text,
// Backspace, the field chooser and a right press on the list, in the real
// frmMain driven through its widgets.
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QTest>
#include <QTreeView>

#include "writer/ecriture.h"
#include "tests/fixture/fenetre.h"
#include "tests/fixture/modele.h"
#include "tests/fixture/textes.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::ecriture;
using namespace tirlou::essai;

namespace {

const QColor Blanc(0xFF, 0xFF, 0xFF), Gris(0xE0, 0xE0, 0xE0);

QLineEdit *Saisie(Fenetre &w) { return w.Ctrl<QLineEdit>("txtRecherche"); }
QListView *Liste(Fenetre &w) { return w.Ctrl<QListView>("ListGeneriques"); }
QModelIndex Ligne(Fenetre &w, int i) { return Liste(w)->model()->index(i, 0); }
QColor Fond(Fenetre &w) { return Saisie(w)->palette().color(QPalette::Base); }
QString Somme(Fenetre &w) { return w.Ctrl<QLabel>("lblSomme")->text(); }

QStringList Items(Fenetre &w)
{
    QStringList s;
    for (int i = 0; i < Liste(w)->model()->rowCount(); ++i)
        s << Ligne(w, i).data().toString();
    return s;
}

void Entree(Fenetre &w) { QTest::keyClick(Saisie(w), Qt::Key_Return); }

// A collection whose entries have these keys, each titled "Tout".
QString Toutes(Dossier &d, const QString &nom, const QStringList &cles)
{
    QVector<GeneriqueLibre> g;
    for (const QString &cle : cles) {
        g.append(GeneriqueLibre());
        g.last().NomFichier = Cp(cle);
        g.last().Intitule = Cp(u"Tout");
    }
    return d.Ecrire(nom, Fichier(3, Variant::Date(37003), {}, g));
}

// The key of the tree's selected node, "" when none.
QString Choisi(Fenetre &w)
{
    const Arbre &a = w.f().Noeuds();
    return a.SelectedItem() < 0 ? QString() : a[a.SelectedItem()].Key;
}

// Nothing found: the text cleared, the tree back, the message.
void RienTrouve(Fenetre &w)
{
    QCOMPARE(Saisie(w)->text(), QString());
    QCOMPARE(Fond(w), Gris);
    QCOMPARE(w.f().RechercheIndex(), -1);
    QVERIFY(!Liste(w)->isVisible());
    QCOMPARE(Somme(w), S(u"---"));
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
    QCOMPARE(w.Statut(), S(u"La recherche n'a rien donné."));
}

} // namespace

class TestRechercheFenetre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void marcheFichier();
    void fichierAbsentDeLaVue_data();
    void fichierAbsentDeLaVue();
    void relancesDeLaMarche();
    void listes_data();
    void listes();
    void changementDuTexte();
    void retourArriere_data();
    void retourArriere();
    void champChoisiSansEffacer();
    void droitSurLaListe();
    void fichierPendantLaListe();
    void listeApresUnChargement();
    void entreeSurTexteVide();
    void progression();
};

void TestRechercheFenetre::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

// "Fichier", text "ette": trompette (1), allumette (4), écurette (5), each
// selected in turn in the tree, then nothing more.
void TestRechercheFenetre::marcheFichier()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    Chercher(w, 0, S(u"ette"));
    const QString statut = w.Statut();
    QCOMPARE(Fond(w), Blanc);
    const QList<std::pair<int, const char16_t *>> pas = {
        {1, u"trompette"}, {4, u"allumette"}, {5, u"écurette"}};
    for (int i = 0; i < pas.size(); ++i) {
        if (i > 0)
            Entree(w);
        const QString cle = S(pas[i].second);
        QCOMPARE(w.f().RechercheIndex(), pas[i].first);
        QCOMPARE(Choisi(w), cle);
        // Made visible: every ancestor open, scrolled to, selected in the view.
        const QModelIndex n = w.Index(cle);
        for (QModelIndex p = n.parent(); p.isValid(); p = p.parent())
            QVERIFY(w.Arbre()->isExpanded(p));
        QCOMPARE(w.Arbre()->currentIndex(), n);
        QVERIFY(w.Arbre()->selectionModel()->isSelected(n));
        QVERIFY(w.Arbre()->viewport()->rect().intersects(w.Arbre()->visualRect(n)));
        // Nothing else changes.
        QCOMPARE(Saisie(w)->text(), S(u"ette"));
        QCOMPARE(Somme(w), S(u"---"));
        QVERIFY(!Liste(w)->isVisible());
        QCOMPARE(w.Statut(), statut);
        QCOMPARE(QApplication::focusWidget(), Saisie(w));
    }
    Entree(w);
    RienTrouve(w);
    // The next Enter, on the cleared text, does nothing.
    Entree(w);
    QCOMPARE(w.f().RechercheIndex(), -1);
    QCOMPARE(Saisie(w)->text(), QString());
}

// "Fichier", text "u": bonus (3), allumette (4), écurette (5). A hit without
// a node in the view shows nothing and the next Enter goes on after it.
void TestRechercheFenetre::fichierAbsentDeLaVue_data()
{
    QTest::addColumn<int>("vue"); // -1: the news view
    QTest::addColumn<QStringList>("pas"); // "index|key selected after it" (none: "")
    QTest::newRow("année") << 2 << QStringList{S(u"3|"), S(u"4|allumette"), S(u"5|écurette")};
    QTest::newRow("chaîne") << 3 << QStringList{S(u"3|"), S(u"4|allumette"), S(u"5|écurette")};
    QTest::newRow("genre") << 1 << QStringList{S(u"3|bonus"), S(u"4|allumette"), S(u"5|écurette")};
    QTest::newRow("infos") << -1 << QStringList{S(u"3|"), S(u"4|"), S(u"5|écurette")};
}

void TestRechercheFenetre::fichierAbsentDeLaVue()
{
    QFETCH(int, vue);
    QFETCH(QStringList, pas);
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    if (vue >= 0)
        Choisir(w.Ctrl<QComboBox>("Visu"), vue);
    else
        QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    const QStringList lignes = w.Lignes();
    Chercher(w, 0, S(u"u"));
    QString avant;
    for (int i = 0; i < pas.size(); ++i) {
        if (i > 0)
            Entree(w);
        const QStringList attendu = pas[i].split(u'|');
        QCOMPARE(w.f().RechercheIndex(), attendu[0].toInt());
        if (attendu[1].isEmpty()) {
            // Nothing shown: the selection and the open nodes as they were.
            QCOMPARE(Choisi(w), avant);
            if (avant.isEmpty())
                QCOMPARE(w.Lignes(), lignes);
        } else {
            QCOMPARE(Choisi(w), attendu[1]);
            QCOMPARE(w.Arbre()->currentIndex(), w.Index(attendu[1]));
        }
        QCOMPARE(Saisie(w)->text(), S(u"u"));
        avant = Choisi(w);
    }
    Entree(w);
    RienTrouve(w);
}

// The walk starts again from the first entry after a typed character and
// after a choice in the field chooser.
void TestRechercheFenetre::relancesDeLaMarche()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    Chercher(w, 0, S(u"ett"));
    Entree(w);
    QCOMPARE(w.f().RechercheIndex(), 4);
    QTest::keyClick(Saisie(w), Qt::Key_End);
    QTest::keyClick(Saisie(w), Qt::Key_E);
    QCOMPARE(w.f().RechercheIndex(), -1);
    Entree(w);
    QCOMPARE(w.f().RechercheIndex(), 1);
    QCOMPARE(Choisi(w), S(u"trompette"));
    QTest::keyClick(Saisie(w), Qt::Key_Enter); // the keypad's
    QCOMPARE(w.f().RechercheIndex(), 4);
    Choisir(w.Ctrl<QComboBox>("Recherche"), 0);
    QCOMPARE(w.f().RechercheIndex(), -1);
    QCOMPARE(Saisie(w)->text(), S(u"ette"));
    Entree(w);
    QCOMPARE(w.f().RechercheIndex(), 1);
}

void TestRechercheFenetre::listes_data()
{
    QTest::addColumn<int>("champ");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("noms");
    const auto l = [](const char *nom, int champ, const char16_t *texte, QStringList noms) {
        QTest::newRow(nom) << champ << S(texte) << noms;
    };
    // The hit without a key has no line.
    l("trois titres", 1, u"ette", {S(u"Allumette"), S(u"Écurette"), S(u"Trompette")});
    l("en capitales", 1, u"ETTE", {S(u"Allumette"), S(u"Écurette"), S(u"Trompette")});
    l("capitale accentuée", 1, u"ÉCUR", {S(u"Écurette")});
    l("tous les titres", 1, u"_",
      {S(u"Albaroc"), S(u"Allumette"), S(u"Alpha"), S(u"Bonus"), S(u"Brioche"), S(u"Brioche"),
       S(u"Écurette"), S(u"Trompette"), S(u"Zeta")});
    l("un seul", 2, u"soleil", {S(u"Alpha")});
    l("accents dans le texte", 2, u"ÉTÉ", {S(u"Alpha")});
    l("sans accent", 2, u"ete", {});
    l("doublons gardés", 3, u"doublon", {S(u"Brioche"), S(u"Brioche"), S(u"Trompette")});
    l("auteur", 4, u"Parole", {S(u"Zeta")});
    l("compositeur", 5, u"MOZART", {S(u"Alpha")});
    l("éditeur au début", 6, u"_édition", {S(u"Allumette")});
    l("éditeur pas au début", 6, u"_lune", {});
    l("aucun", 1, u"introuvable", {});
}

void TestRechercheFenetre::listes()
{
    QFETCH(int, champ);
    QFETCH(QString, texte);
    QFETCH(QStringList, noms);
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    // Twice: a new search rebuilds the list from the start.
    for (int fois = 0; fois < 2; ++fois) {
        if (fois == 0)
            Chercher(w, champ, texte);
        else if (!noms.isEmpty())
            Entree(w);
        if (noms.isEmpty()) {
            RienTrouve(w);
            return;
        }
        QCOMPARE(Devant(w), S(u"ListGeneriques"));
        QVERIFY(!w.Arbre()->isVisible());
        QCOMPARE(Items(w), noms);
        // In the tree's order, checked with a French collation made here.
        for (int i = 1; i < noms.size(); ++i)
            QVERIFY2(Francais().compare(noms[i - 1], noms[i]) <= 0, qPrintable(noms[i]));
        const QString nombre = QString::number(noms.size());
        QCOMPARE(Somme(w), nombre);
        QCOMPARE(w.Statut(), nombre + S(u" éléments sélectionnés."));
        QCOMPARE(w.f().RechercheIndex(), -1);
        QCOMPARE(Saisie(w)->text(), texte);
        QCOMPARE(Fond(w), Blanc);
    }
}

// Any change of the text leaves the results and restarts the search.
void TestRechercheFenetre::changementDuTexte()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    Chercher(w, 1, S(u"ette"));
    QCOMPARE(Devant(w), S(u"ListGeneriques"));
    QTest::keyClick(Saisie(w), Qt::Key_S);
    QCOMPARE(Saisie(w)->text(), S(u"ettes"));
    QCOMPARE(Fond(w), Blanc);
    QVERIFY(!Liste(w)->isVisible());
    QCOMPARE(Somme(w), S(u"---"));
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
    QCOMPARE(w.f().RechercheIndex(), -1);
    // Emptied by hand, the box turns grey again.
    Saisie(w)->selectAll();
    QTest::keyClick(Saisie(w), Qt::Key_Delete);
    QCOMPARE(Saisie(w)->text(), QString());
    QCOMPARE(Fond(w), Gris);
}

// One Backspace clears the whole text wherever the caret is.
void TestRechercheFenetre::retourArriere_data()
{
    QTest::addColumn<int>("curseur");
    QTest::addColumn<bool>("liste");
    QTest::newRow("au milieu") << 2 << false;
    QTest::newRow("à la fin") << 5 << false;
    QTest::newRow("au début") << 0 << false;
    QTest::newRow("au milieu, liste montrée") << 3 << true;
}

void TestRechercheFenetre::retourArriere()
{
    QFETCH(int, curseur);
    QFETCH(bool, liste);
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    Chercher(w, liste ? 1 : 0, S(u"mette"));
    QCOMPARE(w.f().RechercheIndex(), liste ? -1 : 4);
    QCOMPARE(Devant(w), liste ? S(u"ListGeneriques") : S(u"TreeGeneriques"));
    Saisie(w)->setCursorPosition(curseur);
    QTest::keyClick(Saisie(w), Qt::Key_Backspace);
    QCOMPARE(Saisie(w)->text(), QString());
    QCOMPARE(Fond(w), Gris);
    QCOMPARE(w.f().RechercheIndex(), -1);
    QCOMPARE(Somme(w), S(u"---"));
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
    // Typing goes on from the empty text.
    QTest::keyClicks(Saisie(w), S(u"al"));
    QCOMPARE(Saisie(w)->text(), S(u"al"));
}

// A choice in the field chooser resets the walk only: the text, the list and
// its count stay.
void TestRechercheFenetre::champChoisiSansEffacer()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    Chercher(w, 3, S(u"doublon"));
    Choisir(w.Ctrl<QComboBox>("Recherche"), 2);
    QCOMPARE(Devant(w), S(u"ListGeneriques"));
    QCOMPARE(Somme(w), S(u"3"));
    QCOMPARE(Items(w).size(), 3);
    QCOMPARE(Saisie(w)->text(), S(u"doublon"));
    QCOMPARE(w.f().RechercheIndex(), -1);
}

// A right press on the list brings the tree back; a left one only picks.
void TestRechercheFenetre::droitSurLaListe()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    Chercher(w, 1, S(u"ette"));
    QWidget *vue = Liste(w)->viewport();
    QTest::mouseClick(vue, Qt::LeftButton, {}, Liste(w)->visualRect(Ligne(w, 2)).center());
    QCOMPARE(Devant(w), S(u"ListGeneriques"));
    QCOMPARE(Liste(w)->selectionModel()->selectedIndexes().constFirst().data().toString(),
             S(u"Trompette"));
    QTest::mouseClick(vue, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 10));
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
    QVERIFY(!Liste(w)->isVisible());
    QCOMPARE(Somme(w), S(u"---"));
    // The text stays: Enter lists again.
    QCOMPARE(Saisie(w)->text(), S(u"ette"));
    Entree(w);
    QCOMPARE(Devant(w), S(u"ListGeneriques"));
    QCOMPARE(Somme(w), S(u"3"));
}

// "Fichier" while the list is shown: the hit is selected in the hidden tree,
// the list stays until the user leaves it.
void TestRechercheFenetre::fichierPendantLaListe()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    Chercher(w, 1, S(u"ette"));
    Choisir(w.Ctrl<QComboBox>("Recherche"), 0);
    Entree(w);
    QCOMPARE(w.f().RechercheIndex(), 1);
    QCOMPARE(Choisi(w), S(u"trompette"));
    QCOMPARE(Devant(w), S(u"ListGeneriques"));
    QCOMPARE(Somme(w), S(u"3"));
    QCOMPARE(Items(w), QStringList({S(u"Allumette"), S(u"Écurette"), S(u"Trompette")}));
    QTest::mouseClick(Liste(w)->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
    QCOMPARE(w.Arbre()->currentIndex(), w.Index(S(u"trompette")));
    QVERIFY(w.Lignes().contains(S(u"3|Trompette")));
}

// The names of a new collection, not the last one's, even when both hold as
// many entries; and a list shown during the load keeps what it listed.
void TestRechercheFenetre::listeApresUnChargement()
{
    Dossier d;
    Fenetre w;
    w.Charger(Toutes(d, S(u"une.wzk"), {S(u"moineau"), S(u"ane"), S(u"zebre"), S(u"ane")}));
    Chercher(w, 1, S(u"tout"));
    const QStringList avant{S(u"Ane"), S(u"Ane"), S(u"Moineau"), S(u"Zebre")};
    QCOMPARE(Items(w), avant);
    w.Charger(Toutes(d, S(u"deux.wzk"), {S(u"écho"), S(u"bison"), S(u"dodo"), S(u""), S(u"Été")}));
    QCOMPARE(Items(w), avant);
    Chercher(w, 1, S(u"tout")); // a load chooses "Fichier" again
    QCOMPARE(Items(w), QStringList({S(u"Bison"), S(u"Dodo"), S(u"Écho"), S(u"Été")}));
    QCOMPARE(Somme(w), S(u"4"));
    w.Charger(Toutes(d, S(u"trois.wzk"), {S(u"xi"), S(u"pi"), S(u"nu"), S(u"mu"), S(u"chi")}));
    Chercher(w, 1, S(u"tout"));
    QCOMPARE(Items(w), QStringList({S(u"Chi"), S(u"Mu"), S(u"Nu"), S(u"Pi"), S(u"Xi")}));
}

void TestRechercheFenetre::entreeSurTexteVide()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    const int maximum = w.f().Progres().LireMaximum();
    const QString statut = w.Statut();
    Saisie(w)->setFocus();
    Entree(w);
    QCOMPARE(w.Statut(), statut);
    QCOMPARE(w.f().RechercheIndex(), -1);
    QCOMPARE(Devant(w), S(u"TreeGeneriques"));
    QCOMPARE(Somme(w), S(u"---"));
    // No search ran: the progress range is still the view build's.
    QCOMPARE(w.f().Progres().LireMaximum(), maximum);
    QCOMPARE(Choisi(w), QString());
}

// Every search drives the progress bar: shown while it scans, hidden after,
// its range the number of entries.
void TestRechercheFenetre::progression()
{
    Dossier d;
    Fenetre w;
    w.Charger(Riche(d));
    auto *barre = w.Ctrl<QProgressBar>("ProgressBar");
    int montre = 0;
    QObject::connect(barre, &QProgressBar::valueChanged, barre, [&] {
        if (barre->isVisible())
            ++montre;
    });
    for (int champ : {0, 2}) {
        montre = 0;
        Chercher(w, champ, S(u"soleil"));
        QVERIFY(montre > 0);
        QVERIFY(!barre->isVisible());
        QCOMPARE(w.f().Progres().LireMaximum(), 10);
    }
}

QTEST_MAIN(TestRechercheFenetre)
#include "tst_recherche_fenetre.moc"
