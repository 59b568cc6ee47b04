// The sheet panel: an entry's text sheet shown in front of the tree, from the
// tree or from the result list, and hidden again.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTreeView>

#include "sheet/fiche.h"
#include "sheet/marques.h"
#include "window/fenetre.h"
#include "window/plantravail.h"
#include "window/panneaufiche.h"

namespace tirlou {

namespace {

// A mark's number among the sheet's marks, kept in its character format, so
// that two marks side by side stay two and the document alone says where
// they are.
constexpr int kNumeroMarque = QTextFormat::UserProperty + 1;

// Reads well on the sheet's white, and is not the selection's colour.
const QColor kFondMarque(0xFF, 0xE0, 0x66);

// The box's document takes each CR LF of the sheet as one line break: the
// stretches of the sheet text moved to the document's positions.
QVector<Occurrence> DansLeDocument(const QString &fiche, const QVector<Occurrence> &marques)
{
    qsizetype j = 0;
    qsizetype paires = 0; // the LF of a CR LF before j has no place of its own
    const auto place = [&](qsizetype p) {
        for (; j < p; ++j)
            if (fiche[j] == u'\n' && j > 0 && fiche[j - 1] == u'\r')
                ++paires;
        return p - paires;
    };
    QVector<Occurrence> r;
    r.reserve(marques.size());
    for (const Occurrence &m : marques) {
        const qsizetype debut = place(m.Debut);
        r.append({debut, place(m.Debut + m.Longueur) - debut});
    }
    return r;
}

// The start of each mark of the document, in order.
QVector<int> Marques(const QTextDocument &document)
{
    QVector<int> debuts;
    int dernier = -1;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            const QTextFragment fragment = f.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(kNumeroMarque))
                continue;
            // A mark across a line break comes in two fragments.
            const int numero = format.intProperty(kNumeroMarque);
            if (numero != dernier)
                debuts.append(fragment.position());
            dernier = numero;
        }
    return debuts;
}

} // namespace

QMimeData *TexteFiche::createMimeDataFromSelection() const
{
    auto *donnees = new QMimeData;
    donnees->setText(textCursor().selection().toPlainText());
    return donnees;
}

void FrmMain::TreeGeneriques_DblClick()
{
    if (arbre_.Count() == 0)
        return;
    const int choisi = arbre_.SelectedItem();
    if (choisi < 0)
        return;
    // A group's text names no entry (unless an entry's key happens to be it).
    const int index = IndexDeNom(collection_, arbre_[choisi].Text);
    if (index < 0)
        return;
    MontrerFiche(index);
}

void FrmMain::ListGeneriques_DblClick()
{
    // No item selected: nothing, even when an entry without a key would
    // answer to the empty text.
    const QModelIndexList choisis = ListGeneriques_->selectionModel()->selectedIndexes();
    if (choisis.isEmpty())
        return;
    const int index = IndexDeNom(collection_, choisis.constFirst().data().toString());
    if (index < 0)
        return;
    MarquerFiche(index, MontrerFiche(index));
}

void FrmMain::RetenirListe()
{
    listeTexte_ = TexteCherche();
    listeMode_ = Recherche_->currentIndex();
}

// Where the list's search text matches the searched field, marked through
// the document's own formats, which assistive tools are told of; the text
// itself is untouched. A search text changed since the list was made marks
// nothing.
void FrmMain::MarquerFiche(int index, const QString &fiche)
{
    if (listeMode_ < ModeTitre || listeMode_ > ModeEditeur || listeTexte_.isEmpty()
        || TexteCherche() != listeTexte_)
        return;
    const QVector<Occurrence> marques = DansLeDocument(
        fiche, MarquesFiche(collection_.Generiques[index], listeTexte_, listeMode_));
    QTextCursor curseur(TextGenerique_->document());
    for (qsizetype k = 0; k < marques.size(); ++k) {
        curseur.setPosition(int(marques[k].Debut));
        curseur.setPosition(int(marques[k].Debut + marques[k].Longueur), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setBackground(kFondMarque);
        format.setProperty(kNumeroMarque, int(k));
        curseur.mergeCharFormat(format);
    }
}

// F3: the caret to the next mark after it, round to the first after the last.
bool FrmMain::MarqueSuivante()
{
    const QVector<int> debuts = Marques(*TextGenerique_->document());
    if (debuts.isEmpty())
        return false;
    const int caret = TextGenerique_->textCursor().position();
    qsizetype k = 0;
    while (k < debuts.size() && debuts[k] <= caret)
        ++k;
    if (k == debuts.size())
        k = 0;
    QTextCursor curseur = TextGenerique_->textCursor();
    curseur.setPosition(debuts[k]);
    TextGenerique_->setTextCursor(curseur);
    TextGenerique_->ensureCursorVisible();
    RefreshStatus(QStringLiteral("Occurrence %1 sur %2.").arg(k + 1).arg(debuts.size()));
    return true;
}

// The list, when shown, stays behind the sheet and comes back when it closes.
QString FrmMain::MontrerFiche(int index)
{
    const QString fiche = FicheTexte(collection_, index);
    TextGenerique_->setPlainText(fiche);
    TextGenerique_->moveCursor(QTextCursor::Start);
    TextGenerique_->verticalScrollBar()->setValue(0);
    plan_->MontrerFiche();
    return fiche;
}

bool FrmMain::TextGenerique_KeyDown(QKeyEvent *evenement)
{
    if (evenement->key() == Qt::Key_F3)
        return MarqueSuivante();
    if (evenement->key() != Qt::Key_Escape)
        return false; // the box's own keys: caret, selection, copy
    FermerFiche();
    return true;
}

bool FrmMain::TextGenerique_MouseDown(QMouseEvent *evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return false;
    // Shift alone extends the selection, to copy part of the sheet.
    const Qt::KeyboardModifiers etat =
        evenement->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (etat == Qt::ShiftModifier)
        return false;
    FermerFiche();
    return true;
}

void FrmMain::FermerFiche() { plan_->FermerFiche(); }

} // namespace tirlou
