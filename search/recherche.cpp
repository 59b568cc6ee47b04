#include "search/recherche.h"

#include <emmintrin.h>

#include "model/cp1252.h"
#include "model/progression.h"

namespace tirlou {

namespace {

// The searcher never builds the lower-cased field: it compares each byte of
// the field through the lower-case table instead, and finds candidate places
// sixteen at a time by the needle's first and last bytes, each of which has at
// most two spellings in the field (itself and its capital).
struct Aiguille {
    const unsigned char *d;
    qsizetype n;
    // False when the needle holds a byte that is not its own lower case: no
    // lower-cased field can hold it.
    bool possible;
    unsigned char premier[2];
    unsigned char dernier[2];
};

// The bytes that lower-case to `c`: `c` itself, and its capital if it has one.
void Graphies(unsigned char c, unsigned char sortie[2])
{
    sortie[0] = sortie[1] = c;
    const unsigned char maj = Majuscule1252[c];
    if (maj != c && Minuscule1252[maj] == c)
        sortie[1] = maj;
}

bool EgalMinuscules(const unsigned char *champ, const unsigned char *aiguille, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (Minuscule1252[champ[i]] != aiguille[i])
            return false;
    return true;
}

bool Contient(const unsigned char *h, qsizetype n, const Aiguille &a)
{
    const qsizetype m = a.n;
    if (m > n || !a.possible)
        return false;
    const qsizetype dernierDebut = n - m;
    const qsizetype milieu = m > 2 ? m - 2 : 0;
    qsizetype i = 0;
    if (dernierDebut >= 15) {
        const __m128i p0 = _mm_set1_epi8(char(a.premier[0]));
        const __m128i p1 = _mm_set1_epi8(char(a.premier[1]));
        const __m128i d0 = _mm_set1_epi8(char(a.dernier[0]));
        const __m128i d1 = _mm_set1_epi8(char(a.dernier[1]));
        // Starts i..i+15 are all valid, so both loads stay inside the field.
        for (; i + 15 <= dernierDebut; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + m - 1));
            const __m128i ok = _mm_and_si128(
                _mm_or_si128(_mm_cmpeq_epi8(x, p0), _mm_cmpeq_epi8(x, p1)),
                _mm_or_si128(_mm_cmpeq_epi8(y, d0), _mm_cmpeq_epi8(y, d1)));
            for (unsigned masque = unsigned(_mm_movemask_epi8(ok)); masque; masque &= masque - 1)
                if (EgalMinuscules(h + i + __builtin_ctz(masque) + 1, a.d + 1, milieu))
                    return true;
        }
    }
    for (; i <= dernierDebut; ++i)
        if (EgalMinuscules(h + i, a.d, m))
            return true;
    return false;
}

Aiguille FaireAiguille(QByteArrayView chaine)
{
    Aiguille a{reinterpret_cast<const unsigned char *>(chaine.data()), chaine.size(), true, {}, {}};
    for (qsizetype i = 0; i < a.n; ++i)
        a.possible = a.possible && Minuscule1252[a.d[i]] == a.d[i];
    if (a.n > 0) {
        Graphies(a.d[0], a.premier);
        Graphies(a.d[a.n - 1], a.dernier);
    }
    return a;
}

} // namespace

const Texte1252 *ChampRecherche(const Generique &g, int mode)
{
    switch (mode) {
    case ModeFichier: return &g.NomFichier;
    case ModeTitre: return &g.Intitule;
    case ModeParoles: return &g.Paroles;
    case ModeInterprete: return &g.Auteurs.Interpretes;
    case ModeAuteur: return &g.Auteurs.Parolier;
    case ModeCompositeur: return &g.Auteurs.Compositeur;
    case ModeEditeur: return &g.Auteurs.Editeur;
    default: return nullptr;
    }
}

int Rechercher(const Collection &c, QByteArrayView chaine, int position, int mode,
               Progression &progression)
{
    const int dernier = c.DernierGenerique;
    progression.Valeur(0);
    progression.Maximum(dernier + 1);
    progression.Visible(true);
    if (position > dernier) {
        progression.Visible(false);
        return position;
    }

    const Aiguille aiguille = FaireAiguille(chaine);
    // "_" + field contains the text either inside the field, or at its very
    // start when the text begins with "_" (the rest is then a prefix).
    const bool ancre = !chaine.isEmpty() && chaine[0] == '_';
    const Aiguille suite = FaireAiguille(ancre ? chaine.sliced(1) : QByteArrayView());
    const bool videPrepare = mode <= ModeParoles; // empty field: "_" for 0..2, nothing else

    for (int i = std::max(position, -1) + 1; i <= dernier; ++i) {
        progression.Valeur(i);
        const Texte1252 *champ = ChampRecherche(c.Generiques[i], mode);
        if (!champ)
            continue;
        if (champ->isEmpty() && !videPrepare)
            continue;
        const auto *h = reinterpret_cast<const unsigned char *>(champ->constData());
        const qsizetype n = champ->size();
        const bool touche = (ancre && suite.possible && suite.n <= n
                             && EgalMinuscules(h, suite.d, suite.n))
                            || Contient(h, n, aiguille);
        if (touche) {
            progression.Visible(false);
            return i;
        }
    }
    progression.Visible(false);
    return -1;
}

int Rechercher(const Collection &c, QStringView chaine, int position, int mode,
               Progression &progression)
{
    QByteArray octets;
    if (!Encoder1252(chaine, octets)) {
        // Nothing can match, but the scan is the same for the indicator.
        return Rechercher(c, QByteArrayView(), position, -1, progression);
    }
    return Rechercher(c, QByteArrayView(octets), position, mode, progression);
}

} // namespace tirlou
