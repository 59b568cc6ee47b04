#include "window/fenetre.h"

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>

#include "model/etiquettes.h"
#include "model/reglages.h"
#include "window/accessibilite.h"
#include "window/barreetat.h"
#include "window/controles.h"
#include "window/images.h"
#include "window/ouverture.h"
#include "window/panneauarbre.h"
#include "window/panneaufiche.h"
#include "window/panneaurecherche.h"
#include "window/plantravail.h"
#include "window/tailleimposee.h"

namespace tirlou {

namespace {

// Places and sizes are given in twips, 15 to a pixel at 96 dpi.
QRect Twips(int x, int y, int largeur, int hauteur)
{
    return QRect(x / 15, y / 15, largeur / 15, hauteur / 15);
}

QFont Police(const QString &famille, qreal points, bool gras = false, bool italique = false)
{
    QFont f(famille);
    f.setPointSizeF(points);
    f.setBold(gras);
    f.setItalic(italique);
    return f;
}

// Background and text colours of a control, in every state.
void Couleurs(QWidget *w, const QColor &fond, const QColor &texte, bool remplir = true)
{
    QPalette p = w->palette();
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
        p.setColor(role, fond);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        p.setColor(QPalette::Active, role, texte);
        p.setColor(QPalette::Inactive, role, texte);
    }
    w->setPalette(p);
    w->setAutoFillBackground(remplir);
}

QString TexteVersionProgramme()
{
    const VersionProgramme v = Version();
    return QStringLiteral("%1.%2 (Build %3)").arg(v.Majeure).arg(v.Mineure).arg(v.Revision);
}

} // namespace

FrmMain::FrmMain(QWidget *parent)
        : QMainWindow(parent), progressBar_(new QProgressBar), progression_(progressBar_)
{
    InstallerAccessibilite();
    Construire();
    Brancher();
    Form_Load();
}

FrmMain::~FrmMain() = default;

void FrmMain::Construire()
{
    setObjectName(QStringLiteral("frmMain"));
    // Fixed size, a minimise button, no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(IconeProgramme());

    // Menu bar.
    QMenu *menuFichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    menuFichier->setObjectName(QStringLiteral("menuFichier"));
    QAction *charger = menuFichier->addAction(QStringLiteral("&Ouvrir"));
    charger->setObjectName(QStringLiteral("menuFichierCharger"));
    charger->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    charger->setShortcutContext(Qt::WindowShortcut);
    menuFichier->addSeparator()->setObjectName(QStringLiteral("menuSep1"));
    QAction *quitter = menuFichier->addAction(QStringLiteral("&Quitter"));
    quitter->setObjectName(QStringLiteral("menuFichierQuitter"));
    QAction *aide = menuBar()->addAction(QStringLiteral("&Aide"));
    aide->setObjectName(QStringLiteral("menuAide"));
    connect(charger, &QAction::triggered, this, &FrmMain::menuFichierCharger_Click);
    connect(quitter, &QAction::triggered, this, &FrmMain::menuFichierQuitter_Click);
    connect(aide, &QAction::triggered, this, &FrmMain::menuAide_Click);

    // The client area below the menu bar, laid out by hand: every control
    // at its place. Creation order is stacking order, back to front:
    // pictures, then labels, then the controls that take the focus.
    fond_ = new QWidget(this);
    fond_->setObjectName(QStringLiteral("fond"));
    // At least its layout's size; more when a desktop imposes a larger
    // window, the controls staying where they are.
    fond_->setMinimumSize(543, 498);
    // Only the background: the controls keep their own colours.
    QPalette fond = fond_->palette();
    fond.setColor(QPalette::Window, QColor(0x32, 0x96, 0xFF));
    fond_->setPalette(fond);
    fond_->setAutoFillBackground(true);
    setCentralWidget(fond_);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    new TailleImposee(*this);

    const auto placer = [](QWidget *w, const char *nom, QRect ou) {
        w->setObjectName(QString::fromLatin1(nom));
        w->setGeometry(ou);
    };

    horizontal_ = new Image(QStringLiteral("horizontal"), fond_);
    placer(horizontal_, "Horizontal", Twips(60, 60, 8010, 1320));
    vertical_ = new Image(QStringLiteral("vertical"), fond_);
    placer(vertical_, "Vertical", Twips(60, 1380, 1890, 4230));

    tirlou_ = new ImageCliquable(QStringLiteral("mascotte"), fond_);
    placer(tirlou_, "Tirlou", Twips(180, 315, 1365, 1245));
    tirlou_->setToolTip(QStringLiteral("Envoyez-moi un petit coucou !"));
    tirlou_->setAccessibleName(QStringLiteral(u"Écrire à l'auteur"));
    bandeauVORP_ = new ImageCliquable(QStringLiteral("vorp1"), fond_);
    placer(bandeauVORP_, "BandeauVORP", Twips(1710, 300, 6000, 480));
    bandeauVORP_->setToolTip(QStringLiteral("Cliquez sur le titre pour acceder au site WEB"));
    bandeauVORP_->setAccessibleName(QStringLiteral("Site web de la collection"));

    const QFont etiquette = Police(QStringLiteral("Arial"), 9.75, true);
    const auto bandeau = [&](QLabel *&l, const char *nom, QRect ou, const QString &texte) {
        l = new QLabel(texte, fond_);
        placer(l, nom, ou);
        l->setFont(etiquette);
        Couleurs(l, Qt::transparent, Qt::white, false);
    };
    bandeau(lblVersion_, "lblVersion", Twips(1860, 900, 2415, 255),
            QStringLiteral("Version : ---"));
    bandeau(lblTotal_, "lblTotal", Twips(4440, 900, 1215, 255), QStringLiteral("Total : ---"));
    bandeau(lblCopyright_, "lblCopyright", Twips(5640, 900, 1995, 255),
            QStringLiteral(u"© FrOuZ 1995-"));
    lblCopyright_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const QFont petitGras = Police(QStringLiteral("MS Sans Serif"), 8.25, true);
    // The two labels leave a pixel between them: filled with their blue, so
    // that they read as one band.
    const QRect placeCompte = Twips(180, 4920, 975, 255);
    auto *joint = new QWidget(fond_);
    joint->setGeometry(placeCompte.right() + 1, placeCompte.top(), 1, placeCompte.height());
    Couleurs(joint, QColor(0x00, 0x00, 0xFF), Qt::white);
    lblCount_ = new QLabel(QStringLiteral(u"Résultat :"), fond_);
    placer(lblCount_, "lblCount", placeCompte);
    lblCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSomme_ = new QLabel(QStringLiteral("---"), fond_);
    // A count too long for its place widens it (the search panel's MontrerSomme).
    placer(lblSomme_, "lblSomme", Twips(1170, 4920, 375, 255));
    for (QLabel *l : {lblCount_, lblSomme_}) {
        l->setFont(petitGras);
        Couleurs(l, QColor(0x00, 0x00, 0xFF), Qt::white);
    }
    // A space between "Résultat :" and the count, taken from the label's
    // side: the count keeps all its room.
    lblCount_->setIndent(QFontMetrics(petitGras).horizontalAdvance(u' '));
    // Read as one thing by a screen reader: the count is labelled by
    // "Résultat :" (the buddy gives both labels the relation; with no
    // mnemonic in the text it makes no shortcut).
    lblCount_->setBuddy(lblSomme_);
    fun_ = new QLabel(QStringLiteral("Tirlou PR2"), fond_);
    placer(fun_, "Fun", Twips(60, 6120, 1695, 375));
    fun_->setAlignment(Qt::AlignCenter);
    fun_->setFont(Police(QStringLiteral("Comic Sans MS"), 14.25, true, true));
    Couleurs(fun_, QColor(0x32, 0x96, 0xFF), QColor(0xFF, 0xFF, 0x00));

    // The work area: the tree, the result list and the sheet share one
    // rectangle; the sheet is in front of the list, the list of the tree.
    const QRect travail = Twips(1920, 1380, 6135, 5730);
    treeGeneriques_ = new QTreeView(fond_);
    placer(treeGeneriques_, "TreeGeneriques", travail);
    treeGeneriques_->setFont(Police(QStringLiteral("Arial"), 9, true));
    treeGeneriques_->setHeaderHidden(true);
    treeGeneriques_->setUniformRowHeights(true);
    treeGeneriques_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeGeneriques_->setSelectionMode(QAbstractItemView::SingleSelection);
    treeGeneriques_->setIconSize(QSize(16, 16));
    treeGeneriques_->setToolTip(QStringLiteral("Drag'n'droppez-moi un fichier WZK !"));
    treeGeneriques_->setAccessibleName(QStringLiteral(u"Génériques"));
    treeGeneriques_->viewport()->setAcceptDrops(true);

    // A view over the hits' names: a listing of every entry costs the rows
    // painted, not one item per hit.
    listGeneriques_ = new QListView(fond_);
    placer(listGeneriques_, "ListGeneriques", travail);
    listGeneriques_->setFont(Police(QStringLiteral("Tahoma"), 9, true));
    listGeneriques_->setAccessibleName(QStringLiteral(u"Résultats de la recherche"));
    listGeneriques_->setUniformItemSizes(true);
    listGeneriques_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listGeneriques_->setSelectionMode(QAbstractItemView::SingleSelection);
    listGeneriques_->hide();

    textGenerique_ = new TexteFiche(fond_);
    placer(textGenerique_, "TextGenerique", travail);
    textGenerique_->setFont(Police(QStringLiteral("Times New Roman"), 9.75));
    textGenerique_->setAccessibleName(QStringLiteral(u"Fiche du générique"));
    // Locked: the text cannot change, but the caret moves, selects and copies.
    textGenerique_->setReadOnly(true);
    textGenerique_->setTextInteractionFlags(Qt::TextSelectableByMouse
                                            | Qt::TextSelectableByKeyboard);
    textGenerique_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textGenerique_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textGenerique_->setAcceptDrops(false);
    textGenerique_->hide();
    plan_ = std::make_unique<PlanTravail>(*treeGeneriques_, *listGeneriques_, *textGenerique_);

    // The left column.
    const QFont arial = Police(QStringLiteral("Arial"), 8.25);
    visu_ = new QComboBox(fond_);
    placer(visu_, "Visu", Twips(180, 1680, 1335, 330));
    visu_->setToolTip(QStringLiteral("Type de tri"));
    visu_->setAccessibleName(QStringLiteral("Type de tri"));
    const auto bouton = [&](QPushButton *&b, const char *nom, int y, const QString &texte) {
        b = new QPushButton(texte, fond_);
        placer(b, nom, Twips(180, y, 1350, 315));
        b->setFont(arial);
        b->setAutoDefault(false);
    };
    bouton(load_, "Load", 2040, QStringLiteral("&Charger..."));
    bouton(expand_, "Expand", 2340, QStringLiteral(u"&Dérouler"));
    bouton(collapse_, "Collapse", 2640, QStringLiteral("&Contracter"));
    bouton(report_, "Report", 2940, QStringLiteral("&Informations"));
    auto *tri = new CaseACocher(QStringLiteral(u"Second tri alphabétique"), fond_);
    tri->setWordWrap(true);
    // The old toolkit's own default face, a little smaller: two lines of it
    // fit the 25 pixels of the box, descenders too (at 8.25 pt they need 26;
    // this desktop's larger default font needs 28 and more width).
    tri->setFont(Police(QStringLiteral("MS Sans Serif"), 7.5));
    chkTri_ = tri;
    placer(chkTri_, "chkTri", Twips(240, 3480, 1275, 375));
    Couleurs(chkTri_, QColor(0x00, 0x00, 0xFF), Qt::white);
    {
        // The square is white with a black mark, seen on the blue back.
        QPalette p = chkTri_->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        chkTri_->setPalette(p);
    }
    chkTri_->hide();
    recherche_ = new QComboBox(fond_);
    placer(recherche_, "Recherche", Twips(180, 4140, 1350, 330));
    recherche_->setToolTip(QStringLiteral("Choisissez un type de tri"));
    recherche_->setAccessibleName(QStringLiteral("Champ de recherche"));
    auto *styleChoix = new StyleChoix(this);
    for (QComboBox *c : {visu_, recherche_}) {
        c->setStyle(styleChoix);
        c->setFont(arial);
        c->setEditable(false);
        Couleurs(c, Qt::black, Qt::white);
        c->setEnabled(false);
    }
    txtRecherche_ = new QLineEdit(fond_);
    placer(txtRecherche_, "txtRecherche", Twips(180, 4500, 1350, 315));
    txtRecherche_->setToolTip(QStringLiteral("Entrez l'expression a rechercher ici"));
    txtRecherche_->setAccessibleName(QStringLiteral(u"Texte à rechercher"));
    txtRecherche_->setAcceptDrops(false);
    Couleurs(txtRecherche_, QColor(0xE0, 0xE0, 0xE0), Qt::black, false);
    txtRecherche_->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(expand_), static_cast<QWidget *>(collapse_),
                       static_cast<QWidget *>(report_)})
        w->setEnabled(false);

    // The bottom edge: the status bar, the progress bar over its left end.
    barreEtat_ = new BarreEtat(fond_);
    barreEtat_->Barre()->setGeometry(Twips(0, 7230, 8145, 240));
    progressBar_->setParent(fond_);
    placer(progressBar_, "ProgressBar", QRect(30 / 15, 7275 / 15, 126, 12));
    progressBar_->setAccessibleName(QStringLiteral("Progression"));
    progressBar_->setTextVisible(false);
    progressBar_->hide();

    // The focus moves in this order; pictures and labels never take it.
    QWidget *ordre[] = {treeGeneriques_, visu_,           load_,         expand_,
                        collapse_,       report_,         chkTri_,       recherche_,
                        txtRecherche_,   listGeneriques_, textGenerique_};
    for (QWidget *w : ordre)
        w->setFocusPolicy(Qt::StrongFocus);
    for (size_t i = 0; i + 1 < std::size(ordre); ++i)
        setTabOrder(ordre[i], ordre[i + 1]);
    treeGeneriques_->setFocus();

    // Names and texts from outside (a file's name in the status line, a
    // collection's date) are shown as they are: a label never takes them
    // for markup, which could name a picture to open.
    for (QLabel *l : fond_->findChildren<QLabel *>())
        l->setTextFormat(Qt::PlainText);
}

// The panels over their controls, and what goes from one to another.
void FrmMain::Brancher()
{
    const MessageStatut statut(
        [this](const QString &texte, const QString &enPlus) {
            RefreshStatus(texte, nullptr, enPlus);
        },
        [this](const QString &parole) { barreEtat_->Annoncer(parole); });
    panneauArbre_ = new PanneauArbre({.treeGeneriques = *treeGeneriques_,
                                      .visu = *visu_,
                                      .chkTri = *chkTri_,
                                      .expand = *expand_,
                                      .collapse = *collapse_,
                                      .report = *report_},
                                     arbre_, collection_, *plan_, progression_, statut, this);
    panneauFiche_ = new PanneauFiche(collection_, *textGenerique_, *plan_, statut, this);
    panneauRecherche_ = new PanneauRecherche({.txtRecherche = *txtRecherche_,
                                              .recherche = *recherche_,
                                              .listGeneriques = *listGeneriques_,
                                              .lblSomme = *lblSomme_},
                                             collection_, arbre_, noms_, *plan_, progression_,
                                             statut, this);
    connect(panneauArbre_, &PanneauArbre::chargementDemande, this,
            &FrmMain::menuFichierCharger_Click);
    connect(panneauArbre_, &PanneauArbre::ficheDemandee, panneauFiche_, &PanneauFiche::Montrer);
    connect(panneauRecherche_, &PanneauRecherche::ficheDemandee, panneauFiche_,
            &PanneauFiche::MontrerMarquee);

    connect(load_, &QPushButton::clicked, this, &FrmMain::menuFichierCharger_Click);
    connect(tirlou_, &QAbstractButton::clicked, this, &FrmMain::Tirlou_Click);
    connect(bandeauVORP_, &QAbstractButton::clicked, this, &FrmMain::BandeauVORP_Click);
    // Drops on the tree, and the moves that turn the banner.
    treeGeneriques_->viewport()->installEventFilter(this);
    for (QWidget *w : {fond_, static_cast<QWidget *>(horizontal_),
                       static_cast<QWidget *>(lblCopyright_), static_cast<QWidget *>(lblTotal_),
                       static_cast<QWidget *>(lblVersion_), static_cast<QWidget *>(bandeauVORP_)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

void FrmMain::Form_Load()
{
    setWindowTitle(QStringLiteral("Version ") + TexteVersionProgramme());
    // Recherche_Index starts at -1 in the search panel.
    collection_.VersionBase = 1;
    visu_->addItems({QStringLiteral(u"Alphabétique"), QStringLiteral("Genre"),
                     QStringLiteral(u"Année"), QStringLiteral(u"Chaîne")});
    visu_->setCurrentIndex(-1);
    recherche_->addItems({QStringLiteral("Fichier"), QStringLiteral("Titre"),
                          QStringLiteral("Paroles"), QStringLiteral(u"Interprète"),
                          QStringLiteral("Auteur"), QStringLiteral("Compositeur"),
                          QStringLiteral("Editeur")});
    recherche_->setCurrentIndex(-1);
    // The name tables are constants of the core, filled before any window.
    lblCopyright_->setText(lblCopyright_->text() + QString::number(QDate::currentDate().year()));
}

void FrmMain::RefreshStatus(const QString &status, const Variant *laDate, const QString &enPlus)
{
    if (laDate) {
        lblVersion_->setText(TexteVersion(collection_.VersionBase, *laDate));
        lblTotal_->setText(TexteTotal(collection_.DernierGenerique()));
    }
    barreEtat_->Afficher(status, enPlus);
}

bool FrmMain::eventFilter(QObject *objet, QEvent *evenement)
{
    const QEvent::Type type = evenement->type();
    if (type == QEvent::MouseMove) {
        BandeauVORP_MouseMove(objet, evenement);
        return false;
    }
    if (objet == treeGeneriques_->viewport()) {
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            auto *d = static_cast<QDropEvent *>(evenement);
            if (d->mimeData()->hasUrls()) {
                d->acceptProposedAction();
                return true;
            }
            return false;
        }
        if (type == QEvent::Drop) {
            TreeGeneriques_OLEDragDrop(static_cast<QDropEvent *>(evenement));
            return true;
        }
    }
    return QMainWindow::eventFilter(objet, evenement);
}

// The menus, the links, the banner.

void FrmMain::menuFichierQuitter_Click()
{
    close();
    QCoreApplication::quit();
}

void FrmMain::menuAide_Click()
{
    const QStringList lignes = {
        QStringLiteral("Toute petite documentation :"),
        QString(),
        QStringLiteral(" - Chargez une base (Drag'n'drop, Menu ou F1) ;"),
        QStringLiteral(" - Balladez-vous dans les arborescences ;"),
        QStringLiteral(u" - Après une recherche, bouton droit pour fermer la liste ;"),
        QStringLiteral(" - Pour fermer les paroles bouton gauche ;"),
        QStringLiteral(" - Pour Copier/Coller des paroles : Shift et bouton gauche ;"),
        QString(),
        QStringLiteral(" - Cliquez sur le Tirlou pour envoyer un EMail ;"),
        QStringLiteral(u" - Cliquez sur la bannière pour accéder au site Web."),
        QString(),
        QStringLiteral("Amusez-vous bien et dites-moi ce que vous en pensez."),
        QString(),
        QStringLiteral("FrOuZ"),
    };
    QMessageBox boite(QMessageBox::Information, QStringLiteral("Mode d'emploi"),
                      lignes.join(QStringLiteral("\r\n")), QMessageBox::Ok, this);
    boite.setObjectName(QStringLiteral("ModeEmploi"));
    boite.setTextFormat(Qt::PlainText);
    // Of a fixed size too, with its own maximise button on Wayland.
    new TailleImposee(boite);
    boite.exec();
}

void FrmMain::BandeauVORP_Click() { OuvrirAdresse(QUrl(AdresseSite())); }

// The banner lit under the pointer, and put out again by the moves over the
// window's bare background, the top band's picture and its labels.
void FrmMain::BandeauVORP_MouseMove(QObject *objet, QEvent *evenement)
{
    if (objet == bandeauVORP_) {
        bandeauVORP_->setNom(QStringLiteral("vorp2"));
    } else if (objet == fond_) {
        // Moves over a control that lets them through reach the background
        // too: only its bare parts count.
        const auto *m = static_cast<QMouseEvent *>(evenement);
        if (!fond_->childAt(m->position().toPoint()))
            bandeauVORP_->setNom(QStringLiteral("vorp1"));
    } else if (objet == horizontal_ || objet == lblCopyright_ || objet == lblTotal_
               || objet == lblVersion_) {
        bandeauVORP_->setNom(QStringLiteral("vorp1"));
    }
    // Moves over the other controls leave the banner as it is.
}

void FrmMain::Tirlou_Click()
{
    // "mailto:" + the author + "?Subject=[Tirlou 0.0 (Build 2)]", with the
    // subject percent-encoded (spaces, brackets and parentheses), the safe
    // form of the address: every mail program decodes it to the same subject.
    const QString sujet = QStringLiteral("[Tirlou ") + TexteVersionProgramme()
                          + QStringLiteral("]");
    QUrl adresse;
    adresse.setScheme(QStringLiteral("mailto"));
    adresse.setPath(AdresseAuteur());
    adresse.setQuery(QStringLiteral("Subject=")
                         + QString::fromLatin1(QUrl::toPercentEncoding(sujet)),
                     QUrl::StrictMode);
    OuvrirAdresse(adresse);
}

// What the window shows, for the tests and the benchmark.
const Collection &FrmMain::Donnees() const { return collection_; }
const Arbre &FrmMain::Noeuds() const { return arbre_; }
const BarreProgression &FrmMain::Progres() const { return progression_; }
int FrmMain::RechercheIndex() const { return panneauRecherche_->RechercheIndex(); }

} // namespace tirlou
