/*
 * Opens or closes the groups of the tree in one pass and swaps drawer icons as nodes open and
 * close. Both public commands go through Basculer, which finds nodes by key, sets their Expanded
 * state and advances the progress. Tiroirs, once attached by BrancherTiroirs, hears of those
 * changes and has IconeTiroir set the icon, so Basculer itself sets no image.
 */
#include "tree/navigation.h"

#include <memory>

#include "model/cp1252.h"
#include "tree/vues.h"
#include "model/progression.h"

namespace tirlou {

void IconeTiroir(Arbre &arbre, int noeud, bool ouvert)
{
    const QString &cle = arbre[noeud].Key;
    if (cle.startsWith(PrefixeTitre) || cle.size() == 1)
        arbre.SetImage(noeud, ouvert ? Icone::TiroirOuvert : Icone::Tiroir);
}

namespace {

class Tiroirs : public ObservateurArbre {
public:
    explicit Tiroirs(Arbre &arbre) : arbre_(arbre) { }
    void Modifie(int noeud, Propriete propriete) override
    {
        // Other properties are passed over, so a notice about the image set here cannot lead back
        // into this call.
        if (propriete == Propriete::Expanded)
            IconeTiroir(arbre_, noeud, arbre_[noeud].Expanded);
    }

private:
    Arbre &arbre_;
};

} // namespace

void BrancherTiroirs(Arbre &arbre) { arbre.AjouterObservateur(std::make_unique<Tiroirs>(arbre)); }

namespace {

// Opens or closes every group of the alphabetical view; the root is closed
// first and, when opening, reopened last.
void Basculer(Arbre &arbre, const Collection &c, int visu, Progression &progression,
              CoteFenetre &fenetre, bool ouvrir)
{
    if (visu > 0)
        return;
    fenetre.Statut(ouvrir ? QStringLiteral("Expansion de l'arborescence...")
                          : QStringLiteral("Contraction de l'arborescence..."));
    // Counts the steps below: the root, DernierTitre() + 1 titles, 26 letters, and the root again
    // when opening. With 10 titles that is 1 + 10 + 26 + 1 = 38, or 9 + 29.
    progression.Maximum(c.DernierTitre() + (ouvrir ? 29 : 28));
    progression.Valeur(0);
    progression.Visible(true);

    int valeur = 0;
    const auto regler = [&](const QString &cle, bool ouvert) {
        const int n = arbre.Trouver(cle);
        if (n >= 0)
            arbre.SetExpanded(n, ouvert);
        progression.Valeur(++valeur);
    };
    regler(CleRacine, false);
    // The key must be spelled as ConstructionAlphabetique spells it, or Trouver misses the node.
    for (int t = 0; t <= c.DernierTitre(); ++t)
        regler(PrefixeTitre + Decoder1252(c.Titres[t].Nom), ouvrir);
    for (char16_t l = u'A'; l <= u'Z'; ++l)
        regler(QString(QChar(l)), ouvrir);
    if (ouvrir)
        regler(CleRacine, true);

    progression.Visible(false);
    fenetre.Statut(QStringLiteral("Terminée"));
}

} // namespace

void ToutDerouler(Arbre &arbre, const Collection &c, int visu, Progression &progression,
                  CoteFenetre &fenetre)
{
    Basculer(arbre, c, visu, progression, fenetre, true);
}

void ToutContracter(Arbre &arbre, const Collection &c, int visu, Progression &progression,
                    CoteFenetre &fenetre)
{
    Basculer(arbre, c, visu, progression, fenetre, false);
}

} // namespace tirlou
