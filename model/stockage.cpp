#include "model/stockage.h"

#include <bit>
#include <cstring>

#include <QtEndian>

namespace tirlou {

namespace {

// The fields of an entry in file order, as far as their sizes go: a text
// (its rank among the texts), the date, the list, or numbers taking a fixed
// count of bytes.
enum : quint8 { kVariant = 100, kListe = 101, kOctets = 200 };
constexpr quint8 Octets(int n) { return quint8(kOctets + n); }
constexpr quint8 T(ChampTexte k) { return quint8(k); }

constexpr quint8 kDisposition[] = {
    T(ChampTexte::NomFichier),
    kVariant,
    T(ChampTexte::Divers1),
    Octets(3), // Lettre, Genre, Etat
    T(ChampTexte::Intitule),
    T(ChampTexte::Paroles),
    T(ChampTexte::Complement),
    Octets(2), // AvecCredits, TypeEmission
    T(ChampTexte::NomOriginal),
    Octets(5), // Jour, Mois, Annee, NumChaine
    kListe,
    T(ChampTexte::Origine),
    Octets(4), // NbEpisodes, Duree, AvecGenerique
    T(ChampTexte::Interpretes),
    T(ChampTexte::Parolier),
    T(ChampTexte::Compositeur),
    T(ChampTexte::Editeur),
    Octets(4), // Divers2, IndexTitre, DansCollection, Numero
    T(ChampTexte::Divers3),
    Octets(1), // Divers4
    T(ChampTexte::Divers5),
    Octets(1), // Divers6
    T(ChampTexte::Divers7),
    Octets(2), // Valeur
    T(ChampTexte::Annexe0Texte1),
    T(ChampTexte::Annexe0Texte2),
    T(ChampTexte::Annexe0Texte3),
    Octets(2), // Valeur
    T(ChampTexte::Annexe1Texte1),
    T(ChampTexte::Annexe1Texte2),
    T(ChampTexte::Annexe1Texte3),
};

// Bytes of a variant's payload in the file; a text's count included.
qint64 TaillePayload(quint16 type, quint64 valeur)
{
    switch (type) {
    case VarEntier16:
    case VarBooleen: return 2;
    case VarEntier32:
    case VarReel32: return 4;
    case VarReel64:
    case VarDate:
    case VarMonnaie: return 8;
    case VarOctet: return 1;
    case VarTexte: return 2 + qint64(valeur);
    default: return 0;
    }
}

// Where each text starts (its first byte, past its count), from the record's
// first byte; the walk stops after text `jusqua`. Positions are numbers, not
// addresses: past a field the file did not hold they point nowhere, and such
// a text is empty.
void Positions(const GeneriqueStocke &g, qint64 *positions, int jusqua)
{
    qint64 p = 0;
    for (quint8 pas : kDisposition) {
        if (pas < NombreTextesGenerique) {
            positions[pas] = p + 2;
            if (pas == jusqua)
                return;
            p += 2 + g.Longueurs[pas];
        } else if (pas == kVariant) {
            p += 2 + TaillePayload(g.TypeDate, g.ValeurDate);
        } else if (pas == kListe) {
            p += 2
                 + (g.DimensionsListe ? 8 * qint64(g.DimensionsListe) + qint64(g.ElementsListe)
                                      : 0);
        } else {
            p += pas - kOctets;
        }
    }
}

// The variant's own place: past the entry's key.
qint64 PositionDate(const GeneriqueStocke &g) { return 2 + g.Longueurs[0]; }

TexteEmprunte Vue(const char *debut, qint64 position, qsizetype taille)
{
    return taille > 0 ? TexteEmprunte(debut + position, taille) : TexteEmprunte();
}

template <typename E> void Ajouter(QByteArray &o, E v)
{
    char b[sizeof(E)];
    qToLittleEndian(v, b);
    o.append(b, sizeof(E));
}

void CoderTexte(QByteArray &o, QByteArrayView s)
{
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
    Ajouter(o, quint16(1));
    Ajouter(o, quint32(elements.size()));
    Ajouter(o, qint32(0));
    o.append(elements.data(), elements.size());
}

} // namespace

Variant VariantStocke(quint16 type, quint64 valeur, QByteArrayView texte)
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

Titre Deplier(const TitreStocke &t)
{
    Titre r;
    r.Nom = Vue(t.Debut, 2, t.Nom);
    r.Divers = Vue(t.Debut, 4 + qint64(t.Nom), t.Divers);
    return r;
}

TexteEmprunte Champ(const GeneriqueStocke &g, ChampTexte k)
{
    const int rang = int(k);
    if (g.Longueurs[rang] == 0)
        return {};
    qint64 positions[NombreTextesGenerique];
    Positions(g, positions, rang);
    return TexteEmprunte(g.Debut + positions[rang], g.Longueurs[rang]);
}

Generique Deplier(const GeneriqueStocke &s)
{
    qint64 p[NombreTextesGenerique];
    Positions(s, p, NombreTextesGenerique);
    const auto texte = [&](ChampTexte k) { return Vue(s.Debut, p[int(k)], s.Longueurs[int(k)]); };
    Generique g;
    g.NomFichier = texte(ChampTexte::NomFichier);
    if (s.TypeDate != VarVide) {
        const qint64 date = PositionDate(s);
        g.DateFiche = VariantStocke(
            s.TypeDate, s.ValeurDate,
            s.TypeDate == VarTexte ? QByteArrayView(Vue(s.Debut, date + 4, qsizetype(s.ValeurDate)))
                                   : QByteArrayView());
    }
    g.Divers1 = texte(ChampTexte::Divers1);
    g.Lettre = s.Lettre;
    g.Genre = s.Genre;
    g.Etat = s.Etat;
    g.Intitule = texte(ChampTexte::Intitule);
    g.Paroles = texte(ChampTexte::Paroles);
    g.Complement = texte(ChampTexte::Complement);
    g.AvecCredits = s.AvecCredits;
    CreditsEmission &c = g.Credits;
    c.TypeEmission = s.TypeEmission;
    c.NomOriginal = texte(ChampTexte::NomOriginal);
    c.Jour = s.Jour;
    c.Mois = s.Mois;
    c.Annee = s.Annee;
    c.NumChaine = s.NumChaine;
    if (s.ElementsListe > 0) {
        // Past the count of the text before it, its bytes and the numbers.
        const qint64 liste = p[int(ChampTexte::NomOriginal)]
                             + s.Longueurs[int(ChampTexte::NomOriginal)] + 5;
        c.AutresChaines = TexteEmprunte(s.Debut + liste + 2 + 8 * qint64(s.DimensionsListe),
                                        qsizetype(s.ElementsListe));
    }
    c.Origine = texte(ChampTexte::Origine);
    c.NbEpisodes = s.NbEpisodes;
    c.Duree = s.Duree;
    g.AvecGenerique = s.AvecGenerique;
    g.Auteurs.Interpretes = texte(ChampTexte::Interpretes);
    g.Auteurs.Parolier = texte(ChampTexte::Parolier);
    g.Auteurs.Compositeur = texte(ChampTexte::Compositeur);
    g.Auteurs.Editeur = texte(ChampTexte::Editeur);
    g.Divers2 = s.Divers2;
    g.IndexTitre = s.IndexTitre;
    g.DansCollection = s.DansCollection;
    g.Volume.Numero = s.Numero;
    g.Volume.Divers3 = texte(ChampTexte::Divers3);
    g.Divers4 = s.Divers4;
    g.Divers5 = texte(ChampTexte::Divers5);
    g.Divers6 = s.Divers6;
    g.Divers7 = texte(ChampTexte::Divers7);
    for (int k = 0; k < 2; ++k) {
        Annexe &a = g.Annexes[k];
        const int t = int(ChampTexte::Annexe0Texte1) + 3 * k;
        a.Valeur = s.Valeurs[k];
        a.Texte1 = texte(ChampTexte(t));
        a.Texte2 = texte(ChampTexte(t + 1));
        a.Texte3 = texte(ChampTexte(t + 2));
    }
    return g;
}

void Coder(QByteArray &o, const Variant &v)
{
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
