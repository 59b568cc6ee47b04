// Filling the browsing tree from the tables: the four classified views and
// the news view.
//
// Node keys: the root "Racine"; a letter node is keyed by its one character;
// a title node "Titre_" + the title; a group node by its genre, year + "_"
// or channel; a second-level node by its group key + the letter; an entry
// node by the entry's key (NomFichier).
//
// Damaged values, which no sound file holds, are filed so that no entry
// lands in a group that belongs to another entry: a genre above 6 or a
// channel above 16 goes to the group "???", a year past 32,767 to "???",
// and a Lettre that names no character (above 190) gives the letter "?".
#pragma once

#include <array>
#include <optional>

#include <QString>
#include <QVector>

#include "model/collection.h"
#include "tree/arbre.h"

namespace tirlou {

class Progression;

// The root's key, and the start of every title node's key.
inline const QString CleRacine = QStringLiteral("Racine");
inline const QString PrefixeTitre = QStringLiteral("Titre_");

enum Vue : int { VueAlphabetique = 0, VueGenre = 1, VueAnnee = 2, VueChaine = 3 };

// What the window does around a build: status messages, the buttons that
// only serve the alphabetical view, the second-sort box, the focus.
class CoteFenetre {
public:
    virtual ~CoteFenetre() = default;
    virtual void Statut(const QString &) { }
    virtual void Commandes(bool /*deroulerContracter*/, bool /*chkTriVisible*/) { }
    virtual void Focus() { }
};
CoteFenetre &SansFenetre();

// Empties the tree and builds view `vue` (0..3) of the collection;
// `secondTri` adds the alphabetical level under the groups of views 1 to 3.
void TrierArbre(Arbre &arbre, const Collection &c, int vue, bool secondTri,
                Progression &progression, CoteFenetre &fenetre = SansFenetre());

// The root of view `vue` added to an empty tree, as TrierArbre adds it.
int AjouterRacine(Arbre &arbre, int vue);

// The alphabetical view built as the entries come, node for node as
// TrierArbre builds it: made with the root (AjouterRacine) and the titles,
// which add their letter and title nodes, then given every entry in index
// order. A load can so build it while the file is read.
class ConstructionAlphabetique {
public:
    ConstructionAlphabetique(Arbre &arbre, int racine, const Table<Titre> &titres);
    // Files `g`, the next entry; its display name, whether it got a node or
    // not (none for an entry without a key).
    std::optional<QString> Ajouter(const GeneriqueStocke &g);

private:
    Arbre &arbre_;
    const int racine_;
    const int dernierTitre_;
    // The node each title's entries go under, found once per title.
    QVector<int> noeudTitre_;
    // The letter node of each Lettre value, made on first use (-2 until then).
    std::array<int, 256> noeudLettre_;
};

// What a build of view `vue` ends with on the window's side: the commands
// of the view, its status message, the focus to the tree. For a view built
// elsewhere (TrierArbre ends with it).
void TerminerVue(int vue, CoteFenetre &fenetre);

// Files entry `rang` under the group `emplacement` (made on first use).
// `bugOcx`: the group key ends with a "_" that its text leaves out.
void Ajout_Node(Arbre &arbre, const Collection &c, const QString &emplacement, int rang,
                bool bugOcx, bool secondTri);

// The letter of a title: its first character upper-cased, a space if empty.
QString LettreDeTitre(const TexteEmprunte &nom);

// Empties the tree and lists the new and the corrected entries.
void AfficherInformations(Arbre &arbre, const Collection &c);

} // namespace tirlou
