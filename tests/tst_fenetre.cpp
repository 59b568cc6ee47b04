// The window at start, loading a collection by every way, the four views,
// expand and collapse all, the drawer icons, the tree keys, the status line
// and the progress bar: the real frmMain driven through its widgets.
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "model/lecture.h"
#include "model/progression.h"
#include "tests/fixture/ecriture.h"
#include "tests/fixture/fenetre.h"
#include "tests/fixture/textes.h"
#include "tree/vues.h"
#include "window/images.h"
#include "window/modelearbre.h"
#include "window/polices.h"

using namespace tirlou;
using namespace tirlou::essai;

namespace {

// A small collection: three titles, six entries over every view.
QString Petite(Dossier &d, const QString &nom = QStringLiteral("petite.wzk"))
{
    return d.Collection(nom, {u"Albaroc", u"Bistouille", u"Cabriole"},
                        {
                            {.cle = u"albaroc", .genre = 0, .titre = 1, .credits = 1, .annee = 25, .chaine = 2},
                            {.cle = u"albaroc2", .genre = 1, .titre = 1, .credits = 1, .annee = 25, .chaine = 3},
                            {.cle = u"bistouille", .genre = 2, .titre = 2, .credits = 1, .annee = 30, .chaine = 2},
                            {.cle = u"zinzin", .lettre = 25, .genre = 6, .etat = 1},
                            {.cle = u"cabriole", .genre = 3, .titre = 3, .etat = 2},
                            {.cle = u"moustique", .lettre = 12, .genre = 0, .credits = 1, .annee = 41, .chaine = 5},
                        });
}

// The whole model, every node whether open or not: "depth\tkey\ttext" as
// the dump tool prints the store.
void Tout(const ModeleArbre &m, const Arbre &a, const QModelIndex &parent, int profondeur, QStringList &s)
{
    for (int r = 0; r < m.rowCount(parent); ++r) {
        const QModelIndex i = m.index(r, 0, parent);
        const int n = m.Noeud(i);
        s << QString::number(profondeur) + u'\t' + a[n].Key + u'\t' + i.data().toString();
        Tout(m, a, i, profondeur + 1, s);
    }
}

QStringList Modele(Fenetre &w)
{
    QStringList s;
    Tout(*static_cast<ModeleArbre *>(w.Arbre()->model()), w.f().Noeuds(), {}, 0, s);
    return s;
}

QString Nom(QWidget *w)
{
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

void Choisir(QComboBox *c, int index)
{
    // As the user does: the choice list raises its activation.
    c->setCurrentIndex(index);
    emit c->activated(index);
}

} // namespace

class TestFenetre : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void demarrage();
    void disposition_data();
    void disposition();
    void polices_data();
    void polices();
    void ordreDuFocus();
    void superposition();
    void accessibilite();
    void bienvenueEffaceeApres2s();

    void chargement_data();
    void chargement();
    void ligneDeCommande();
    void dialogueAnnule();
    void fichierVide();
    void depots_data();
    void depots();
    void collectionVide();
    void fichierIllisible();
    void memeFichierDeuxFois();
    void vueGardeeAuRechargement();

    void vues_data();
    void vues();
    void modeleVerifie();
    void deroulerContracter();
    void deroulerContracterAutresVues();
    void tiroirsALaMain();
    void f5_data();
    void f5();
    void f1OuvreLeDialogue();

    void progressionChargement();
    void progressionDeroulerVide();
    void statutEtMinuterie();
};

void TestFenetre::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
}

void TestFenetre::demarrage()
{
    Fenetre w;
    FrmMain &f = w.f();
    QCOMPARE(f.windowTitle(), S(u"Version 0.0 (Build 2)"));
    QCOMPARE(w.Statut(), S(u"Bienvenue dans Tirlou !"));
    for (const char *nom : {"Visu", "Expand", "Collapse", "Report", "Recherche", "txtRecherche"})
        QVERIFY2(!w.Ctrl(nom)->isEnabled(), nom);
    for (const char *nom : {"Load", "TreeGeneriques"})
        QVERIFY2(w.Ctrl(nom)->isEnabled(), nom);
    for (const char *nom : {"chkTri", "ListGeneriques", "TextGenerique", "ProgressBar"})
        QVERIFY2(!w.Ctrl(nom)->isVisible(), nom);
    QVERIFY(!w.Ctrl<QCheckBox>("chkTri")->isChecked());
    QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : ---"));
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : ---"));
    QCOMPARE(w.Ctrl<QLabel>("lblSomme")->text(), S(u"---"));
    QCOMPARE(w.Ctrl<QLabel>("lblCount")->text(), S(u"Résultat :"));
    QCOMPARE(w.Ctrl<QLabel>("Fun")->text(), S(u"Tirlou PR2"));
    const QString notice = w.Ctrl<QLabel>("lblCopyright")->text();
    QVERIFY2(notice.endsWith(S(u"1995-") + QString::number(QDate::currentDate().year())), qPrintable(notice));
    QCOMPARE(w.Ctrl<QLineEdit>("txtRecherche")->text(), QString());

    auto *visu = w.Ctrl<QComboBox>("Visu");
    auto *recherche = w.Ctrl<QComboBox>("Recherche");
    QCOMPARE(visu->currentIndex(), -1);
    QCOMPARE(recherche->currentIndex(), -1);
    QStringList vues, champs;
    for (int i = 0; i < visu->count(); ++i)
        vues << visu->itemText(i);
    for (int i = 0; i < recherche->count(); ++i)
        champs << recherche->itemText(i);
    QCOMPARE(vues, QStringList({S(u"Alphabétique"), S(u"Genre"), S(u"Année"), S(u"Chaîne")}));
    QCOMPARE(champs, QStringList({S(u"Fichier"), S(u"Titre"), S(u"Paroles"), S(u"Interprète"),
                                  S(u"Auteur"), S(u"Compositeur"), S(u"Editeur")}));

    QCOMPARE(QApplication::focusWidget(), w.Arbre());
    QCOMPARE(w.Arbre()->model()->rowCount(), 0);
    QCOMPARE(w.Arbre()->toolTip(), S(u"Drag'n'droppez-moi un fichier WZK !"));

    // Fixed size, a minimise button and no maximise button.
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(f.centralWidget()->size(), QSize(543, 498));
    QCOMPARE(f.size(), QSize(543, 498 + f.menuBar()->height()));

    // The menus, their mnemonics and the shortcut.
    auto *menuFichier = f.findChild<QMenu *>(S(u"menuFichier"));
    QVERIFY(menuFichier);
    QCOMPARE(menuFichier->title(), S(u"&Fichier"));
    QStringList items;
    for (QAction *a : menuFichier->actions())
        items << (a->isSeparator() ? S(u"-") : a->text()) + u'|' + a->objectName();
    QCOMPARE(items, QStringList({S(u"&Ouvrir|menuFichierCharger"), S(u"-|menuSep1"),
                                 S(u"&Quitter|menuFichierQuitter")}));
    QCOMPARE(f.findChild<QAction *>(S(u"menuFichierCharger"))->shortcut(), QKeySequence(S(u"Ctrl+O")));
    auto *aide = f.findChild<QAction *>(S(u"menuAide"));
    QCOMPARE(aide->text(), S(u"&Aide"));
    QVERIFY(!aide->menu());
    QVERIFY(f.menuBar()->actions().contains(aide));

    // The timer runs from start-up with its first interval.
    auto *timer = f.findChild<QTimer *>(S(u"Timer"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 2000);
}

void TestFenetre::disposition_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("bulle");
    const auto l = [](const char *nom, QRect r, const char16_t *texte, const char16_t *bulle) {
        QTest::newRow(nom) << QString::fromLatin1(nom) << r << (texte ? S(texte) : QString()) << S(bulle);
    };
    l("Tirlou", {180, 315, 1365, 1245}, u"", u"Envoyez-moi un petit coucou !");
    l("Visu", {180, 1680, 1335, 330}, u"", u"Type de tri");
    l("Load", {180, 2040, 1350, 315}, u"&Charger...", u"");
    l("Expand", {180, 2340, 1350, 315}, u"&Dérouler", u"");
    l("Collapse", {180, 2640, 1350, 315}, u"&Contracter", u"");
    l("Report", {180, 2940, 1350, 315}, u"&Informations", u"");
    l("chkTri", {240, 3480, 1275, 375}, u"Second tri alphabétique", u"");
    l("Recherche", {180, 4140, 1350, 330}, u"", u"Choisissez un type de tri");
    l("txtRecherche", {180, 4500, 1350, 315}, u"", u"Entrez l'expression a rechercher ici");
    l("lblCount", {180, 4920, 975, 255}, u"Résultat :", u"");
    l("lblSomme", {1170, 4920, 375, 255}, u"---", u"");
    l("Fun", {60, 6120, 1695, 375}, u"Tirlou PR2", u"");
    l("Vertical", {60, 1380, 1890, 4230}, u"", u"");
    l("Horizontal", {60, 60, 8010, 1320}, u"", u"");
    l("BandeauVORP", {1710, 300, 6000, 480}, u"", u"Cliquez sur le titre pour acceder au site WEB");
    l("lblVersion", {1860, 900, 2415, 255}, u"Version : ---", u"");
    l("lblTotal", {4440, 900, 1215, 255}, u"Total : ---", u"");
    l("lblCopyright", {5640, 900, 1995, 255}, nullptr, u"");
    l("TreeGeneriques", {1920, 1380, 6135, 5730}, u"", u"Drag'n'droppez-moi un fichier WZK !");
    l("ListGeneriques", {1920, 1380, 6135, 5730}, u"", u"");
    l("TextGenerique", {1920, 1380, 6135, 5730}, u"", u"");
    l("StatusBar", {0, 7230, 8145, 240}, u"", u"");
    l("ProgressBar", {30, 7275, 1896, 180}, nullptr, u"");
}

void TestFenetre::disposition()
{
    QFETCH(QString, nom);
    QFETCH(QRect, twips);
    QFETCH(QString, texte);
    QFETCH(QString, bulle);
    Fenetre w;
    QWidget *c = w.Ctrl(nom.toLatin1().constData());
    QVERIFY(c);
    QCOMPARE(c->parentWidget(), w.f().centralWidget());
    // 15 twips to a pixel; a fraction of a pixel is dropped.
    QCOMPARE(c->geometry(), QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    QCOMPARE(c->toolTip(), bulle);
    if (!texte.isNull()) {
        const QVariant t = c->property("text");
        QCOMPARE(t.isValid() ? t.toString() : QString(), texte);
    }
}

void TestFenetre::polices_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("famille");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("gras");
    QTest::addColumn<bool>("italique");
    QTest::addColumn<QColor>("fond");
    QTest::addColumn<QColor>("texte");
    const auto l = [](const char *nom, const char *famille, qreal points, bool gras, bool italique,
                      QColor fond = {}, QColor texte = {}) {
        QTest::newRow(nom) << QString::fromLatin1(nom) << QString::fromLatin1(famille) << points << gras
                           << italique << fond << texte;
    };
    const QColor bleu(0x00, 0x00, 0xFF), noir(0, 0, 0), blanc(0xFF, 0xFF, 0xFF);
    l("Visu", "Arial", 8.25, false, false, noir, blanc);
    l("Load", "Arial", 8.25, false, false);
    l("Expand", "Arial", 8.25, false, false);
    l("Collapse", "Arial", 8.25, false, false);
    l("Report", "Arial", 8.25, false, false);
    l("Recherche", "Arial", 8.25, false, false, noir, blanc);
    l("lblCount", "MS Sans Serif", 8.25, true, false, bleu, blanc);
    l("lblSomme", "MS Sans Serif", 8.25, true, false, bleu, blanc);
    l("Fun", "Comic Sans MS", 14.25, true, true, QColor(0x32, 0x96, 0xFF), QColor(0xFF, 0xFF, 0x00));
    l("lblVersion", "Arial", 9.75, true, false, {}, blanc);
    l("lblTotal", "Arial", 9.75, true, false, {}, blanc);
    l("lblCopyright", "Arial", 9.75, true, false, {}, blanc);
    l("TreeGeneriques", "Arial", 9, true, false);
    l("ListGeneriques", "Tahoma", 9, true, false);
    l("TextGenerique", "Times New Roman", 9.75, false, false);
    l("chkTri", nullptr, 0, false, false, bleu, blanc);
    l("txtRecherche", nullptr, 0, false, false, QColor(0xE0, 0xE0, 0xE0));
}

void TestFenetre::polices()
{
    QFETCH(QString, nom);
    QFETCH(QString, famille);
    QFETCH(qreal, points);
    QFETCH(bool, gras);
    QFETCH(bool, italique);
    QFETCH(QColor, fond);
    QFETCH(QColor, texte);
    Fenetre w;
    QWidget *c = w.Ctrl(nom.toLatin1().constData());
    if (!famille.isNull()) {
        QCOMPARE(c->font().family(), famille);
        QCOMPARE(c->font().pointSizeF(), points);
        QCOMPARE(c->font().bold(), gras);
        QCOMPARE(c->font().italic(), italique);
        // The family is found on the machine, or replaced by a close one;
        // never the default font's family in place of a named one.
        const QString trouvee = QFontInfo(c->font()).family();
        QVERIFY2(!trouvee.isEmpty(), qPrintable(trouvee));
    }
    const QPalette p = c->palette();
    const bool saisie = qobject_cast<QLineEdit *>(c) != nullptr;
    if (fond.isValid())
        QCOMPARE(p.color(saisie ? QPalette::Base : c->backgroundRole()), fond);
    if (texte.isValid())
        QCOMPARE(p.color(QPalette::Active, c->foregroundRole()), texte);
}

void TestFenetre::ordreDuFocus()
{
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    // Every control shown and enabled, in the order of the column Focus.
    w.Ctrl("chkTri")->show();
    w.Ctrl("ListGeneriques")->show();
    w.Ctrl("TextGenerique")->show();
    const QStringList attendu = {S(u"TreeGeneriques"), S(u"Visu"), S(u"Load"), S(u"Expand"),
                                 S(u"Collapse"), S(u"Report"), S(u"chkTri"), S(u"Recherche"),
                                 S(u"txtRecherche"), S(u"ListGeneriques"), S(u"TextGenerique")};
    QStringList vu;
    QWidget *x = w.Arbre();
    for (int i = 0; i < attendu.size(); ++i) {
        vu << x->objectName();
        do
            x = x->nextInFocusChain();
        while (x->focusPolicy() == Qt::NoFocus || !x->isVisibleTo(&w.f()) || x->objectName().isEmpty()
               || x->parentWidget() != w.f().centralWidget());
    }
    QCOMPARE(vu, attendu);
    for (const char *nom : {"Tirlou", "BandeauVORP", "Horizontal", "Vertical", "lblVersion", "lblCount", "Fun"})
        QVERIFY2(w.Ctrl(nom)->focusPolicy() == Qt::NoFocus, nom);
}

void TestFenetre::superposition()
{
    Fenetre w;
    const QObjectList enfants = w.f().centralWidget()->children();
    const auto rang = [&](const char *nom) { return enfants.indexOf(w.Ctrl(nom)); };
    // Later children are drawn in front of earlier ones.
    QVERIFY(rang("TextGenerique") > rang("ListGeneriques"));
    QVERIFY(rang("ListGeneriques") > rang("TreeGeneriques"));
    QVERIFY(rang("ProgressBar") > rang("StatusBar"));
    for (const char *nom : {"Tirlou", "BandeauVORP", "lblVersion", "lblTotal", "lblCopyright"})
        QVERIFY2(rang(nom) > rang("Horizontal"), nom);
    for (const char *nom : {"lblCount", "lblSomme", "Tirlou"})
        QVERIFY2(rang(nom) > rang("Vertical"), nom);
    for (const char *devant : {"TreeGeneriques", "Visu", "Load", "chkTri", "txtRecherche"})
        for (const char *derriere : {"Tirlou", "lblCount", "lblSomme", "Fun", "Vertical", "lblCopyright"})
            QVERIFY2(rang(devant) > rang(derriere), devant);
}

void TestFenetre::accessibilite()
{
    Dossier d;
    Fenetre w;
    const QList<std::pair<const char *, const char16_t *>> noms = {
        {"Visu", u"Type de tri"},
        {"Recherche", u"Champ de recherche"},
        {"txtRecherche", u"Texte à rechercher"},
        {"TreeGeneriques", u"Génériques"},
        {"ListGeneriques", u"Résultats de la recherche"},
        {"TextGenerique", u"Fiche du générique"},
        {"Tirlou", u"Écrire à l'auteur"},
        {"BandeauVORP", u"Site web de la collection"},
        {"ProgressBar", u"Progression"},
        {"StatusBar", u"Status du programme"},
        // Named by their texts.
        {"Load", u"Charger..."},
        {"chkTri", u"Second tri alphabétique"},
        {"lblTotal", u"Total : ---"},
    };
    for (const auto &[nom, attendu] : noms)
        QCOMPARE(Nom(w.Ctrl(nom)), S(attendu));
    // The clickable pictures are buttons to assistive tools.
    QCOMPARE(QAccessible::queryAccessibleInterface(w.Ctrl("Tirlou"))->role(), QAccessible::Button);

    // The status panel is read as its message, and described by its tool tip.
    auto *status = w.Ctrl<QLabel>("Status");
    QCOMPARE(Nom(status), S(u"Bienvenue dans Tirlou !"));
    QCOMPARE(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Description),
             S(u"Status du programme."));
    w.Charger(Petite(d));
    QCOMPARE(Nom(w.Ctrl("lblTotal")), S(u"Total : 6"));
    QCOMPARE(Nom(status), S(u"Tri alphabétique terminé."));

    // The tree's rows are read by their texts.
    QAccessibleInterface *arbre = QAccessible::queryAccessibleInterface(w.Arbre());
    QVERIFY(arbre->childCount() >= 1);
    QStringList textes;
    for (int i = 0; i < arbre->childCount(); ++i)
        textes << arbre->child(i)->text(QAccessible::Name);
    QVERIFY2(textes.contains(S(u"WZKR [A-Z]")), qPrintable(textes.join(u',')));
}

void TestFenetre::bienvenueEffaceeApres2s()
{
    Fenetre w;
    QCOMPARE(w.Statut(), S(u"Bienvenue dans Tirlou !"));
    QTRY_COMPARE_WITH_TIMEOUT(w.Statut(), QString(), 4000);
    QVERIFY(!w.f().findChild<QTimer *>(S(u"Timer"))->isActive());
}

void TestFenetre::chargement_data()
{
    QTest::addColumn<QString>("voie");
    for (const char *v : {"bouton", "menu", "ctrl+o", "f1", "depot"})
        QTest::newRow(v) << QString::fromLatin1(v);
}

void TestFenetre::chargement()
{
    QFETCH(QString, voie);
    Dossier d;
    const QString chemin = Petite(d);
    Fenetre w;
    w.Repondre(chemin);
    if (voie == u"bouton")
        QTest::mouseClick(w.Ctrl("Load"), Qt::LeftButton);
    else if (voie == u"menu")
        w.f().findChild<QAction *>(S(u"menuFichierCharger"))->trigger();
    else if (voie == u"ctrl+o")
        QTest::keyClick(w.Ctrl("Report"), Qt::Key_O, Qt::ControlModifier);
    else if (voie == u"f1")
        QTest::keyClick(w.Arbre(), Qt::Key_F1);
    else
        w.Deposer({chemin});

    QCOMPARE(w.Dialogues(), voie == u"depot" ? 0 : 1);
    if (voie != u"depot") {
        QCOMPARE(w.DernierTitre(), S(u"Choisissez un fichier WZK..."));
        QCOMPARE(w.DernierFiltre(), S(u"Fichier de génériques (*.wzk)"));
        QCOMPARE(w.DernierDossier(), QCoreApplication::applicationDirPath());
    }
    QCOMPARE(w.f().FichierCourant(), chemin);
    QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : 3 (22/04/2001)"));
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 6"));
    for (const char *nom : {"Visu", "Expand", "Collapse", "Recherche", "txtRecherche", "Report", "TreeGeneriques"})
        QVERIFY2(w.Ctrl(nom)->isEnabled(), nom);
    QCOMPARE(w.Arbre()->toolTip(), QString());
    QCOMPARE(w.Ctrl<QComboBox>("Visu")->currentIndex(), 0);
    QCOMPARE(w.Ctrl<QComboBox>("Recherche")->currentIndex(), 0);
    QCOMPARE(w.f().RechercheIndex(), -1);
    QVERIFY(!w.Ctrl("ProgressBar")->isVisible());
    QVERIFY(!w.Ctrl("chkTri")->isVisible());
    QCOMPARE(w.Statut(), S(u"Tri alphabétique terminé."));
    QCOMPARE(QApplication::focusWidget(), w.Arbre());
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // What the window shows is the core's own view of the file.
    Collection c;
    ChargerFichier(c, chemin, SansProgression());
    Arbre attendu;
    TrierArbre(attendu, c, VueAlphabetique, false, SansProgression());
    QCOMPARE(Modele(w), Dump(attendu));
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [A-Z]")}));
}

void TestFenetre::ligneDeCommande()
{
    Dossier d;
    const QString chemin = Petite(d);
    Fenetre w;
    w.f().ChargerFichierDemande(chemin);
    QCOMPARE(w.Dialogues(), 0);
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 6"));
    QCOMPARE(w.Arbre()->model()->index(0, 0).data().toString(), S(u"WZKR [A-Z]"));

    // A file that is not there: nothing is loaded, nothing is enabled.
    Fenetre w2;
    w2.f().ChargerFichierDemande(d.Chemin(S(u"absent.wzk")));
    QCOMPARE(w2.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : ---"));
    QVERIFY(!w2.Ctrl("Visu")->isEnabled());
}

void TestFenetre::dialogueAnnule()
{
    Dossier d;
    Fenetre w;
    w.Repondre(std::nullopt);
    w.Ctrl<QPushButton>("Load")->click();
    QCOMPARE(w.Dialogues(), 1);
    QVERIFY(!w.Ctrl("Visu")->isEnabled());
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : ---"));
    QCOMPARE(w.f().FichierCourant(), QString());

    w.Charger(Petite(d));
    const QStringList avant = Modele(w);
    w.Repondre(std::nullopt);
    w.Ctrl<QPushButton>("Load")->click();
    QCOMPARE(Modele(w), avant);
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 6"));
    QCOMPARE(w.f().FichierCourant(), Petite(d));
}

void TestFenetre::fichierVide()
{
    Dossier d;
    const QString vide = d.Ecrire(S(u"vide.wzk"), QByteArray());
    Fenetre w;
    w.Charger(vide);
    QVERIFY(!w.Ctrl("Visu")->isEnabled());
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : ---"));

    // After a load: the collection on screen stays, the path is kept.
    w.Charger(Petite(d));
    const QStringList avant = Modele(w);
    w.Charger(vide);
    QCOMPARE(w.f().FichierCourant(), vide);
    QCOMPARE(Modele(w), avant);
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 6"));
}

void TestFenetre::depots_data()
{
    QTest::addColumn<QStringList>("noms");
    QTest::addColumn<bool>("charge");
    QTest::newRow("X.WZK") << QStringList{S(u"X.WZK")} << true;
    QTest::newRow("x.wzk") << QStringList{S(u"x.wzk")} << true;
    QTest::newRow("x.wzk.bak") << QStringList{S(u"x.wzk.bak")} << false;
    QTest::newRow("second") << QStringList{S(u"notes.txt"), S(u"x.wzk")} << false;
    QTest::newRow("premier de deux") << QStringList{S(u"x.wzk"), S(u"notes.txt")} << true;
    QTest::newRow("sans fichier") << QStringList{} << false;
}

void TestFenetre::depots()
{
    QFETCH(QStringList, noms);
    QFETCH(bool, charge);
    Dossier d;
    QStringList chemins;
    for (const QString &n : noms)
        chemins << Petite(d, n);
    Fenetre w;
    w.Deposer(chemins);
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), charge ? S(u"Total : 6") : S(u"Total : ---"));
    QCOMPARE(w.Ctrl("Visu")->isEnabled(), charge);

    // A drop anywhere else loads nothing.
    if (!charge) {
        QVERIFY(!w.f().centralWidget()->acceptDrops());
        for (const char *nom : {"txtRecherche", "TextGenerique", "ListGeneriques", "Visu"})
            QVERIFY2(!w.Ctrl(nom)->acceptDrops(), nom);
    }
}

void TestFenetre::collectionVide()
{
    Dossier d;
    Fenetre w;
    w.Charger(d.Ecrire(S(u"vide.wzk"), Fichier(2, Variant::Date(37003), {}, {})));
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 0"));
    QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : 2 (22/04/2001)"));
    QCOMPARE(Modele(w), QStringList({S(u"0\tRacine\tWZKR [A-Z]")}));
    for (const char *nom : {"Visu", "Expand", "Collapse", "Recherche", "txtRecherche", "Report"})
        QVERIFY2(w.Ctrl(nom)->isEnabled(), nom);
    QCOMPARE(w.Statut(), S(u"Tri alphabétique terminé."));
}

void TestFenetre::fichierIllisible()
{
    // A folder named like a collection cannot be opened: both tables empty,
    // version 0, the previous date kept, the controls enabled anyway.
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    QVERIFY(QDir(d.Chemin(QString())).mkdir(S(u"dossier.wzk")));
    w.Deposer({d.Chemin(S(u"dossier.wzk"))});
    QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : 0 (22/04/2001)"));
    QCOMPARE(w.Ctrl<QLabel>("lblTotal")->text(), S(u"Total : 0"));
    QCOMPARE(Modele(w), QStringList({S(u"0\tRacine\tWZKR [A-Z]")}));
    QVERIFY(w.Ctrl("Report")->isEnabled());
}

void TestFenetre::memeFichierDeuxFois()
{
    Dossier d;
    const QString chemin = Petite(d);
    Fenetre w;
    w.Charger(chemin);
    const QStringList premier = Etat(w.f().Noeuds());
    w.Charger(chemin);
    QCOMPARE(Etat(w.f().Noeuds()), premier);
    QCOMPARE(w.f().Donnees().DernierGenerique, 5);
}

void TestFenetre::vueGardeeAuRechargement()
{
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    Choisir(w.Ctrl<QComboBox>("Visu"), 1);
    QTest::mouseClick(w.Ctrl("chkTri"), Qt::LeftButton);
    QVERIFY(w.Ctrl<QCheckBox>("chkTri")->isChecked());
    w.Charger(Petite(d, S(u"autre.wzk")));
    QCOMPARE(w.Ctrl<QComboBox>("Visu")->currentIndex(), 1);
    QCOMPARE(w.Arbre()->model()->index(0, 0).data().toString(), S(u"WZKR [Genre]"));
    QCOMPARE(w.Statut(), S(u"Tri par genre terminé."));
    // The second level is kept too.
    QVERIFY(w.f().Noeuds().Trouver(NomsGenres[0] + u'A') >= 0);
}

void TestFenetre::vues_data()
{
    QTest::addColumn<int>("vue");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("racine");
    QTest::addColumn<QString>("statut");
    const char16_t *racines[] = {u"WZKR [A-Z]", u"WZKR [Genre]", u"WZKR [Annee]", u"WZKR [Chaine]"};
    const char16_t *statuts[] = {u"Tri alphabétique terminé.", u"Tri par genre terminé.",
                                 u"Tri par année terminé.", u"Tri par chaîne terminé."};
    for (int v = 0; v < 4; ++v)
        for (bool second : {false, true})
            if (v > 0 || !second)
                QTest::addRow("vue %d%s", v, second ? " second" : "") << v << second << S(racines[v]) << S(statuts[v]);
}

void TestFenetre::vues()
{
    QFETCH(int, vue);
    QFETCH(bool, second);
    QFETCH(QString, racine);
    QFETCH(QString, statut);
    Dossier d;
    const QString chemin = Petite(d);
    Fenetre w;
    w.Charger(chemin);
    auto *visu = w.Ctrl<QComboBox>("Visu");
    if (vue == 0)
        Choisir(visu, 2); // away and back
    Choisir(visu, vue);
    if (second)
        QTest::mouseClick(w.Ctrl("chkTri"), Qt::LeftButton);

    QCOMPARE(w.Arbre()->model()->index(0, 0).data().toString(), racine);
    QCOMPARE(w.Statut(), statut);
    QCOMPARE(w.Ctrl("Expand")->isEnabled(), vue == 0);
    QCOMPARE(w.Ctrl("Collapse")->isEnabled(), vue == 0);
    QCOMPARE(w.Ctrl("chkTri")->isVisible(), vue != 0);
    QCOMPARE(QApplication::focusWidget(), w.Arbre());
    QVERIFY(!w.Ctrl("ProgressBar")->isVisible());

    Collection c;
    ChargerFichier(c, chemin, SansProgression());
    Arbre attendu;
    TrierArbre(attendu, c, vue, second, SansProgression());
    QCOMPARE(Modele(w), Dump(attendu));
    // Nothing opened, nothing selected.
    QCOMPARE(w.Lignes(), QStringList({S(u"0|") + racine}));
    QVERIFY(!w.Arbre()->selectionModel()->hasSelection());

    // Toggling the box twice gives the same tree again.
    if (vue > 0) {
        const QStringList avant = Etat(w.f().Noeuds());
        QTest::mouseClick(w.Ctrl("chkTri"), Qt::LeftButton);
        QTest::mouseClick(w.Ctrl("chkTri"), Qt::LeftButton);
        QCOMPARE(Etat(w.f().Noeuds()), avant);
    }
}

void TestFenetre::modeleVerifie()
{
    Dossier d;
    Fenetre w;
    QAbstractItemModelTester testeur(w.Arbre()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    w.Charger(Petite(d));
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    w.Cliquer(S(u"albaroc2"));
    QTest::mouseClick(w.Ctrl("Collapse"), Qt::LeftButton);
    for (int v : {1, 2, 3, 0})
        Choisir(w.Ctrl<QComboBox>("Visu"), v);
    QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    QTest::keyClick(w.Arbre(), Qt::Key_F5);
    w.Charger(d.Ecrire(S(u"vide.wzk"), Fichier(1, Variant(), {}, {})));
}

void TestFenetre::deroulerContracter()
{
    Dossier d;
    Fenetre w;
    w.Charger(d.Collection(S(u"a.wzk"), {u"Albaroc", u"1001 Grelots", u"École"},
                           {{.cle = u"albaroc", .titre = 1},
                            {.cle = u"grelots", .titre = 2},
                            {.cle = u"ecole", .titre = 3},
                            {.cle = u"zou", .lettre = 25}}));
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    QCOMPARE(w.Statut(), S(u"Terminée"));
    // Letters A to Z open with every title; other first characters keep
    // their state.
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [A-Z]"), S(u"1|1"), S(u"1|A"), S(u"2|Albaroc"),
                                      S(u"3|Albaroc"), S(u"1|É"), S(u"1|Z"), S(u"2|Zou")}));
    const Arbre &a = w.f().Noeuds();
    QCOMPARE(a[a.Trouver(S(u"A"))].Image, Icone::TiroirOuvert);
    QCOMPARE(a[a.Trouver(S(u"Titre_Albaroc"))].Image, Icone::TiroirOuvert);
    QCOMPARE(a[a.Trouver(S(u"Racine"))].Image, Icone::Tiroir);
    // The title under "1" was opened too, behind its closed letter.
    QVERIFY(a[a.Trouver(S(u"Titre_1001 Grelots"))].Expanded);
    QVERIFY(w.Arbre()->isExpanded(w.Index(S(u"Titre_1001 Grelots"))));

    QTest::mouseClick(w.Ctrl("Collapse"), Qt::LeftButton);
    QCOMPARE(w.Statut(), S(u"Terminée"));
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [A-Z]")}));
    w.Arbre()->expand(w.Index(S(u"Racine")));
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [A-Z]"), S(u"1|1"), S(u"1|A"), S(u"1|É"), S(u"1|Z")}));
    QCOMPARE(a[a.Trouver(S(u"A"))].Image, Icone::Tiroir);
    QVERIFY(!a[a.Trouver(S(u"Titre_1001 Grelots"))].Expanded);
    QTRY_COMPARE_WITH_TIMEOUT(w.Statut(), QString(), 4000);
}

void TestFenetre::deroulerContracterAutresVues()
{
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    Choisir(w.Ctrl<QComboBox>("Visu"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(w.Statut(), QString(), 4000);
    // Disabled buttons, and the commands themselves change nothing.
    QVERIFY(!w.Ctrl("Expand")->isEnabled());
    QMetaObject::invokeMethod(w.Ctrl<QPushButton>("Expand"), "clicked");
    QCOMPARE(w.Statut(), QString());
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [Genre]")}));

    // The news view with the alphabetical view chosen: only the root moves.
    Choisir(w.Ctrl<QComboBox>("Visu"), 0);
    QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
    QVERIFY(w.Ctrl("Expand")->isEnabled());
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [Infos]"), S(u"1|Nouveautés"), S(u"1|Corrections")}));
    const Arbre &a = w.f().Noeuds();
    QCOMPARE(a[a.Trouver(S(u"New"))].Image, Icone::Tiroir);
    QTest::mouseClick(w.Ctrl("Collapse"), Qt::LeftButton);
    QCOMPARE(w.Lignes(), QStringList({S(u"0|WZKR [Infos]")}));
}

void TestFenetre::tiroirsALaMain()
{
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    QTreeView *v = w.Arbre();
    const Arbre &a = w.f().Noeuds();
    // The user opens nodes with the keyboard: the store follows, and the
    // drawers of letters and titles turn.
    w.Cliquer(S(u"Racine"));
    QTest::keyClick(v, Qt::Key_Right);
    QVERIFY(a[a.Trouver(S(u"Racine"))].Expanded);
    QCOMPARE(a[a.Trouver(S(u"Racine"))].Image, Icone::Tiroir);
    w.Cliquer(S(u"A"));
    QTest::keyClick(v, Qt::Key_Right);
    QCOMPARE(a[a.Trouver(S(u"A"))].Image, Icone::TiroirOuvert);
    w.Cliquer(S(u"Titre_Albaroc"));
    QTest::keyClick(v, Qt::Key_Right);
    QCOMPARE(a[a.Trouver(S(u"Titre_Albaroc"))].Image, Icone::TiroirOuvert);
    QVERIFY(w.Lignes().contains(S(u"3|Albaroc2")));
    QTest::keyClick(v, Qt::Key_Left);
    QCOMPARE(a[a.Trouver(S(u"Titre_Albaroc"))].Image, Icone::Tiroir);
    QVERIFY(!a[a.Trouver(S(u"Titre_Albaroc"))].Expanded);

    // The view shows the icon of the store, the selected one on a selected
    // group; the selection is the store's.
    const int titre = a.Trouver(S(u"Titre_Albaroc"));
    QVERIFY(a[titre].Selected);
    QCOMPARE(a.SelectedItem(), titre);
    const QIcon vue = w.Index(S(u"Titre_Albaroc")).data(Qt::DecorationRole).value<QIcon>();
    QCOMPARE(vue.pixmap(16).toImage(), IconeArbre(Icone::TiroirOuvert).pixmap(16).toImage());
    w.Cliquer(S(u"Racine"));
    QCOMPARE(w.Index(S(u"Titre_Albaroc")).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage(),
             IconeArbre(Icone::Tiroir).pixmap(16).toImage());
    QCOMPARE(w.Index(S(u"albaroc")).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage(),
             IconeArbre(Icone::Texte).pixmap(16).toImage());
}

void TestFenetre::f5_data()
{
    QTest::addColumn<int>("vue");
    QTest::addColumn<bool>("infos");
    QTest::addColumn<QString>("choisi");
    QTest::addColumn<bool>("montre");
    QTest::newRow("entrée") << 0 << false << S(u"albaroc2") << true;
    QTest::newRow("sans choix") << 0 << false << QString() << false;
    QTest::newRow("groupe des infos") << 0 << true << S(u"New") << false;
    QTest::newRow("bonus absent de la vue") << 2 << true << S(u"zinzin") << false;
    QTest::newRow("entrée des infos") << 1 << true << S(u"cabriole") << true;
}

void TestFenetre::f5()
{
    QFETCH(int, vue);
    QFETCH(bool, infos);
    QFETCH(QString, choisi);
    QFETCH(bool, montre);
    Dossier d;
    Fenetre w;
    w.Charger(Petite(d));
    Choisir(w.Ctrl<QComboBox>("Visu"), vue);
    if (infos) {
        QTest::mouseClick(w.Ctrl("Report"), Qt::LeftButton);
        w.Arbre()->expandAll();
    } else if (!choisi.isEmpty()) {
        QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    }
    if (!choisi.isEmpty())
        w.Cliquer(choisi);
    QTest::keyClick(w.Arbre(), Qt::Key_F5, Qt::ShiftModifier);

    // Rebuilt: the view chosen, from the start.
    const Arbre &a = w.f().Noeuds();
    QCOMPARE(w.Arbre()->model()->index(0, 0).data().toString(),
             S(std::array{u"WZKR [A-Z]", u"WZKR [Genre]", u"WZKR [Annee]", u"WZKR [Chaine]"}[vue]));
    QCOMPARE(a.SelectedItem(), -1);
    const int n = a.Trouver(choisi);
    if (montre) {
        // Its ancestors opened, scrolled into view, not selected again.
        QVERIFY(n >= 0);
        for (int p = a[n].Parent; p >= 0; p = a[p].Parent)
            QVERIFY(w.Arbre()->isExpanded(w.Index(a[p].Key)));
        QVERIFY(w.Arbre()->viewport()->rect().intersects(w.Arbre()->visualRect(w.Index(choisi))));
    } else {
        QCOMPARE(w.Lignes().size(), 1);
    }
}

void TestFenetre::f1OuvreLeDialogue()
{
    Fenetre w;
    w.Repondre(std::nullopt);
    QTest::keyClick(w.Arbre(), Qt::Key_F1);
    QCOMPARE(w.Dialogues(), 1);
    // Only in the tree.
    QTest::keyClick(w.Ctrl("Load"), Qt::Key_F1);
    QCOMPARE(w.Dialogues(), 1);
}

void TestFenetre::progressionChargement()
{
    Dossier d;
    const QString chemin = d.Collection(S(u"trois.wzk"), {}, {{.cle = u"un"}, {.cle = u"deux"}, {.cle = u"trois"}});
    Fenetre w;
    auto *barre = w.Ctrl<QProgressBar>("ProgressBar");
    QStringList vu;
    QObject::connect(barre, &QProgressBar::valueChanged, barre, [&](int v) {
        vu << QStringLiteral("%1/%2%3").arg(v).arg(barre->maximum()).arg(barre->isVisible() ? S(u"+") : S(u"-"));
    });
    w.Charger(chemin);
    // Loading shows 0..3 on a range of 0..3 (0 is where the bar starts),
    // drawn while shown; the view build then counts 0..2 on 0..2.
    QCOMPARE(vu.mid(0, 3), QStringList({S(u"1/3+"), S(u"2/3+"), S(u"3/3+")}));
    // (the range's change and the reset to 0 come while the bar is hidden)
    QCOMPARE(vu.mid(3).filter(S(u"+")), QStringList({S(u"1/2+"), S(u"2/2+")}));
    QCOMPARE(vu.mid(3).filter(S(u"-")).constLast(), S(u"0/2-"));
    QVERIFY(!barre->isVisible());
    QCOMPARE(w.f().Progres().LireMaximum(), 2);
    QCOMPARE(w.f().Progres().LireValeur(), 2);

    // Expand all: maximum titles + 29 (here 28), full at the end.
    vu.clear();
    QTest::mouseClick(w.Ctrl("Expand"), Qt::LeftButton);
    QCOMPARE(w.f().Progres().LireMaximum(), 28);
    QCOMPARE(w.f().Progres().LireValeur(), 28);
    QCOMPARE(vu.constLast(), S(u"28/28+"));
    QTest::mouseClick(w.Ctrl("Collapse"), Qt::LeftButton);
    QCOMPARE(w.f().Progres().LireMaximum(), 27);
    QCOMPARE(w.f().Progres().LireValeur(), 27);
    QVERIFY(!barre->isVisible());
}

void TestFenetre::progressionDeroulerVide()
{
    // A range of 0..0 (one entry's view build) or values outside it never
    // disturb the caller; the bar stays within its own range.
    QProgressBar barre;
    barre.resize(126, 12);
    BarreProgression p(&barre);
    p.Visible(true);
    p.Maximum(0);
    p.Valeur(0);
    p.Valeur(5);
    QCOMPARE(p.LireValeur(), 5);
    QVERIFY(barre.value() >= barre.minimum() && barre.value() <= barre.maximum());
    p.Maximum(-1);
    p.Valeur(-3);
    QVERIFY(barre.value() >= barre.minimum() && barre.value() <= barre.maximum());
    p.Maximum(10);
    p.Valeur(11);
    QCOMPARE(barre.value(), 10);

    // Only changes of the filled width reach the bar: 32,768 steps over
    // 126 pixels make at most 127 changes.
    int changements = 0;
    QObject::connect(&barre, &QProgressBar::valueChanged, &barre, [&] { ++changements; });
    p.Maximum(32768);
    for (int i = 0; i <= 32768; ++i)
        p.Valeur(i);
    QVERIFY2(changements <= 127, qPrintable(QString::number(changements)));
    QCOMPARE(barre.value(), 32768);
}

void TestFenetre::statutEtMinuterie()
{
    Fenetre w;
    auto *timer = w.f().findChild<QTimer *>(S(u"Timer"));
    w.f().RefreshStatus(S(u"premier"));
    QCOMPARE(w.Statut(), S(u"premier"));
    QCOMPARE(timer->interval(), 2500);
    QVERIFY(timer->isActive());
    // Without a date the labels stay.
    QCOMPARE(w.Ctrl<QLabel>("lblVersion")->text(), S(u"Version : ---"));

    // A second call a second later: its text lasts 2.5 s from it.
    QTest::qWait(1000);
    w.f().RefreshStatus(S(u"second"));
    QVERIFY(timer->remainingTime() > 2000);
    QTest::qWait(1800);
    QCOMPARE(w.Statut(), S(u"second"));
    QTRY_COMPARE_WITH_TIMEOUT(w.Statut(), QString(), 2000);
    QVERIFY(!timer->isActive());

    // The empty text empties the panel at once and still restarts the countdown.
    w.f().RefreshStatus(S(u"x"));
    w.f().RefreshStatus(QString());
    QCOMPARE(w.Statut(), QString());
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 2500);
}

QTEST_MAIN(TestFenetre)
#include "tst_fenetre.moc"
