// The search panel: Enter in the search text searches the chosen field,
// selecting the next hit in the tree ("Fichier") or listing every hit.
#include <algorithm>
#include <system_error>

#include <malloc.h>

#include <QCollator>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTreeView>

#include "model/cp1252.h"
#include "search/recherche.h"
#include "tree/collation.h"
#include "window/fenetre.h"
#include "window/plantravail.h"
#include "window/modeleliste.h"

namespace tirlou {

// The search text lower-cased, accented capitals too, as the fields are.
QString FrmMain::TexteCherche() const { return Minuscules(txtRecherche_->text()); }

// The names of a newly loaded collection are sorted away from the window,
// on a thread of their own, while the user looks at the tree; the sort reads
// a copy of them, never the collection.
void FrmMain::TrierNomsEnFond()
{
    try {
        ordreEnCours_ = std::async(std::launch::async, [n = LireNoms(collection_)]() mutable {
            Trier(n, NouvelleCollation());
            // The sort keys were on this thread's own heap, which the window
            // never reuses: its free pages, and the other heaps' free ones,
            // go back to the system.
            malloc_trim(0);
            return n;
        });
    } catch (const std::system_error &) {
        ordreEnCours_ = {}; // no thread: the first listing sorts
    }
}

// The sorted names: the other thread's, waited for; sorted here when it
// could not be started or failed.
NomsTries FrmMain::OrdreDesNoms()
{
    if (ordreEnCours_.valid()) {
        try {
            return ordreEnCours_.get();
        } catch (const std::exception &) {
        }
    }
    return TrierEntrees(collection_);
}

// Before a load: the old names go (a sort still running is waited for).
void FrmMain::OublierNoms()
{
    ordre_.reset();
    ordreEnCours_ = {};
}

bool FrmMain::txtRecherche_KeyDown(QKeyEvent *evenement)
{
    const int touche = evenement->key();
    if (touche == Qt::Key_Backspace) {
        // One Backspace clears the whole text, wherever the caret is.
        txtRecherche_->setText(QString());
        Recherche_Index_ = -1;
        return false;
    }
    if (touche != Qt::Key_Return && touche != Qt::Key_Enter)
        return false;
    if (txtRecherche_->text().isEmpty())
        return true;

    // Nothing found: the text is cleared (which brings the tree back) and the status says so.
    const auto rienTrouve = [this] {
        txtRecherche_->setText(QString());
        RefreshStatus(QStringLiteral(u"La recherche n'a rien donné."));
    };
    const int mode = Recherche_->currentIndex();
    if (mode == ModeFichier) {
        Recherche_Index_ = Rechercher(collection_, TexteCherche(), Recherche_Index_, mode,
                                      progression_);
        if (Recherche_Index_ == -1) {
            rienTrouve();
            return true;
        }
        // A hit the current view leaves out has no node: nothing is shown,
        // and the next Enter goes on after it.
        const int n = arbre_.Trouver(
            Decoder1252(collection_.Generiques[Recherche_Index_].NomFichier));
        if (n >= 0) {
            arbre_.EnsureVisible(n);
            arbre_.SetSelected(n, true);
        }
        return true;
    }

    // Every hit in one pass, the progress bar shown once for all of them;
    // the listing goes on after a hit kept from a "Fichier" search.
    QVector<int> touches = Touches(collection_, TexteCherche(), mode, progression_);
    touches.erase(touches.begin(),
                  std::upper_bound(touches.begin(), touches.end(), Recherche_Index_));
    Recherche_Index_ = -1;
    if (touches.isEmpty()) {
        rienTrouve();
        return true;
    }
    // The collection's names are sorted once per load; each listing takes
    // its hits out of that order.
    if (!ordre_)
        ordre_ = OrdreDesNoms();
    modeleListe_->Remplir(NomsDesEntrees(*ordre_, touches));
    plan_->MontrerListe();
    RetenirListe();
    const QString nombre = QString::number(modeleListe_->Nombre());
    MontrerSomme(nombre);
    RefreshStatus(nombre + QStringLiteral(u" éléments sélectionnés."));
    return true;
}

void FrmMain::txtRecherche_Change()
{
    QPalette p = txtRecherche_->palette();
    p.setColor(QPalette::Base,
               txtRecherche_->text().isEmpty() ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::white));
    txtRecherche_->setPalette(p);
    Recherche_Index_ = -1;
    FermerListe();
}

void FrmMain::Recherche_Click() { Recherche_Index_ = -1; }

bool FrmMain::ListGeneriques_MouseDown(QMouseEvent *evenement)
{
    if (evenement->button() != Qt::RightButton)
        return false;
    FermerListe();
    return true;
}

void FrmMain::FermerListe()
{
    plan_->FermerListe();
    MontrerSomme(QStringLiteral("---"));
}

} // namespace tirlou
