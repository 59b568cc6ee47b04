// How a table keeps its records. Not as `Titre` and `Generique`, whose views
// take 16 bytes a text, but as the address of the record's first byte among
// the collection's bytes, the lengths of its texts and its numbers: each
// text's place follows from the sizes of the fields before it, as in the
// file. An entry so takes 96 bytes beside the file's own, against 648 when
// every text was a QByteArray. A table unfolds a record into a `Generique`
// when it is asked for one; the searches read one text straight from here.
//
// The bytes of a stored record are the file's, field after field, in one
// piece of memory: the reader starts a new piece at a record's first byte
// when the record does not fit in what is left of the current one.
#pragma once

#include <array>
#include <iterator>

#include <QByteArray>
#include <QByteArrayView>

#include "model/enregistrements.h"

namespace tirlou {

// An entry's texts in file order, the date's text and the list of further
// channels aside.
enum class ChampTexte : quint8 {
    NomFichier,
    Divers1,
    Intitule,
    Paroles,
    Complement,
    NomOriginal,
    Origine,
    Interpretes,
    Parolier,
    Compositeur,
    Editeur,
    Divers3,
    Divers5,
    Divers7,
    Annexe0Texte1,
    Annexe0Texte2,
    Annexe0Texte3,
    Annexe1Texte1,
    Annexe1Texte2,
    Annexe1Texte3,
};
inline constexpr int NombreTextesGenerique = 20;

struct TitreStocke {
    const char *Debut = nullptr; // the count of `Nom`
    quint16 Nom = 0;
    quint16 Divers = 0;
};

// A field the file does not hold (reading stopped before it) is stored as
// its empty value: a length of 0, a number 0, an empty date, a list never
// sized.
struct GeneriqueStocke {
    const char *Debut = nullptr; // the count of `NomFichier`
    // The date's payload as the file holds it: the bits of its number, zero
    // extended, or the length of its text.
    quint64 ValeurDate = 0;
    // The list's elements: the product of its dimensions' counts.
    quint64 ElementsListe = 0;
    std::array<quint16, NombreTextesGenerique> Longueurs{};
    quint16 TypeDate = VarVide;
    quint16 DimensionsListe = 0;
    std::array<qint16, 2> Valeurs{}; // of the two `Annexes`
    // The numbers of the broadcast credits, under the names of a
    // `Generique`'s, so that code reading only numbers reads either.
    struct {
        qint16 Annee = 0;
        qint16 NbEpisodes = 0;
        quint8 TypeEmission = 0;
        quint8 Jour = 0;
        quint8 Mois = 0;
        quint8 NumChaine = 0;
        quint8 Duree = 0;
    } Credits;
    quint8 Lettre = 0;
    quint8 Genre = 0;
    quint8 Etat = 0;
    quint8 AvecCredits = 0;
    quint8 AvecGenerique = 0;
    quint8 Divers2 = 0;
    quint8 IndexTitre = 0;
    quint8 DansCollection = 0;
    quint8 Numero = 0;
    quint8 Divers4 = 0;
    quint8 Divers6 = 0;
    // Where `Interpretes` starts, past the date and the list, so that the
    // credits a search reads are found without the sizes before them;
    // `kPlaceInconnue` in a record too long for 32 bits.
    quint32 PlaceInterpretes = 0;
};
inline constexpr quint32 kPlaceInconnue = 0xFFFFFFFF;

// Where the fields of an entry lie, from its first byte.
namespace disposition {

// Bytes between the end of an entry's text k - 1 and the first byte of
// text k, its count included, when the date and the list take none: the
// numbers between them. The date lies before text 1 and the list before
// text 6 (`Origine`): their sizes are added there.
inline constexpr qint64 kEcarts[NombreTextesGenerique] = {
    2, // NomFichier's count
    2 + 2, // the date's type code, Divers1's count
    3 + 2, // Lettre, Genre, Etat
    2,     2,
    2 + 2, // AvecCredits, TypeEmission
    5 + 2, // Jour, Mois, Annee, NumChaine
    4 + 2, // NbEpisodes, Duree, AvecGenerique
    2,     2, 2,
    4 + 2, // Divers2, IndexTitre, DansCollection, Numero
    1 + 2, // Divers4
    1 + 2, // Divers6
    2 + 2, // Valeur
    2,     2,
    2 + 2, // Valeur
    2,     2,
};
inline constexpr int kApresDate = 1;
inline constexpr int kApresListe = int(ChampTexte::Origine);
inline constexpr int kInterpretes = int(ChampTexte::Interpretes);

// The fixed bytes before text k's first byte: the running sums of the gaps.
inline constexpr auto kFixes = [] {
    std::array<qint64, NombreTextesGenerique> f{};
    qint64 somme = 0;
    for (int k = 0; k < NombreTextesGenerique; ++k)
        f[k] = somme += kEcarts[k];
    return f;
}();

// Bytes of a variant's payload in the file, by type code; a text's own
// count included, its bytes aside.
inline constexpr quint8 kPayloads[18] = {0, 0, 2, 4, 4, 8, 8, 8, 2, 0, 0, 2, 0, 0, 0, 0, 0, 1};

inline qint64 TaillePayload(quint16 type, quint64 valeur)
{
    if (type >= std::size(kPayloads))
        return 0;
    return kPayloads[type] + (type == VarTexte ? qint64(valeur) : 0);
}

// Bytes of the list in the file: its dimension count, each dimension's
// count and lower bound, its elements.
inline qint64 TailleListe(const GeneriqueStocke &g)
{
    return 2 + (g.DimensionsListe ? 8 * qint64(g.DimensionsListe) + qint64(g.ElementsListe) : 0);
}

// Where text k starts (its first byte, past its count). A number, not an
// address: past a field the file did not hold it points nowhere, and such a
// text is empty.
inline qint64 Position(const GeneriqueStocke &g, int k)
{
    qint64 p = kFixes[k];
    int j = 0;
    if (k >= kInterpretes && g.PlaceInterpretes != kPlaceInconnue) {
        p += g.PlaceInterpretes - kFixes[kInterpretes];
        j = kInterpretes;
    } else {
        if (k >= kApresDate)
            p += TaillePayload(g.TypeDate, g.ValeurDate);
        if (k >= kApresListe)
            p += TailleListe(g);
    }
    for (; j < k; ++j)
        p += g.Longueurs[j];
    return p;
}

} // namespace disposition

// The record with its texts as views of the stored bytes.
Titre Deplier(const TitreStocke &t);
Generique Deplier(const GeneriqueStocke &g);

// One text of an entry, without unfolding the others.
inline TexteEmprunte Champ(const GeneriqueStocke &g, ChampTexte k)
{
    const int rang = int(k);
    if (g.Longueurs[rang] == 0)
        return {};
    return TexteEmprunte(g.Debut + disposition::Position(g, rang), g.Longueurs[rang]);
}

// The value of a date whose payload the file holds as `valeur` (see
// `GeneriqueStocke::ValeurDate`), its text, if any, being `texte`.
Variant VariantStocke(quint16 type, quint64 valeur, QByteArrayView texte);

// The bytes a record or a variant takes in a file, appended to `octets`. A
// text longer than its 16-bit count can say is a fault of the caller.
void Coder(QByteArray &octets, const Variant &v);
void Coder(QByteArray &octets, const Titre &t);
void Coder(QByteArray &octets, const Generique &g);

// The record that `octets` holds, read as the reader reads a file's
// (model/lecture.cpp): what a table keeps of a record made by hand.
TitreStocke Relire(QByteArrayView octets, const Titre *);
GeneriqueStocke Relire(QByteArrayView octets, const Generique *);

template <class T> struct Stockage;
template <> struct Stockage<Titre> {
    using Stocke = TitreStocke;
    using Libre = TitreLibre;
};
template <> struct Stockage<Generique> {
    using Stocke = GeneriqueStocke;
    using Libre = GeneriqueLibre;
};

} // namespace tirlou
