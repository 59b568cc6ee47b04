// The sheet panel: an entry's text sheet shown in `TextGenerique`, in front
// of the tree and of the result list, and hidden again by Escape or a left
// press; from the list, the searched words marked, F3 going from one to the
// next.
#pragma once

#include <QObject>
#include <QPlainTextEdit>

#include "model/collection.h"
#include "window/statut.h"

class QKeyEvent;
class QMouseEvent;

namespace tirlou {

class PlanTravail;

// The sheet's text box: what it copies is the plain text alone, so that the
// marks of a search, kept in the document's formats, never leave with it.
class TexteFiche : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData *createMimeDataFromSelection() const override;
};

class PanneauFiche : public QObject {
    Q_OBJECT
public:
    PanneauFiche(const Collection &collection, QPlainTextEdit &textGenerique, PlanTravail &plan,
                 MessageStatut statut, QObject *parent);

    // The sheet of entry `index` in front, from its first line, with the
    // keyboard; the list, when shown, stays behind it and comes back when it
    // closes.
    void Montrer(int index);
    // The same, with where `texte` (lower-cased) matches in field `mode`
    // marked, through the document's own formats, which assistive tools are
    // told of; the text itself is untouched.
    void MontrerMarquee(int index, const QString &texte, int mode);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    QString Afficher(int index);
    void Marquer(int index, const QString &fiche, const QString &texte, int mode);
    bool MarqueSuivante();
    bool TextGenerique_KeyDown(QKeyEvent *evenement);
    bool TextGenerique_MouseDown(QMouseEvent *evenement);
    void FermerFiche();

    const Collection &collection_;
    QPlainTextEdit &textGenerique_;
    // The box's viewport, which gets its mouse presses; kept, so that the
    // filter never asks the box for it while the box is being destroyed.
    QWidget *const zoneTexte_;
    PlanTravail &plan_;
    MessageStatut statut_;
};

} // namespace tirlou
