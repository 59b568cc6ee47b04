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
void AjouterEntree(Arbre &arbre, int parent, const GeneriqueStocke &g)
{
    const TexteEmprunte cle = Champ(g, ChampTexte::NomFichier);
    const auto nom = NomAffiche(cle);
    if (!nom || parent < 0)
        return;
    const int n = arbre.AddSous(parent, Decoder1252(cle), *nom, Icone::Texte);
    if (n >= 0)
        arbre.SetSorted(n, true);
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

void VueAlpha(Arbre &arbre, const Collection &c, int racine, Progression &progression)
{
    // The node each title's entries go under, found once per title.
    QVector<int> noeudTitre(c.DernierTitre() + 1, -1);
    for (int t = 0; t <= c.DernierTitre(); ++t) {
        const TexteEmprunte &nom = c.Titres[t].Nom;
        const QString lettre = LettreDeTitre(nom);
        const int l = AjouterTiroir(arbre, racine, lettre, lettre);
        const QString texte = Decoder1252(nom);
        // Only titles make "Titre_" keys: a refused add returns the node of
        // an earlier title of the same name, already bold.
        noeudTitre[t] = AjouterTiroir(arbre, l, PrefixeTitre + texte, texte);
        if (noeudTitre[t] >= 0)
            arbre.SetBold(noeudTitre[t], true);
    }
    // The letter node of each Lettre value, made on first use.
    std::array<int, 256> noeudLettre;
    noeudLettre.fill(-2);
    for (int i = 0; i <= c.DernierGenerique(); ++i) {
        PrechargerCle(c, i + AvanceCles);
        const GeneriqueStocke &g = c.Generiques.Enregistrement(i);
        if (g.IndexTitre > 0) {
            // A title index past the table names no title node: no place.
            if (g.IndexTitre - 1 <= c.DernierTitre())
                AjouterEntree(arbre, noeudTitre[g.IndexTitre - 1], g);
        } else {
            int &l = noeudLettre[g.Lettre];
            if (l == -2) {
                const QString lettre = LettreDeRang(g.Lettre).value_or(QStringLiteral("?"));
                l = AjouterTiroir(arbre, racine, lettre, lettre);
            }
            AjouterEntree(arbre, l, g);
        }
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
    case VueAnnee:
        if (g.AvecCredits != 0)
            if (const auto annee = AnneeDiffusion(g.Credits.Annee))
                return QString::number(*annee) + u'_';
        return kInconnu + u'_';
    default:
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
    const char octet = char(Majuscule1252[quint8(nom[0])]);
    return Decoder1252(QByteArrayView(&octet, 1));
}

void Ajout_Node(Arbre &arbre, const Collection &c, const QString &emplacement, int rang,
                bool bugOcx, bool secondTri)
{
    const GeneriqueStocke &g = c.Generiques.Enregistrement(rang);
    int groupe = AjouterTiroir(arbre, arbre.Trouver(CleRacine), emplacement,
                               bugOcx ? emplacement.chopped(1) : emplacement);
    if (secondTri) {
        const QString lettre = LettreDeRang(g.Lettre).value_or(QStringLiteral("?"));
        groupe = AjouterTiroir(arbre, groupe, emplacement + lettre, lettre);
    }
    AjouterEntree(arbre, groupe, g);
}

void TrierArbre(Arbre &arbre, const Collection &c, int vue, bool secondTri,
                Progression &progression, CoteFenetre &fenetre)
{
    if (vue < VueAlphabetique || vue > VueChaine)
        return;
    arbre.Clear();
    arbre.Reserver(c.DernierGenerique() + c.DernierTitre() + 64);
    progression.Maximum(c.DernierGenerique());
    progression.Valeur(0);
    progression.Visible(true);
    fenetre.Statut(QStringLiteral("Tri en cours..."));

    const int racine = arbre.Add(CleRacine, TexteRacine(vue), Icone::Tiroir, Icone::TiroirOuvert);
    arbre.SetBold(racine, true);
    arbre.SetSorted(racine, vue == VueAlphabetique || vue == VueAnnee);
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
