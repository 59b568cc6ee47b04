/*
 * Converts records between the compact stored form and the file's byte layout. Unfolding works out
 * where each text starts from the lengths and numbers kept in the stored record, then makes views
 * of the bytes from `Debut` on; only a date's text is copied. Coding goes the other way and
 * appends field after field, little-endian, each text behind its 16-bit count. Both sides rest on
 * the order and widths that `disposition` describes, so a field changed on one side alone shifts
 * every text after it.
 */
#include "model/stockage.h"

#include <bit>
#include <cstring>

#include <QtEndian>

namespace tirlou {

namespace {

using namespace disposition;

// One pass gives every place, where `Position` would add up the earlier lengths again for each
// text. With a `NomFichier` of 5 bytes and a date payload of 8, text 1 starts at 6 + 5 + 8 = 19.
void Positions(const GeneriqueStocke &g, qint64 (&positions)[NombreTextesGenerique])
{
    const qint64 date = TaillePayload(g.TypeDate, g.ValeurDate);
    const qint64 liste = TailleListe(g);
    qint64 longueurs = 0;
    for (int k = 0; k < NombreTextesGenerique; ++k) {
        positions[k] = kFixes[k] + longueurs + (k >= kApresDate ? date : 0)
                       + (k >= kApresListe ? liste : 0);
        // Added after the place is written: a text's own length only moves the texts that follow
        // it.
        longueurs += g.Longueurs[k];
    }
}

// The variant's own place: past the entry's key.
qint64 PositionDate(const GeneriqueStocke &g) { return 2 + g.Longueurs[0]; }

// For an empty text the address is not even formed, since `position` may lie past the bytes when
// the file stopped before that field.
TexteEmprunte Vue(const char *debut, qint64 position, qsizetype taille)
{
    return taille > 0 ? TexteEmprunte(debut + position, taille) : TexteEmprunte();
}

// The argument's type sets how many bytes are written, so callers cast to the width the file
// needs.
template <typename E> void Ajouter(QByteArray &o, E v)
{
    char b[sizeof(E)];
    qToLittleEndian(v, b);
    o.append(b, sizeof(E));
}

void CoderTexte(QByteArray &o, QByteArrayView s)
{
    // A larger size would be cut to 16 bits, and the reader would then take the end of the text
    // for the next fields; the program stops instead.
    if (s.size() > 0xFFFF)
        qFatal("a text of %lld bytes does not fit a 16-bit count", qint64(s.size()));
    Ajouter(o, quint16(s.size()));
    o.append(s.data(), s.size());
}

// A one-dimension list from 0, or one never sized when it holds nothing.
void CoderListe(QByteArray &o, QByteArrayView elements)
{
    if (elements.isEmpty()) {
        Ajouter(o, quint16(0));
        return;
    }
    // One dimension, its count and its lower bound: 3 elements take 2 + 8 + 3 = 13 bytes, as
    // `TailleListe` counts them. A list read with several dimensions is thus written back as a
    // flat one.
    Ajouter(o, quint16(1));
    Ajouter(o, quint32(elements.size()));
    Ajouter(o, qint32(0));
    o.append(elements.data(), elements.size());
}

// `valeur` holds zero-extended bits, so they are narrowed to the type's width before the sign is
// read: 0xFFFF as a `VarEntier16` gives -1, not 65535.
inline Variant Valeur(quint16 type, quint64 valeur, QByteArrayView texte)
{
    Variant v;
    v.Type = type;
    switch (type) {
    case VarEntier16:
    case VarBooleen: v.Nombre = qint16(quint16(valeur)); break;
    case VarEntier32: v.Nombre = qint32(quint32(valeur)); break;
    case VarReel32: v.Nombre = std::bit_cast<float>(quint32(valeur)); break;
    case VarReel64:
    case VarDate: v.Nombre = std::bit_cast<double>(valeur); break;
    case VarMonnaie:
        // Counted in ten-thousandths: 12500 reads as 1.25. The integer is kept too, because
        // `Coder` writes it back exactly where a double could round it.
        v.Monnaie = qint64(valeur);
        v.Nombre = static_cast<double>(v.Monnaie) / 10000.0;
        break;
    case VarOctet: v.Nombre = quint8(valeur); break;
    case VarTexte:
        if (!texte.isEmpty())
            v.Texte = texte.toByteArray();
        break;
    default: break;
    }
    return v;
}

} // namespace

Variant VariantStocke(quint16 type, quint64 valeur, QByteArrayView texte)
{
    return Valeur(type, valeur, texte);
}

// `Debut` is at the first count, so a `Nom` of 5 bytes puts `Divers` at 4 + 5 = 9, past both
// counts.
Titre Deplier(const TitreStocke &t)
{
    Titre r;
    r.Nom = Vue(t.Debut, 2, t.Nom);
    r.Divers = Vue(t.Debut, 4 + qint64(t.Nom), t.Divers);
    return r;
}

// Two places are not in `p`. The date's text lies 4 bytes past the date's start, after its type
// code and count. The list's elements lie past its dimension count and 8 bytes a dimension, so 10
// bytes in for a single dimension. The texts returned are valid only while the stored bytes are.
Generique Deplier(const GeneriqueStocke &s)
{
    qint64 p[NombreTextesGenerique];
    Positions(s, p);
    const auto texte = [&](ChampTexte k) { return Vue(s.Debut, p[int(k)], s.Longueurs[int(k)]); };
    const auto annexe = [&](int k) {
        // Relies on `ChampTexte` keeping each annex's three texts together, and the second annex
        // right after the first.
        const int t = int(ChampTexte::Annexe0Texte1) + 3 * k;
        return Annexe{.Valeur = s.Valeurs[k],
                      .Texte1 = texte(ChampTexte(t)),
                      .Texte2 = texte(ChampTexte(t + 1)),
                      .Texte3 = texte(ChampTexte(t + 2))};
    };
    // Past the text before it and the numbers.
    const qint64 liste = p[int(ChampTexte::NomOriginal)] + s.Longueurs[int(ChampTexte::NomOriginal)]
                         + 5;
    // Every field written once: the record is made at every read.
    return Generique{
        .NomFichier = texte(ChampTexte::NomFichier),
        .DateFiche = s.TypeDate == VarVide
                         ? Variant()
                         : Valeur(s.TypeDate, s.ValeurDate,
                                  s.TypeDate == VarTexte ? QByteArrayView(
                                      Vue(s.Debut, PositionDate(s) + 4, qsizetype(s.ValeurDate)))
                                                         : QByteArrayView()),
        .Divers1 = texte(ChampTexte::Divers1),
        .Lettre = s.Lettre,
        .Genre = s.Genre,
        .Etat = s.Etat,
        .Intitule = texte(ChampTexte::Intitule),
        .Paroles = texte(ChampTexte::Paroles),
        .Complement = texte(ChampTexte::Complement),
        .AvecCredits = s.AvecCredits,
        .Credits = {.TypeEmission = s.Credits.TypeEmission,
                    .NomOriginal = texte(ChampTexte::NomOriginal),
                    .Jour = s.Credits.Jour,
                    .Mois = s.Credits.Mois,
                    .Annee = s.Credits.Annee,
                    .NumChaine = s.Credits.NumChaine,
                    .AutresChaines = Vue(s.Debut, liste + 2 + 8 * qint64(s.DimensionsListe),
                                         qsizetype(s.ElementsListe)),
                    .Origine = texte(ChampTexte::Origine),
                    .NbEpisodes = s.Credits.NbEpisodes,
                    .Duree = s.Credits.Duree},
        .AvecGenerique = s.AvecGenerique,
        .Auteurs = {.Interpretes = texte(ChampTexte::Interpretes),
                    .Parolier = texte(ChampTexte::Parolier),
                    .Compositeur = texte(ChampTexte::Compositeur),
                    .Editeur = texte(ChampTexte::Editeur)},
        .Divers2 = s.Divers2,
        .IndexTitre = s.IndexTitre,
        .DansCollection = s.DansCollection,
        .Volume = {.Numero = s.Numero, .Divers3 = texte(ChampTexte::Divers3)},
        .Divers4 = s.Divers4,
        .Divers5 = texte(ChampTexte::Divers5),
        .Divers6 = s.Divers6,
        .Divers7 = texte(ChampTexte::Divers7),
        .Annexes = {annexe(0), annexe(1)},
    };
}

void Coder(QByteArray &o, const Variant &v)
{
    // A type without a case below writes its code alone, with no payload.
    Ajouter(o, v.Type);
    switch (v.Type) {
    case VarEntier16:
    case VarBooleen: Ajouter(o, qint16(v.Nombre)); break;
    case VarEntier32: Ajouter(o, qint32(v.Nombre)); break;
    case VarReel32: Ajouter(o, std::bit_cast<quint32>(float(v.Nombre))); break;
    case VarReel64:
    case VarDate: Ajouter(o, std::bit_cast<quint64>(v.Nombre)); break;
    case VarMonnaie: Ajouter(o, v.Monnaie); break;
    case VarTexte: CoderTexte(o, v.Texte); break;
    case VarOctet: Ajouter(o, quint8(v.Nombre)); break;
    default: break;
    }
}

void Coder(QByteArray &o, const Titre &t)
{
    CoderTexte(o, t.Nom);
    CoderTexte(o, t.Divers);
}

// Every field is written whatever `AvecCredits` and `AvecGenerique` say, because the places are
// computed without looking at those flags.
void Coder(QByteArray &o, const Generique &g)
{
    CoderTexte(o, g.NomFichier);
    Coder(o, g.DateFiche);
    CoderTexte(o, g.Divers1);
    for (quint8 v : {g.Lettre, g.Genre, g.Etat})
        Ajouter(o, v);
    CoderTexte(o, g.Intitule);
    CoderTexte(o, g.Paroles);
    CoderTexte(o, g.Complement);
    Ajouter(o, g.AvecCredits);
    const CreditsEmission &c = g.Credits;
    Ajouter(o, c.TypeEmission);
    CoderTexte(o, c.NomOriginal);
    Ajouter(o, c.Jour);
    Ajouter(o, c.Mois);
    Ajouter(o, c.Annee);
    Ajouter(o, c.NumChaine);
    CoderListe(o, c.AutresChaines);
    CoderTexte(o, c.Origine);
    Ajouter(o, c.NbEpisodes);
    Ajouter(o, c.Duree);
    Ajouter(o, g.AvecGenerique);
    const AuteursGenerique &a = g.Auteurs;
    for (const TexteEmprunte *t : {&a.Interpretes, &a.Parolier, &a.Compositeur, &a.Editeur})
        CoderTexte(o, *t);
    // These four bytes are the 4 in the gap before `Divers3`.
    for (quint8 v : {g.Divers2, g.IndexTitre, g.DansCollection, g.Volume.Numero})
        Ajouter(o, v);
    CoderTexte(o, g.Volume.Divers3);
    Ajouter(o, g.Divers4);
    CoderTexte(o, g.Divers5);
    Ajouter(o, g.Divers6);
    CoderTexte(o, g.Divers7);
    for (const Annexe &x : g.Annexes) {
        Ajouter(o, x.Valeur);
        CoderTexte(o, x.Texte1);
        CoderTexte(o, x.Texte2);
        CoderTexte(o, x.Texte3);
    }
}

} // namespace tirlou
