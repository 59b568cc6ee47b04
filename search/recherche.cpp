#include "search/recherche.h"

#include <QtEndian>

#include <bit>

// SSE2 finds candidate places sixteen at a time; elsewhere, or when the build
// turns it off (TIRLOU_SANS_SIMD), a plain 64-bit integer finds them eight at
// a time. Both give the same hits as the byte loop that ends the scan.
#if defined(__SSE2__) && !defined(TIRLOU_SANS_SIMD)
#define TIRLOU_SSE2 1
#include <emmintrin.h>
#else
#define TIRLOU_SSE2 0
#endif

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

#if !TIRLOU_SSE2
constexpr quint64 kUns = 0x0101010101010101ULL;
constexpr quint64 kHauts = 0x8080808080808080ULL;

// The high bit of each byte of `mot` that may be `c` (repeated in every
// byte): set in every byte that is, and at times in the byte just above one
// that is, through the borrow; so each place found is checked in full.
quint64 PeutEtre(quint64 mot, quint64 c)
{
    const quint64 v = mot ^ c;
    return (v - kUns) & ~v & kHauts;
}

// The bytes of a word that may be either spelling of a needle's byte. Most
// pairs (a/A, é/É, œ/Œ) differ by one bit, which one test ignores; the others
// (ÿ/Ÿ) take two.
struct Graphies8 {
    quint64 bit; // the bit they differ by, in every byte, or 0
    quint64 forme; // a spelling, that bit set, in every byte
    quint64 autre; // the other spelling, when they differ by more
    bool deux;
};

Graphies8 FaireGraphies8(const unsigned char g[2])
{
    const unsigned ecart = g[0] ^ g[1];
    if ((ecart & (ecart - 1)) == 0)
        return {kUns * ecart, kUns * (g[0] | ecart), 0, false};
    return {0, kUns * g[0], kUns * g[1], true};
}

template <bool Deux> quint64 Dans(const Graphies8 &g, quint64 mot)
{
    const quint64 r = PeutEtre(mot | g.bit, g.forme);
    if constexpr (Deux)
        return r | PeutEtre(mot, g.autre);
    return r;
}

// Eight starts at a time from `i`, which is left after the last eight done;
// one loop for each kind of first and last byte keeps the choice out of it.
template <bool Deux1, bool Deux2>
bool ParMots(const unsigned char *h, qsizetype &i, qsizetype dernierDebut, const Aiguille &a,
             const Graphies8 &premier, const Graphies8 &dernier)
{
    // Starts i..i+7 are all valid, so both loads stay inside the field;
    // read little-endian, byte k of the field is byte k of the integer.
    for (; i + 7 <= dernierDebut; i += 8) {
        const quint64 x = qFromLittleEndian<quint64>(h + i);
        const quint64 y = qFromLittleEndian<quint64>(h + i + a.n - 1);
        for (quint64 masque = Dans<Deux1>(premier, x) & Dans<Deux2>(dernier, y); masque;
             masque &= masque - 1)
            if (EgalMinuscules(h + i + std::countr_zero(masque) / 8, a.d, a.n))
                return true;
    }
    return false;
}
#endif

bool Contient(const unsigned char *h, qsizetype n, const Aiguille &a)
{
    const qsizetype m = a.n;
    if (m > n || !a.possible)
        return false;
    // The empty text is in every field; the loops that read words below stay
    // inside the field only for a text of one byte at least.
    if (m == 0)
        return true;
    const qsizetype dernierDebut = n - m;
    qsizetype i = 0;
#if TIRLOU_SSE2
    if (dernierDebut >= 15) {
        const qsizetype milieu = m > 2 ? m - 2 : 0;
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
                if (EgalMinuscules(h + i + std::countr_zero(masque) + 1, a.d + 1, milieu))
                    return true;
        }
    }
#else
    if (dernierDebut >= 7) {
        using Boucle = bool (*)(const unsigned char *, qsizetype &, qsizetype, const Aiguille &,
                                const Graphies8 &, const Graphies8 &);
        static constexpr Boucle boucles[2][2] = {{ParMots<false, false>, ParMots<false, true>},
                                                 {ParMots<true, false>, ParMots<true, true>}};
        const Graphies8 premier = FaireGraphies8(a.premier);
        const Graphies8 dernier = FaireGraphies8(a.dernier);
        if (boucles[premier.deux][dernier.deux](h, i, dernierDebut, a, premier, dernier))
            return true;
    }
#endif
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

std::optional<ChampTexte> ChampDeRecherche(int mode)
{
    switch (mode) {
    case ModeFichier: return ChampTexte::NomFichier;
    case ModeTitre: return ChampTexte::Intitule;
    case ModeParoles: return ChampTexte::Paroles;
    case ModeInterprete: return ChampTexte::Interpretes;
    case ModeAuteur: return ChampTexte::Parolier;
    case ModeCompositeur: return ChampTexte::Compositeur;
    case ModeEditeur: return ChampTexte::Editeur;
    default: return std::nullopt;
    }
}

const TexteEmprunte *ChampRecherche(const Generique &g, int mode)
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

namespace {

// What decides a hit: the search text once prepared, then one test a field.
class Critere {
public:
    Critere(QByteArrayView chaine, int mode)
            : mode_(mode), champ_(ChampDeRecherche(mode)), aiguille_(FaireAiguille(chaine)),
              // "_" + field contains the text either inside the field, or at its
              // very start when the text begins with "_" (the rest is then a prefix).
              ancre_(!chaine.isEmpty() && chaine[0] == '_'),
              suite_(FaireAiguille(ancre_ ? chaine.sliced(1) : QByteArrayView()))
    {
    }

    // Entry `i`'s field, read straight from the table, without unfolding the
    // entry.
    bool Touche(const Collection &c, int i) const
    {
        return champ_ && Touche(QByteArrayView(Champ(c.Generiques.Enregistrement(i), *champ_)));
    }

    bool Touche(QByteArrayView champ) const
    {
        // An empty field is prepared as "_" for modes 0..2, as nothing for the others.
        if (champ.isEmpty() && mode_ > ModeParoles)
            return false;
        const auto *h = reinterpret_cast<const unsigned char *>(champ.data());
        const qsizetype n = champ.size();
        return (AuDebut(h, n)) || Contient(h, n, aiguille_);
    }

    // True when the text, "_" and all, matches the prepared field's start.
    bool AuDebut(const unsigned char *h, qsizetype n) const
    {
        return ancre_ && suite_.possible && suite_.n <= n && EgalMinuscules(h, suite_.d, suite_.n);
    }

    int Mode() const { return mode_; }
    const Aiguille &Texte() const { return aiguille_; }
    const Aiguille &Suite() const { return suite_; }

private:
    int mode_;
    std::optional<ChampTexte> champ_;
    Aiguille aiguille_;
    bool ancre_;
    Aiguille suite_;
};

} // namespace

int Rechercher(const Collection &c, QByteArrayView chaine, int position, int mode,
               Progression &progression)
{
    const int dernier = c.DernierGenerique();
    progression.Valeur(0);
    progression.Maximum(dernier + 1);
    progression.Visible(true);
    if (position > dernier) {
        progression.Visible(false);
        return position;
    }

    const Critere critere(chaine, mode);
    for (int i = std::max(position, -1) + 1; i <= dernier; ++i) {
        progression.Valeur(i);
        if (critere.Touche(c, i)) {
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

QVector<int> Touches(const Collection &c, QByteArrayView chaine, int mode, Progression &progression)
{
    const int dernier = c.DernierGenerique();
    progression.Valeur(0);
    progression.Maximum(dernier + 1);
    progression.Visible(true);
    QVector<int> touches;
    const Critere critere(chaine, mode);
    for (int i = 0; i <= dernier; ++i) {
        progression.Valeur(i);
        if (critere.Touche(c, i))
            touches.append(i);
    }
    progression.Visible(false);
    return touches;
}

QVector<int> Touches(const Collection &c, QStringView chaine, int mode, Progression &progression)
{
    QByteArray octets;
    if (!Encoder1252(chaine, octets))
        return Touches(c, QByteArrayView(), -1, progression);
    return Touches(c, QByteArrayView(octets), mode, progression);
}

QVector<Occurrence> Occurrences(QByteArrayView champ, QByteArrayView chaine, int mode)
{
    const Critere critere(chaine, mode);
    if (mode < ModeFichier || mode > ModeEditeur || !critere.Touche(champ))
        return {};
    const auto *h = reinterpret_cast<const unsigned char *>(champ.data());
    const qsizetype n = champ.size();
    QVector<Occurrence> occurrences;
    qsizetype i = 0;
    // The prepared field's "_" can only be matched by the text's own
    // leading "_": that match covers the field's first bytes.
    if (critere.AuDebut(h, n)) {
        occurrences.append({0, critere.Suite().n});
        i = critere.Suite().n;
    }
    const Aiguille &a = critere.Texte();
    if (a.n == 0) {
        // The empty text matches everywhere and marks nothing.
        if (occurrences.isEmpty())
            occurrences.append({0, 0});
        return occurrences;
    }
    for (; i + a.n <= n; ++i) {
        if (EgalMinuscules(h + i, a.d, a.n)) {
            occurrences.append({i, a.n});
            i += a.n - 1;
        }
    }
    return occurrences;
}

} // namespace tirlou
