/*
 * Turns byte stretches found in a stored field into character stretches of the sheet built from
 * it. MarquesFiche has FicheTexte report where the field starts, shifts each stretch that
 * Occurrences finds by that start, and for credits first corrects the offsets through Indente.
 */
#include "sheet/marques.h"

#include "model/cp1252.h"
#include "sheet/fiche.h"

namespace tirlou {

namespace {

qsizetype PlaceDuChamp(const PlacesFiche &p, int mode)
{
    switch (mode) {
    case ModeTitre: return p.Intitule;
    case ModeParoles: return p.Paroles;
    case ModeInterprete: return p.Interpretes;
    case ModeAuteur: return p.Parolier;
    case ModeCompositeur: return p.Compositeur;
    case ModeEditeur: return p.Editeur;
    default: return -1; // the key is not on the sheet
    }
}

// Where byte `octet` of a credit stands in its indented value: 30 spaces
// follow each CR LF before it.
qsizetype Indente(QByteArrayView champ, qsizetype octet)
{
    qsizetype decalage = 0;
    // Counts only pairs that end before `octet`: in "A\r\nB" byte 2, the LF, stays at 2 while byte
    // 3 goes to 33.
    for (qsizetype i = 0; i + 1 < octet; ++i)
        if (champ[i] == '\r' && champ[i + 1] == '\n')
            decalage += 30;
    return octet + decalage;
}

} // namespace

QVector<Occurrence> MarquesFiche(const Generique &g, QByteArrayView chaine, int mode)
{
    const TexteEmprunte *champ = ChampRecherche(g, mode);
    if (!champ)
        return {};
    PlacesFiche places;
    // Called only for the places; the text is dropped.
    FicheTexte(g, places);
    const qsizetype debut = PlaceDuChamp(places, mode);
    if (debut < 0)
        return {};
    const bool indente = mode >= ModeInterprete;
    QVector<Occurrence> marques;
    for (const Occurrence &o : Occurrences(*champ, chaine, mode)) {
        if (o.Longueur == 0)
            continue;
        if (!indente) {
            marques.append({debut + o.Debut, o.Longueur});
            continue;
        }
        const qsizetype a = Indente(*champ, o.Debut);
        // Maps the last byte, not the end: a match on "A\r\n" then stops at 3 instead of taking in
        // the 30 spaces after it.
        const qsizetype b = Indente(*champ, o.Debut + o.Longueur - 1) + 1;
        marques.append({debut + a, b - a});
    }
    return marques;
}

QVector<Occurrence> MarquesFiche(const Generique &g, QStringView chaine, int mode)
{
    QByteArray octets;
    if (!Encoder1252(chaine, octets))
        return {};
    return MarquesFiche(g, QByteArrayView(octets), mode);
}

} // namespace tirlou
