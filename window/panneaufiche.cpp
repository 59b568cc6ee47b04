#include "window/panneaufiche.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include "search/recherche.h"
#include "sheet/fiche.h"
#include "sheet/marques.h"
#include "window/plantravail.h"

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

PanneauFiche::PanneauFiche(const Collection &collection, QPlainTextEdit &textGenerique,
                           PlanTravail &plan, MessageStatut statut, QObject *parent)
        : QObject(parent), collection_(collection), textGenerique_(textGenerique),
          zoneTexte_(textGenerique.viewport()), plan_(plan), statut_(std::move(statut))
{
    textGenerique_.installEventFilter(this);
    zoneTexte_->installEventFilter(this);
}

bool PanneauFiche::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == &textGenerique_ && evenement->type() == QEvent::KeyPress)
        return TextGenerique_KeyDown(static_cast<QKeyEvent *>(evenement));
    if (objet == zoneTexte_ && evenement->type() == QEvent::MouseButtonPress)
        return TextGenerique_MouseDown(static_cast<QMouseEvent *>(evenement));
    return QObject::eventFilter(objet, evenement);
}

void PanneauFiche::Montrer(int index) { Afficher(index); }

void PanneauFiche::MontrerMarquee(int index, const QString &texte, int mode)
{
    Marquer(index, Afficher(index), texte, mode);
}

// The sheet's text, shown.
QString PanneauFiche::Afficher(int index)
{
    const QString fiche = FicheTexte(collection_, index);
    textGenerique_.setPlainText(fiche);
    textGenerique_.moveCursor(QTextCursor::Start);
    textGenerique_.verticalScrollBar()->setValue(0);
    plan_.MontrerFiche();
    return fiche;
}

void PanneauFiche::Marquer(int index, const QString &fiche, const QString &texte, int mode)
{
    if (mode < ModeTitre || mode > ModeEditeur || texte.isEmpty())
        return;
    const QVector<Occurrence> marques = DansLeDocument(
        fiche, MarquesFiche(collection_.Generiques[index], texte, mode));
    QTextCursor curseur(textGenerique_.document());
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
bool PanneauFiche::MarqueSuivante()
{
    const QVector<int> debuts = Marques(*textGenerique_.document());
    if (debuts.isEmpty())
        return false;
    const int caret = textGenerique_.textCursor().position();
    qsizetype k = 0;
    while (k < debuts.size() && debuts[k] <= caret)
        ++k;
    if (k == debuts.size())
        k = 0;
    QTextCursor curseur = textGenerique_.textCursor();
    curseur.setPosition(debuts[k]);
    textGenerique_.setTextCursor(curseur);
    textGenerique_.ensureCursorVisible();
    // The caret's new line is not read by a screen reader until an arrow
    // moves it: spoken with the message.
    statut_(QStringLiteral("Occurrence %1 sur %2.").arg(k + 1).arg(debuts.size()),
            curseur.block().text().trimmed());
    return true;
}

bool PanneauFiche::TextGenerique_KeyDown(QKeyEvent *evenement)
{
    if (evenement->key() == Qt::Key_F3)
        return MarqueSuivante();
    if (evenement->key() != Qt::Key_Escape)
        return false; // the box's own keys: caret, selection, copy
    FermerFiche();
    return true;
}

bool PanneauFiche::TextGenerique_MouseDown(QMouseEvent *evenement)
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

void PanneauFiche::FermerFiche() { plan_.FermerFiche(); }

} // namespace tirlou
