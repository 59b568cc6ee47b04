// The sheet panel: an entry's text sheet shown in front of the tree, from the
// tree or from the result list, and hidden again.
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTreeView>

#include "sheet/fiche.h"
#include "window/fenetre.h"

namespace tirlou {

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
    MontrerFiche(index);
}

// The list, when shown, stays behind the sheet and comes back when it closes.
void FrmMain::MontrerFiche(int index)
{
    TextGenerique_->setVisible(true);
    TextGenerique_->setPlainText(FicheTexte(collection_, index));
    TextGenerique_->moveCursor(QTextCursor::Start);
    TextGenerique_->verticalScrollBar()->setValue(0);
    TreeGeneriques_->setVisible(false);
    TextGenerique_->setFocus();
}

bool FrmMain::TextGenerique_KeyDown(QKeyEvent *evenement)
{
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

void FrmMain::FermerFiche()
{
    TreeGeneriques_->setVisible(true);
    TextGenerique_->setVisible(false);
    if (ListGeneriques_->isVisible())
        ListGeneriques_->setFocus();
    else
        TreeGeneriques_->setFocus();
}

} // namespace tirlou
