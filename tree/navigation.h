// Opening and closing every group of the alphabetical view at once, and the
// drawer icons that follow a node's opening and closing.
#pragma once

#include "model/collection.h"
#include "tree/arbre.h"

namespace tirlou {

class Progression;
class CoteFenetre;

// The drawer of a letter node (a one-character key) or a title node (a key
// starting with "Titre_") shows open or closed with its node; every other
// node keeps its icon.
void IconeTiroir(Arbre &arbre, int noeud, bool ouvert);
// Makes the tree apply IconeTiroir on every opening and closing, whether the
// user or the program opens the node; once per tree.
void BrancherTiroirs(Arbre &arbre);

// `visu` is the view chosen in the view selector (-1 none): both do nothing
// unless it is the alphabetical view or none. Progress: one step per node
// handled, found or not.
// Expand all: closes the root, opens every title node and the letters A to
// Z, then opens the root.
void ToutDerouler(Arbre &arbre, const Collection &c, int visu, Progression &progression,
                  CoteFenetre &fenetre);
// Collapse all: closes the root, every title node and the letters A to Z.
void ToutContracter(Arbre &arbre, const Collection &c, int visu, Progression &progression,
                    CoteFenetre &fenetre);

} // namespace tirlou
