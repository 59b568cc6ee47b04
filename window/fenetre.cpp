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
#include "tree/navigation.h"
#include "window/barreetat.h"
#include "window/controles.h"
#include "window/images.h"
#include "window/modelearbre.h"
#include "window/modeleliste.h"
#include "window/plantravail.h"
#include "window/synchroarbre.h"
#include "window/tailleimposee.h"
#include "window/ouverture.h"
#include "window/panneaufiche.h"

namespace tirlou {

namespace {

// Places and sizes are given in twips, 15 to a pixel at 96 dpi.
QRect Twips(int x, int y, int largeur, int hauteur)
{
    return QRect(x / 15, y / 15, largeur / 15, hauteur / 15);
}

// The count's place; a count too long for it widens it (MontrerSomme).
const QRect PlaceSomme = Twips(1170, 4920, 375, 255);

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
        : QMainWindow(parent), ProgressBar_(new QProgressBar), progression_(ProgressBar_)
{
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

    Horizontal_ = new Image(QStringLiteral("horizontal"), fond_);
    placer(Horizontal_, "Horizontal", Twips(60, 60, 8010, 1320));
    Vertical_ = new Image(QStringLiteral("vertical"), fond_);
    placer(Vertical_, "Vertical", Twips(60, 1380, 1890, 4230));

    Tirlou_ = new ImageCliquable(QStringLiteral("mascotte"), fond_);
    placer(Tirlou_, "Tirlou", Twips(180, 315, 1365, 1245));
    Tirlou_->setToolTip(QStringLiteral("Envoyez-moi un petit coucou !"));
    Tirlou_->setAccessibleName(QStringLiteral(u"Écrire à l'auteur"));
    BandeauVORP_ = new ImageCliquable(QStringLiteral("vorp1"), fond_);
    placer(BandeauVORP_, "BandeauVORP", Twips(1710, 300, 6000, 480));
    BandeauVORP_->setToolTip(QStringLiteral("Cliquez sur le titre pour acceder au site WEB"));
    BandeauVORP_->setAccessibleName(QStringLiteral("Site web de la collection"));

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
    placer(lblSomme_, "lblSomme", PlaceSomme);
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
    Fun_ = new QLabel(QStringLiteral("Tirlou PR2"), fond_);
    placer(Fun_, "Fun", Twips(60, 6120, 1695, 375));
    Fun_->setAlignment(Qt::AlignCenter);
    Fun_->setFont(Police(QStringLiteral("Comic Sans MS"), 14.25, true, true));
    Couleurs(Fun_, QColor(0x32, 0x96, 0xFF), QColor(0xFF, 0xFF, 0x00));

    // The work area: the tree, the result list and the sheet share one
    // rectangle; the sheet is in front of the list, the list of the tree.
    const QRect travail = Twips(1920, 1380, 6135, 5730);
    TreeGeneriques_ = new QTreeView(fond_);
    placer(TreeGeneriques_, "TreeGeneriques", travail);
    TreeGeneriques_->setFont(Police(QStringLiteral("Arial"), 9, true));
    TreeGeneriques_->setHeaderHidden(true);
    TreeGeneriques_->setUniformRowHeights(true);
    TreeGeneriques_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeGeneriques_->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeGeneriques_->setIconSize(QSize(16, 16));
    TreeGeneriques_->setToolTip(QStringLiteral("Drag'n'droppez-moi un fichier WZK !"));
    TreeGeneriques_->setAccessibleName(QStringLiteral(u"Génériques"));
    TreeGeneriques_->viewport()->setAcceptDrops(true);
    modele_ = new ModeleArbre(arbre_, this);
    TreeGeneriques_->setModel(modele_);

    // A view over the hits' names: a listing of every entry costs the rows
    // painted, not one item per hit.
    ListGeneriques_ = new QListView(fond_);
    placer(ListGeneriques_, "ListGeneriques", travail);
    ListGeneriques_->setFont(Police(QStringLiteral("Tahoma"), 9, true));
    ListGeneriques_->setAccessibleName(QStringLiteral(u"Résultats de la recherche"));
    ListGeneriques_->setUniformItemSizes(true);
    ListGeneriques_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListGeneriques_->setSelectionMode(QAbstractItemView::SingleSelection);
    modeleListe_ = new ModeleListe(this);
    ListGeneriques_->setModel(modeleListe_);
    ListGeneriques_->hide();

    TextGenerique_ = new TexteFiche(fond_);
    placer(TextGenerique_, "TextGenerique", travail);
    TextGenerique_->setFont(Police(QStringLiteral("Times New Roman"), 9.75));
    TextGenerique_->setAccessibleName(QStringLiteral(u"Fiche du générique"));
    // Locked: the text cannot change, but the caret moves, selects and copies.
    TextGenerique_->setReadOnly(true);
    TextGenerique_->setTextInteractionFlags(Qt::TextSelectableByMouse
                                            | Qt::TextSelectableByKeyboard);
    TextGenerique_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextGenerique_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextGenerique_->setAcceptDrops(false);
    TextGenerique_->hide();
    plan_ = std::make_unique<PlanTravail>(*TreeGeneriques_, *ListGeneriques_, *TextGenerique_);

    // The left column.
    const QFont arial = Police(QStringLiteral("Arial"), 8.25);
    Visu_ = new QComboBox(fond_);
    placer(Visu_, "Visu", Twips(180, 1680, 1335, 330));
    Visu_->setToolTip(QStringLiteral("Type de tri"));
    Visu_->setAccessibleName(QStringLiteral("Type de tri"));
    const auto bouton = [&](QPushButton *&b, const char *nom, int y, const QString &texte) {
        b = new QPushButton(texte, fond_);
        placer(b, nom, Twips(180, y, 1350, 315));
        b->setFont(arial);
        b->setAutoDefault(false);
    };
    bouton(Load_, "Load", 2040, QStringLiteral("&Charger..."));
    bouton(Expand_, "Expand", 2340, QStringLiteral(u"&Dérouler"));
    bouton(Collapse_, "Collapse", 2640, QStringLiteral("&Contracter"));
    bouton(Report_, "Report", 2940, QStringLiteral("&Informations"));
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
    Recherche_ = new QComboBox(fond_);
    placer(Recherche_, "Recherche", Twips(180, 4140, 1350, 330));
    Recherche_->setToolTip(QStringLiteral("Choisissez un type de tri"));
    Recherche_->setAccessibleName(QStringLiteral("Champ de recherche"));
    auto *styleChoix = new StyleChoix(this);
    for (QComboBox *c : {Visu_, Recherche_}) {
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
    for (QWidget *w : {static_cast<QWidget *>(Expand_), static_cast<QWidget *>(Collapse_),
                       static_cast<QWidget *>(Report_)})
        w->setEnabled(false);

    // The bottom edge: the status bar, the progress bar over its left end.
    barreEtat_ = new BarreEtat(fond_);
    barreEtat_->Barre()->setGeometry(Twips(0, 7230, 8145, 240));
    ProgressBar_->setParent(fond_);
    placer(ProgressBar_, "ProgressBar", QRect(30 / 15, 7275 / 15, 126, 12));
    ProgressBar_->setAccessibleName(QStringLiteral("Progression"));
    ProgressBar_->setTextVisible(false);
    ProgressBar_->hide();

    // The focus moves in this order; pictures and labels never take it.
    QWidget *ordre[] = {TreeGeneriques_, Visu_,           Load_,         Expand_,
                        Collapse_,       Report_,         chkTri_,       Recherche_,
                        txtRecherche_,   ListGeneriques_, TextGenerique_};
    for (QWidget *w : ordre)
        w->setFocusPolicy(Qt::StrongFocus);
    for (size_t i = 0; i + 1 < std::size(ordre); ++i)
        setTabOrder(ordre[i], ordre[i + 1]);
    TreeGeneriques_->setFocus();
}

void FrmMain::Brancher()
{
    connect(Load_, &QPushButton::clicked, this, &FrmMain::menuFichierCharger_Click);
    connect(Visu_, &QComboBox::activated, this, &FrmMain::Visu_Click);
    connect(chkTri_, &QCheckBox::clicked, this, &FrmMain::chkTri_Click);
    connect(Expand_, &QPushButton::clicked, this, &FrmMain::Expand_Click);
    connect(Collapse_, &QPushButton::clicked, this, &FrmMain::Collapse_Click);
    connect(Report_, &QPushButton::clicked, this, &FrmMain::Report_Click);
    connect(Recherche_, &QComboBox::activated, this, &FrmMain::Recherche_Click);
    connect(txtRecherche_, &QLineEdit::textChanged, this, &FrmMain::txtRecherche_Change);
    connect(Tirlou_, &QAbstractButton::clicked, this, &FrmMain::Tirlou_Click);
    connect(BandeauVORP_, &QAbstractButton::clicked, this, &FrmMain::BandeauVORP_Click);

    // The tree and its node store follow each other.
    new SynchroArbre(arbre_, *modele_, *TreeGeneriques_, this);
    connect(TreeGeneriques_, &QTreeView::doubleClicked, this, &FrmMain::TreeGeneriques_DblClick);

    // Keys, mouse presses, drops and the moves that turn the banner.
    for (QObject *o :
         {static_cast<QObject *>(TreeGeneriques_),
          static_cast<QObject *>(TreeGeneriques_->viewport()),
          static_cast<QObject *>(txtRecherche_), static_cast<QObject *>(ListGeneriques_),
          static_cast<QObject *>(ListGeneriques_->viewport()),
          static_cast<QObject *>(TextGenerique_),
          static_cast<QObject *>(TextGenerique_->viewport())})
        o->installEventFilter(this);
    for (QWidget *w : {fond_, static_cast<QWidget *>(Horizontal_),
                       static_cast<QWidget *>(lblCopyright_), static_cast<QWidget *>(lblTotal_),
                       static_cast<QWidget *>(lblVersion_), static_cast<QWidget *>(BandeauVORP_)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

void FrmMain::Form_Load()
{
    setWindowTitle(QStringLiteral("Version ") + TexteVersionProgramme());
    Recherche_Index_ = -1;
    collection_.VersionBase = 1;
    Visu_->addItems({QStringLiteral(u"Alphabétique"), QStringLiteral("Genre"),
                     QStringLiteral(u"Année"), QStringLiteral(u"Chaîne")});
    Visu_->setCurrentIndex(-1);
    Recherche_->addItems({QStringLiteral("Fichier"), QStringLiteral("Titre"),
                          QStringLiteral("Paroles"), QStringLiteral(u"Interprète"),
                          QStringLiteral("Auteur"), QStringLiteral("Compositeur"),
                          QStringLiteral("Editeur")});
    Recherche_->setCurrentIndex(-1);
    // The name tables are constants of the core, filled before any window.
    lblCopyright_->setText(lblCopyright_->text() + QString::number(QDate::currentDate().year()));
}

void FrmMain::MontrerSomme(const QString &texte)
{
    lblSomme_->setText(texte);
    // A short count keeps the label's own width; a longer one takes the
    // free room to its right, up to the work area.
    const int libre = ListGeneriques_->x() - lblSomme_->x();
    const int besoin = lblSomme_->fontMetrics().horizontalAdvance(texte)
                       + std::max(0, lblSomme_->indent())
                       + 2 * (lblSomme_->margin() + lblSomme_->frameWidth());
    lblSomme_->resize(std::clamp(besoin, PlaceSomme.width(), std::max(PlaceSomme.width(), libre)),
                      lblSomme_->height());
}

void FrmMain::RefreshStatus(const QString &status, const Variant *laDate)
{
    if (laDate) {
        lblVersion_->setText(TexteVersion(collection_.VersionBase, *laDate));
        lblTotal_->setText(TexteTotal(collection_.DernierGenerique()));
    }
    barreEtat_->Afficher(status);
}

bool FrmMain::eventFilter(QObject *objet, QEvent *evenement)
{
    const QEvent::Type type = evenement->type();
    if (type == QEvent::MouseMove) {
        if (objet == BandeauVORP_) {
            BandeauVORP_->setNom(QStringLiteral("vorp2"));
        } else if (objet == fond_) {
            // Moves over a control that lets them through reach the
            // background too: only its bare parts count.
            const auto *m = static_cast<QMouseEvent *>(evenement);
            if (!fond_->childAt(m->position().toPoint()))
                BandeauVORP_->setNom(QStringLiteral("vorp1"));
        } else if (objet == Horizontal_ || objet == lblCopyright_ || objet == lblTotal_
                   || objet == lblVersion_) {
            BandeauVORP_->setNom(QStringLiteral("vorp1"));
        }
        // Moves over the other controls leave the banner as it is.
        return false;
    }
    if (objet == TreeGeneriques_ && type == QEvent::KeyPress)
        return TreeGeneriques_KeyDown(static_cast<QKeyEvent *>(evenement));
    if (objet == TreeGeneriques_->viewport()) {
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
    if (objet == txtRecherche_ && type == QEvent::KeyPress)
        return txtRecherche_KeyDown(static_cast<QKeyEvent *>(evenement));
    if (objet == ListGeneriques_->viewport()) {
        if (type == QEvent::MouseButtonPress)
            return ListGeneriques_MouseDown(static_cast<QMouseEvent *>(evenement));
        if (type == QEvent::MouseButtonDblClick) {
            ListGeneriques_DblClick();
            return false;
        }
    }
    if (objet == ListGeneriques_ && type == QEvent::KeyPress) {
        // Beyond the mouse: Enter opens the chosen line's sheet too, and
        // Escape leaves the list, so that it can be used from the keyboard.
        const int touche = static_cast<QKeyEvent *>(evenement)->key();
        if (touche == Qt::Key_Escape) {
            // As a right press does: the keyboard's way back to the tree.
            FermerListe();
            plan_->DonnerFocus();
            return true;
        }
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            // The line the keyboard is on is the one read out, selected or
            // not (tabbing into the list selects none).
            const QModelIndex courant = ListGeneriques_->currentIndex();
            if (courant.isValid())
                ListGeneriques_->selectionModel()->select(courant,
                                                          QItemSelectionModel::ClearAndSelect);
            ListGeneriques_DblClick();
            return true;
        }
    }
    if (objet == TextGenerique_ && type == QEvent::KeyPress)
        return TextGenerique_KeyDown(static_cast<QKeyEvent *>(evenement));
    if (objet == TextGenerique_->viewport() && type == QEvent::MouseButtonPress)
        return TextGenerique_MouseDown(static_cast<QMouseEvent *>(evenement));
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
    // Of a fixed size too, with its own maximise button on Wayland.
    new TailleImposee(boite);
    boite.exec();
}

void FrmMain::BandeauVORP_Click() { OuvrirAdresse(QUrl(AdresseSite())); }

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

// What a build asks of the window.

void FrmMain::Statut(const QString &texte) { RefreshStatus(texte); }

void FrmMain::Commandes(bool deroulerContracter, bool chkTriVisible)
{
    Expand_->setEnabled(deroulerContracter);
    Collapse_->setEnabled(deroulerContracter);
    chkTri_->setVisible(chkTriVisible);
}

// The tree takes the focus after a build; when a sheet or a result list lies
// in front of it, the focus goes to what the user sees instead, so that
// Escape still closes the sheet and the list's keys still work.
void FrmMain::Focus() { plan_->DonnerFocus(); }

} // namespace tirlou
