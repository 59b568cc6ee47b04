/*
 * Drives a collection through the tree views, the sheets and the searches with no window, and
 * stops at the first inconsistency, returned as a text. Parcourir passes one tree to every view in
 * turn and has Noeuds check its links after each, then tests the sheets and keys entry by entry.
 * The searches come last: Chercher sets the full listing of hits against the step-by-step search,
 * so that each checks the other.
 */
#include "fuzz/parcours.h"

#include "model/cp1252.h"
#include "model/etiquettes.h"
#include "model/progression.h"
#include "search/recherche.h"
#include "sheet/fiche.h"
#include "tree/arbre.h"
#include "tree/navigation.h"
#include "tree/vues.h"

namespace tirlou {

namespace {

QString Noeuds(const Arbre &arbre)
{
    if (arbre.Racines().isEmpty() || arbre[arbre.Racines().first()].Key != CleRacine)
        return QStringLiteral("no root node");
    // The range is tested before arbre[e] is read, so a bad child number is reported instead of
    // used as an index.
    for (int n = 0; n < arbre.Count(); ++n)
        for (int e : arbre.Enfants(n))
            if (e < 0 || e >= arbre.Count() || arbre[e].Parent != n)
                return QStringLiteral("node %1 listed under %2, its parent is another")
                    .arg(e)
                    .arg(n);
    return {};
}

QString Chercher(const Collection &c, QByteArrayView chaine, int mode)
{
    // The listing's hits, and the first of them as the next-hit search finds it.
    const QVector<int> touches = Touches(c, chaine, mode, SansProgression());
    // Starting at -1 lets entry 0 be a first hit. Hits must strictly increase, so a listing of 2,
    // 5, 5 fails at the second 5.
    int avant = -1;
    for (int i : touches) {
        if (i <= avant || i > c.DernierGenerique())
            return QStringLiteral("search mode %1: hit %2 after %3").arg(mode).arg(i).arg(avant);
        avant = i;
    }
    // The next-hit search, from before the first entry and from each hit,
    // finds the listing's next one.
    for (qsizetype k = -1; k < touches.size(); ++k) {
        // For hits 2 and 5, the search from -1 must give 2, from 2 give 5, and from 5 give -1, the
        // default that value() returns past the end. With no hits, the single search from -1 must
        // give -1.
        const int depuis = k < 0 ? -1 : touches[k];
        const int suivante = Rechercher(c, chaine, depuis, mode, SansProgression());
        if (suivante != touches.value(k + 1, -1))
            return QStringLiteral("search mode %1: next hit after %2 is %3, listed %4")
                .arg(mode)
                .arg(depuis)
                .arg(suivante)
                .arg(touches.value(k + 1, -1));
    }
    return {};
}

} // namespace

QString Parcourir(const Collection &c, QByteArrayView chaine)
{
    if (c.Generiques.size() != c.DernierGenerique() + 1 || c.Titres.size() != c.DernierTitre() + 1)
        return QStringLiteral("tables not of their last index + 1");
    // The returned texts are not looked at: the calls run the formatting on whatever the header
    // held.
    TexteVersion(c.VersionBase, c.LaDate);
    TexteTotal(c.DernierGenerique());

    Arbre arbre;
    BrancherTiroirs(arbre);
    QString erreur;
    // The loop counts through the view constants, so a new view is covered only if its value lies
    // between these two.
    for (int vue = VueAlphabetique; vue <= VueChaine; ++vue)
        for (bool second : {false, true}) {
            TrierArbre(arbre, c, vue, second, SansProgression());
            if (!(erreur = Noeuds(arbre)).isEmpty())
                return QStringLiteral("view %1: ").arg(vue) + erreur;
        }
    TrierArbre(arbre, c, VueAlphabetique, false, SansProgression());
    ToutDerouler(arbre, c, VueAlphabetique, SansProgression(), SansFenetre());
    ToutContracter(arbre, c, VueAlphabetique, SansProgression(), SansFenetre());
    AfficherInformations(arbre, c);
    // Nothing is checked between expanding, collapsing and the news view, so a bad link left by
    // any of the three is reported under this name.
    if (!(erreur = Noeuds(arbre)).isEmpty())
        return QStringLiteral("news view: ") + erreur;

    for (int i = 0; i <= c.DernierGenerique(); ++i) {
        if (!FicheTexte(c, i).contains(u"Site web d'origine -> "))
            return QStringLiteral("sheet %1 without its last block").arg(i);
        // A key in lower case is found again from its display name, at its
        // own index or at an earlier entry of the same key.
        const TexteEmprunte &cle = c.Generiques[i].NomFichier;
        // Keys with a capital are left out because IndexDeNom lower-cases the name it is given but
        // not the stored keys. With the key "abc" at entries 3 and 8, the lookup for entry 8 gives
        // 3, which is accepted.
        if (const auto nom = NomAffiche(cle); nom && Minuscules1252(cle) == cle) {
            const int j = IndexDeNom(c, *nom);
            if (j < 0 || j > i || c.Generiques[j].NomFichier != cle)
                return QStringLiteral("entry %1 found again at %2").arg(i).arg(j);
        }
    }

    if (!chaine.isEmpty()) {
        // Taking the first byte needs a text that is not empty, hence the test above. For "ab"
        // this second text is "_a".
        const QByteArray souligne = QByteArray("_").append(chaine.first(1));
        for (int mode = ModeFichier; mode <= ModeEditeur; ++mode)
            for (QByteArrayView texte : {chaine, QByteArrayView(souligne)})
                if (!(erreur = Chercher(c, texte, mode)).isEmpty())
                    return erreur;
        // The same search given decoded text instead of bytes; its result is not compared with
        // anything.
        Rechercher(c, Decoder1252(chaine), -1, ModeParoles, SansProgression());
    }
    return {};
}

} // namespace tirlou
