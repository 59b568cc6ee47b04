/*
 * Fills the tree with a collection's entries, grouped by letter and title, genre, year or channel,
 * or by new and corrected state. TrierArbre clears the tree, adds the root, then either runs
 * ConstructionAlphabetique over the entries or files them one by one with Ajout_Node under the key
 * CleGroupe gives. Those groups come from AjouterTiroir: keys are unique in the tree, so a refused
 * add leads to the node that holds the key. A parent of -1 means no place, and the helpers then
 * add nothing below it.
 */
#include "tree/vues.h"

#include <array>

#include "model/cp1252.h"
#include "model/etiquettes.h"
#include "model/progression.h"
#include "tree/cles.h"

namespace tirlou {

namespace {

const QString kInconnu = QStringLiteral("???");

// Adds the entry node of `g` under node `parent`; an entry without a key has
// no display name and so no node. The views read entries as stored: they need
// only the key and numbers.
// Its display name, whether it got a node or not.
std::optional<QString> AjouterEntree(Arbre &arbre, int parent, const GeneriqueStocke &g)
{
    const TexteEmprunte cle = Champ(g, ChampTexte::NomFichier);
    auto nom = NomAffiche(cle);
    // The name is returned even without a parent: VuePendantLecture lists names from this result,
    // and an entry with no place in the tree must still be in that list, as with LireNoms.
    if (!nom || parent < 0)
        return nom;
    const int n = arbre.AddSous(parent, Decoder1252(cle), *nom, Icone::Texte);
    if (n >= 0)
        arbre.SetSorted(n, true);
    return nom;
}

// Adds a sorted drawer node under `parent` and returns it. When the key is
// already taken, the add is refused and the node holding the key is returned:
// what is filed under that key goes there.
int AjouterTiroir(Arbre &arbre, int parent, const QString &cle, const QString &texte)
{
    if (parent < 0)
        return -1;
    const int n = arbre.AddSous(parent, cle, texte, Icone::Tiroir, Icone::TiroirOuvert);
    if (n < 0)
        return arbre.Trouver(cle);
    arbre.SetSorted(n, true);
    return n;
}

} // namespace

// Makes the title drawers up front, each under its letter's drawer, so that Ajouter goes from a
// title index straight to a node. noeudTitre_ is sized from dernierTitre_, which must therefore
// stay declared before it in the class. With no titles, dernierTitre_ is -1 and the table is
// empty.
ConstructionAlphabetique::ConstructionAlphabetique(Arbre &arbre, int racine,
                                                   const Table<Titre> &titres)
        : arbre_(arbre), racine_(racine), dernierTitre_(int(titres.size()) - 1),
          noeudTitre_(dernierTitre_ + 1, -1)
{
    for (int t = 0; t <= dernierTitre_; ++t) {
        const TexteEmprunte nom = titres[t].Nom;
        const QString lettre = LettreDeTitre(nom);
        const int l = AjouterTiroir(arbre_, racine_, lettre, lettre);
        const QString texte = Decoder1252(nom);
        // Only titles make "Titre_" keys: a refused add returns the node of
        // an earlier title of the same name, already bold.
        noeudTitre_[t] = AjouterTiroir(arbre_, l, PrefixeTitre + texte, texte);
        if (noeudTitre_[t] >= 0)
            arbre_.SetBold(noeudTitre_[t], true);
    }
    // -2 means the letter's drawer has not been asked for yet. It differs from -1, a drawer that
    // could not be had, so that a failure is remembered and not tried again.
    noeudLettre_.fill(-2);
}

std::optional<QString> ConstructionAlphabetique::Ajouter(const GeneriqueStocke &g)
{
    // IndexTitre counts from 1: 1 is titres[0], and 0 puts the entry directly under its letter.
    // With 2 titles, an index of 3 gives 2 > dernierTitre_ = 1: a name but no node.
    if (g.IndexTitre > 0) {
        // A title index past the table names no title node: no place.
        if (g.IndexTitre - 1 <= dernierTitre_)
            return AjouterEntree(arbre_, noeudTitre_[g.IndexTitre - 1], g);
        return NomAffiche(Champ(g, ChampTexte::NomFichier));
    }
    // A reference, so the drawer found below is kept for the next entry of that letter. A title
    // may have made the same drawer already; AjouterTiroir then returns it.
    int &l = noeudLettre_[g.Lettre];
    if (l == -2) {
        const QString lettre = LettreDeRang(g.Lettre).value_or(QStringLiteral("?"));
        l = AjouterTiroir(arbre_, racine_, lettre, lettre);
    }
    return AjouterEntree(arbre_, l, g);
}

namespace {

void VueAlpha(Arbre &arbre, const Collection &c, int racine, Progression &progression)
{
    ConstructionAlphabetique vue(arbre, racine, c.Titres);
    for (int i = 0; i <= c.DernierGenerique(); ++i) {
        PrechargerCle(c, i + AvanceCles);
        vue.Ajouter(c.Generiques.Enregistrement(i));
        progression.Valeur(i);
    }
}

QString CleGroupe(const GeneriqueStocke &g, int vue)
{
    switch (vue) {
    case VueGenre: {
        const QString *genre = NomGenre(g.Genre);
        return genre ? *genre : kInconnu;
    }
    // The '_' belongs to the key alone: 1998 gives "1998_", and Ajout_Node cuts the last character
    // from the text shown. The unknown year carries it too, or the cut would take a '?'.
    case VueAnnee:
        if (g.AvecCredits != 0)
            if (const auto annee = AnneeDiffusion(g.Credits.Annee))
                return QString::number(*annee) + u'_';
        return kInconnu + u'_';
    default:
        // No credits, channel 0 and a number without a name all fall into the first channel's
        // group.
        if (g.AvecCredits != 0 && g.Credits.NumChaine != 0)
            if (const QString *chaine = NomChaine(g.Credits.NumChaine))
                return *chaine;
        return NomsChaines[0];
    }
}

QString TexteRacine(int vue)
{
    switch (vue) {
    case VueAlphabetique: return QStringLiteral("WZKR [A-Z]");
    case VueGenre: return QStringLiteral("WZKR [Genre]");
    case VueAnnee: return QStringLiteral("WZKR [Annee]");
    default: return QStringLiteral("WZKR [Chaine]");
    }
}

QString StatutFin(int vue)
{
    switch (vue) {
    case VueAlphabetique: return QStringLiteral(u"Tri alphabétique terminé.");
    case VueGenre: return QStringLiteral(u"Tri par genre terminé.");
    case VueAnnee: return QStringLiteral(u"Tri par année terminé.");
    default: return QStringLiteral(u"Tri par chaîne terminé.");
    }
}

} // namespace

CoteFenetre &SansFenetre()
{
    static CoteFenetre rien;
    return rien;
}

QString LettreDeTitre(const TexteEmprunte &nom)
{
    if (nom.isEmpty())
        return QStringLiteral(" ");
    // The cast keeps the index within 0 to 255: where char is signed, the byte 0xE9 would
    // otherwise index at -23.
    const char octet = char(Majuscule1252[quint8(nom[0])]);
    return Decoder1252(QByteArrayView(&octet, 1));
}

void Ajout_Node(Arbre &arbre, const Collection &c, const QString &emplacement, int rang,
                bool bugOcx, bool secondTri)
{
    const GeneriqueStocke &g = c.Generiques.Enregistrement(rang);
    // The root is looked up by key, so AjouterRacine must have run. From a group's second entry
    // on, the add is refused and the existing drawer comes back.
    int groupe = AjouterTiroir(arbre, arbre.Trouver(CleRacine), emplacement,
                               bugOcx ? emplacement.chopped(1) : emplacement);
    if (secondTri) {
        const QString lettre = LettreDeRang(g.Lettre).value_or(QStringLiteral("?"));
        // The key joins group and letter because a letter recurs from group to group: "1998_A" and
        // "1999_A" are two nodes, both shown as "A".
        groupe = AjouterTiroir(arbre, groupe, emplacement + lettre, lettre);
    }
    AjouterEntree(arbre, groupe, g);
}

void TrierArbre(Arbre &arbre, const Collection &c, int vue, bool secondTri,
                Progression &progression, CoteFenetre &fenetre)
{
    // An unknown view leaves before Clear(), so the tree stays as it was.
    if (vue < VueAlphabetique || vue > VueChaine)
        return;
    arbre.Clear();
    arbre.Reserver(c.DernierGenerique() + c.DernierTitre() + 64);
    progression.Maximum(c.DernierGenerique());
    progression.Valeur(0);
    progression.Visible(true);
    fenetre.Statut(QStringLiteral("Tri en cours..."));

    const int racine = AjouterRacine(arbre, vue);
    if (vue == VueAlphabetique) {
        VueAlpha(arbre, c, racine, progression);
    } else {
        for (int i = 0; i <= c.DernierGenerique(); ++i) {
            PrechargerCle(c, i + AvanceCles);
            const GeneriqueStocke &g = c.Generiques.Enregistrement(i);
            // Bonus entries have neither a year nor a channel of their own.
            if (vue != VueGenre && g.Genre == 6)
                continue;
            Ajout_Node(arbre, c, CleGroupe(g, vue), i, vue == VueAnnee, secondTri);
            progression.Valeur(i);
        }
    }

    progression.Visible(false);
    TerminerVue(vue, fenetre);
}

// Needs a tree where the root's key is free, since the node number from Add is used unchecked.
int AjouterRacine(Arbre &arbre, int vue)
{
    const int racine = arbre.Add(CleRacine, TexteRacine(vue), Icone::Tiroir, Icone::TiroirOuvert);
    arbre.SetBold(racine, true);
    arbre.SetSorted(racine, vue == VueAlphabetique || vue == VueAnnee);
    return racine;
}

void TerminerVue(int vue, CoteFenetre &fenetre)
{
    fenetre.Commandes(vue == VueAlphabetique, vue != VueAlphabetique);
    fenetre.Statut(StatutFin(vue));
    fenetre.Focus();
}

void AfficherInformations(Arbre &arbre, const Collection &c)
{
    arbre.Clear();
    const int racine = arbre.Add(CleRacine, QStringLiteral("WZKR [Infos]"), Icone::Tiroir,
                                 Icone::TiroirOuvert);
    arbre.SetBold(racine, true);
    const QString nouveautes = QStringLiteral("New");
    const QString corrections = QStringLiteral("Correc");
    for (const auto &[cle, texte] : {std::pair{nouveautes, QStringLiteral(u"Nouveautés")},
                                     std::pair{corrections, QStringLiteral("Corrections")}}) {
        const int n = arbre.AddEnfant(CleRacine, cle, texte, Icone::Tiroir, Icone::TiroirOuvert);
        arbre.SetBold(n, true);
        arbre.SetSorted(n, true);
    }
    const int dernier = c.DernierGenerique();
    for (int i = 0; i <= dernier; ++i) {
        const GeneriqueStocke &g = c.Generiques.Enregistrement(i);
        // State 1 goes under "New" and 2 under "Correc"; entries in another state are not listed.
        if (g.Etat != 1 && g.Etat != 2)
            continue;
        const TexteEmprunte cle = Champ(g, ChampTexte::NomFichier);
        const auto nom = NomAffiche(cle);
        if (!nom)
            continue;
        arbre.AddEnfant(g.Etat == 1 ? nouveautes : corrections, Decoder1252(cle), *nom,
                        Icone::Texte);
    }
}

} // namespace tirlou
