// The records of a collection, in two kinds that share their fields:
// - `Titre` and `Generique`, what a collection's tables give: their texts
//   are `TexteEmprunte`, views into the collection's bytes, valid until the
//   next load;
// - `TitreLibre` and `GeneriqueLibre`, records made by hand (tests, the
//   writer, the benchmark): they own their bytes as QByteArrays. A table
//   copies what they hold when one is added to it, and a named one lends
//   itself wherever a `Titre` or a `Generique` is asked for.
#pragma once

#include <array>
#include <concepts>
#include <optional>

#include <QByteArray>
#include <QDate>
#include <QVector>

#include "model/texteemprunte.h"

namespace tirlou {

// Type codes of the variants stored in a collection file.
enum TypeVariant : quint16 {
    VarVide = 0,
    VarNull = 1,
    VarEntier16 = 2,
    VarEntier32 = 3,
    VarReel32 = 4,
    VarReel64 = 5,
    VarMonnaie = 6,
    VarDate = 7,
    VarTexte = 8,
    VarBooleen = 11,
    VarOctet = 17,
};

bool TypeVariantConnu(quint16 type);

// A tagged value. Numbers of every kind are kept in `Nombre` (a date as its
// day count from 30 December 1899, a currency as its value), texts in `Texte`,
// a copy of its own: a date is seldom a text, and the collection's date
// outlives the bytes it was read from.
struct Variant {
    quint16 Type = VarVide;
    double Nombre = 0;
    QByteArray Texte;
    // Currency keeps its exact 64-bit amount (value times 10,000) too.
    qint64 Monnaie = 0;

    static Variant Date(double jours)
    {
        Variant v;
        v.Type = VarDate;
        v.Nombre = jours;
        return v;
    }
};

// The calendar day of a date variant; nothing when the variant holds no date
// or one outside the years 100..9999.
std::optional<QDate> JourDe(const Variant &v);

// The records, over the kind of their texts: `TexteEmprunte` for a
// collection's, `QByteArray` for those made by hand.
template <class Texte> struct TitreAvec;
template <class Texte> struct GeneriqueAvec;

using Titre = TitreAvec<TexteEmprunte>;
using Generique = GeneriqueAvec<TexteEmprunte>;
using TitreLibre = TitreAvec<QByteArray>;
using GeneriqueLibre = GeneriqueAvec<QByteArray>;

template <class Texte> struct TitreAvec {
    Texte Nom;
    Texte Divers;

    // A record made by hand lends its bytes; a temporary one cannot, since
    // the view would outlive them.
    // clang-format off
    operator Titre() const & requires std::same_as<Texte, QByteArray>;
    operator Titre() const && requires std::same_as<Texte, QByteArray> = delete;
    // clang-format on
};

template <class Texte> struct CreditsEmissionAvec {
    quint8 TypeEmission = 0;
    Texte NomOriginal;
    quint8 Jour = 0;
    quint8 Mois = 0;
    qint16 Annee = 0;
    quint8 NumChaine = 0;
    // Further channels, one byte each; the single value 255 means none.
    Texte AutresChaines;
    Texte Origine;
    qint16 NbEpisodes = 0;
    quint8 Duree = 0;
};

template <class Texte> struct AuteursGeneriqueAvec {
    Texte Interpretes;
    Texte Parolier;
    Texte Compositeur;
    Texte Editeur;
};

template <class Texte> struct VolumeCollectionAvec {
    quint8 Numero = 0;
    Texte Divers3;
};

template <class Texte> struct AnnexeAvec {
    qint16 Valeur = 0;
    Texte Texte1;
    Texte Texte2;
    Texte Texte3;
};

using CreditsEmission = CreditsEmissionAvec<TexteEmprunte>;
using AuteursGenerique = AuteursGeneriqueAvec<TexteEmprunte>;
using VolumeCollection = VolumeCollectionAvec<TexteEmprunte>;
using Annexe = AnnexeAvec<TexteEmprunte>;
using CreditsEmissionLibre = CreditsEmissionAvec<QByteArray>;
using AuteursGeneriqueLibre = AuteursGeneriqueAvec<QByteArray>;
using VolumeCollectionLibre = VolumeCollectionAvec<QByteArray>;
using AnnexeLibre = AnnexeAvec<QByteArray>;

// One theme song, its fields in file order.
template <class Texte> struct GeneriqueAvec {
    Texte NomFichier;
    Variant DateFiche;
    Texte Divers1;
    quint8 Lettre = 0;
    quint8 Genre = 0;
    quint8 Etat = 0;
    Texte Intitule;
    Texte Paroles;
    Texte Complement;
    quint8 AvecCredits = 0;
    CreditsEmissionAvec<Texte> Credits;
    quint8 AvecGenerique = 0;
    AuteursGeneriqueAvec<Texte> Auteurs;
    quint8 Divers2 = 0;
    quint8 IndexTitre = 0;
    quint8 DansCollection = 0;
    VolumeCollectionAvec<Texte> Volume;
    quint8 Divers4 = 0;
    Texte Divers5;
    quint8 Divers6 = 0;
    Texte Divers7;
    std::array<AnnexeAvec<Texte>, 2> Annexes;

    // clang-format off
    operator Generique() const & requires std::same_as<Texte, QByteArray>;
    operator Generique() const && requires std::same_as<Texte, QByteArray> = delete;
    // clang-format on
};

// Every field of `s` into `d`, each text through `texte`.
template <class De, class Vers, class F>
void CopierChamps(const TitreAvec<De> &s, TitreAvec<Vers> &d, F texte)
{
    d.Nom = texte(s.Nom);
    d.Divers = texte(s.Divers);
}

template <class De, class Vers, class F>
void CopierChamps(const GeneriqueAvec<De> &s, GeneriqueAvec<Vers> &d, F texte)
{
    d.NomFichier = texte(s.NomFichier);
    d.DateFiche = s.DateFiche;
    d.Divers1 = texte(s.Divers1);
    d.Lettre = s.Lettre;
    d.Genre = s.Genre;
    d.Etat = s.Etat;
    d.Intitule = texte(s.Intitule);
    d.Paroles = texte(s.Paroles);
    d.Complement = texte(s.Complement);
    d.AvecCredits = s.AvecCredits;
    d.Credits.TypeEmission = s.Credits.TypeEmission;
    d.Credits.NomOriginal = texte(s.Credits.NomOriginal);
    d.Credits.Jour = s.Credits.Jour;
    d.Credits.Mois = s.Credits.Mois;
    d.Credits.Annee = s.Credits.Annee;
    d.Credits.NumChaine = s.Credits.NumChaine;
    d.Credits.AutresChaines = texte(s.Credits.AutresChaines);
    d.Credits.Origine = texte(s.Credits.Origine);
    d.Credits.NbEpisodes = s.Credits.NbEpisodes;
    d.Credits.Duree = s.Credits.Duree;
    d.AvecGenerique = s.AvecGenerique;
    d.Auteurs.Interpretes = texte(s.Auteurs.Interpretes);
    d.Auteurs.Parolier = texte(s.Auteurs.Parolier);
    d.Auteurs.Compositeur = texte(s.Auteurs.Compositeur);
    d.Auteurs.Editeur = texte(s.Auteurs.Editeur);
    d.Divers2 = s.Divers2;
    d.IndexTitre = s.IndexTitre;
    d.DansCollection = s.DansCollection;
    d.Volume.Numero = s.Volume.Numero;
    d.Volume.Divers3 = texte(s.Volume.Divers3);
    d.Divers4 = s.Divers4;
    d.Divers5 = texte(s.Divers5);
    d.Divers6 = s.Divers6;
    d.Divers7 = texte(s.Divers7);
    for (int k = 0; k < 2; ++k) {
        d.Annexes[k].Valeur = s.Annexes[k].Valeur;
        d.Annexes[k].Texte1 = texte(s.Annexes[k].Texte1);
        d.Annexes[k].Texte2 = texte(s.Annexes[k].Texte2);
        d.Annexes[k].Texte3 = texte(s.Annexes[k].Texte3);
    }
}

inline TexteEmprunte Emprunter(const QByteArray &octets)
{
    return TexteEmprunte(octets.constData(), octets.size());
}
inline QByteArray Garder(TexteEmprunte texte) { return texte.toByteArray(); }

// clang-format off
template <class Texte>
TitreAvec<Texte>::operator Titre() const & requires std::same_as<Texte, QByteArray>
// clang-format on
{
    Titre t;
    CopierChamps(*this, t, Emprunter);
    return t;
}

// clang-format off
template <class Texte>
GeneriqueAvec<Texte>::operator Generique() const & requires std::same_as<Texte, QByteArray>
// clang-format on
{
    Generique g;
    CopierChamps(*this, g, Emprunter);
    return g;
}

// A copy of a collection's record that owns its bytes.
inline TitreLibre CopieLibre(const Titre &t)
{
    TitreLibre l;
    CopierChamps(t, l, Garder);
    return l;
}
inline GeneriqueLibre CopieLibre(const Generique &g)
{
    GeneriqueLibre l;
    CopierChamps(g, l, Garder);
    return l;
}

// Copies of a collection's records that own their bytes.
template <class R> auto CopiesLibres(const QVector<R> &records)
{
    QVector<decltype(CopieLibre(records.first()))> l;
    l.reserve(records.size());
    for (const R &r : records)
        l.append(CopieLibre(r));
    return l;
}

} // namespace tirlou
