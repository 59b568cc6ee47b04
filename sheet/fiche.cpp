/*
 * Builds a sheet by appending to one QString from top to bottom: heading, title, lyrics, an
 * optional complement, the credits block and the closing lines. The overload taking a PlacesFiche
 * does the work and the others end in it. Diffusion and its helpers return finished pieces, while
 * Auteurs appends in place because its positions count from the start of the sheet. A position is
 * the string's length just before a value goes in, so nothing may be inserted ahead of it
 * afterwards.
 */
#include "sheet/fiche.h"

#include <tuple>

#include "model/cp1252.h"
#include "model/etiquettes.h"
#include "model/reglages.h"

namespace tirlou {

namespace {

const QString kFin = QStringLiteral("\r\n");
// Carries its own line end, so it adds 57 characters. It is built from kFin, which must stay
// defined before it.
const QString kSeparateur = QString(55, u'=') + kFin;

QString Nombre(qint64 n) { return QString::number(n); }

// The kind of show underlined: "Série :" over 7 hyphens.
QString SousTitreEmission(quint8 type)
{
    const QString *nom = NomTypeEmission(type);
    if (!nom)
        return {};
    const QString titre = *nom + QStringLiteral(" :");
    return kFin + kFin + titre + kFin + QString(titre.size(), u'-') + kFin;
}

// Day and month are left out separately when unusable: day 1, month 2, 1985 gives "1er février
// 1985", while day 0, month 0 gives just "1985".
QString PremiereDiffusion(const CreditsEmission &c, int annee)
{
    static const char16_t *const kMois[12] = {
        u"janvier ", u"février ", u"mars ",      u"avril ",   u"mai ",      u"juin ",
        u"juillet ", u"août ",    u"septembre ", u"octobre ", u"novembre ", u"décembre ",
    };
    QString s = QStringLiteral(u"\r\n         Première diffusion : ");
    if (c.Jour == 1)
        s += QStringLiteral("1er ");
    else if (c.Jour != 0)
        s += Nombre(c.Jour) + u' ';
    // The check also guards the table index; the names carry their trailing space, so a skipped
    // month leaves no gap.
    if (c.Mois >= 1 && c.Mois <= 12)
        s += QString::fromUtf16(kMois[c.Mois - 1]);
    s += Nombre(annee) + kFin;
    return s;
}

// The main channel, then the further ones; a channel number past the table
// leaves the line out.
QString Chaines(const CreditsEmission &c)
{
    const QString *principale = NomChaine(c.NumChaine);
    if (!principale)
        return {};
    QString s = QStringLiteral(u"\r\n     Chaîne(s) de diffusion : ") + *principale;
    for (const QString &nom : NomsAutresChaines(c))
        s += QStringLiteral(", ") + nom;
    return s + kFin;
}

QString Diffusion(const CreditsEmission &c)
{
    QString s = SousTitreEmission(c.TypeEmission);
    if (!c.NomOriginal.isEmpty())
        s += QStringLiteral("\r\n               Nom original : ") + Decoder1252(c.NomOriginal)
             + kFin;
    // Without a year the whole line goes, even if a day or month is set.
    if (const auto annee = AnneeDiffusion(c))
        s += PremiereDiffusion(c, *annee);
    // A main channel of 0 also suppresses the further channels.
    if (c.NumChaine != 0)
        s += Chaines(c);
    if (!c.Origine.isEmpty()) {
        s += c.TypeEmission == 1 ? QStringLiteral("\r\n            Présentateur(s) : ")
                                 : QStringLiteral("\r\n                    Origine : ");
        s += Decoder1252(c.Origine) + kFin;
    }
    if (c.NbEpisodes != 0) {
        s += QStringLiteral(u"\r\n          Nombre d'épisodes : ") + Nombre(c.NbEpisodes);
        // The length is printed only beside an episode count: 12 and 26 give "12 épisodes de 26
        // minutes".
        if (c.Duree != 0)
            s += QStringLiteral(u" épisodes de ") + Nombre(c.Duree) + QStringLiteral(" minutes");
        else
            s += QStringLiteral(u" épisodes");
        s += kFin;
    }
    return s;
}

// The theme part, appended to `s`; the places of its values noted.
void Auteurs(QString &s, const AuteursGenerique &a, PlacesFiche &places)
{
    s += QStringLiteral(u"\r\n\r\nGénérique :\r\n-----------\r\n");
    // Each label is 30 characters wide after its CR LF, the same as the margin in IndenterLignes;
    // change both together or continuation lines lose their alignment.
    const std::tuple<const char16_t *, const TexteEmprunte *, qsizetype *> lignes[] = {
        {u"\r\n              Interprète(s) : ", &a.Interpretes, &places.Interpretes},
        {u"\r\n                    Paroles : ", &a.Parolier, &places.Parolier},
        {u"\r\n                    Musique : ", &a.Compositeur, &places.Compositeur},
        {u"\r\n       Productions/Éditions : ", &a.Editeur, &places.Editeur},
    };
    for (const auto &[etiquette, valeur, place] : lignes) {
        if (valeur->isEmpty())
            continue;
        s += QString::fromUtf16(etiquette);
        *place = s.size();
        s += IndenterLignes(Decoder1252(*valeur)) + kFin;
    }
}

} // namespace

QString IndenterLignes(const QString &texte)
{
    static const QString kMarge(30, u' ');
    QString r;
    r.reserve(texte.size());
    qsizetype debut = 0;
    // Resuming at p + 2 steps past the pair just copied; a lone CR or LF is not a break here.
    // "A\r\nB" becomes "A\r\n", 30 spaces, "B".
    for (qsizetype p; (p = texte.indexOf(kFin, debut)) >= 0; debut = p + 2) {
        r += QStringView(texte).mid(debut, p + 2 - debut);
        r += kMarge;
    }
    r += QStringView(texte).mid(debut);
    return r;
}

QString FicheTexte(const Generique &g)
{
    PlacesFiche places;
    return FicheTexte(g, places);
}

QString FicheTexte(const Generique &g, PlacesFiche &places)
{
    places = PlacesFiche();
    QString s;
    s += QStringLiteral("            The FrOuZ's ToNiTrUs Collection\r\n") + kSeparateur + kFin;
    // Always 104: 45 characters of heading line, 57 of separator and 2 of blank line.
    places.Intitule = s.size();
    s += Decoder1252(Majuscules1252(g.Intitule)) + kFin + kFin;
    places.Paroles = s.size();
    s += Decoder1252(g.Paroles) + kFin + kFin + kSeparateur;
    if (!g.Complement.isEmpty())
        s += kFin + Decoder1252(g.Complement) + kFin + kSeparateur + kFin;
    // Only the value 1 switches a part on; the heading appears when either does.
    if (g.AvecCredits == 1 || g.AvecGenerique == 1) {
        s += QStringLiteral(
            u"\r\n                         Crédits\r\n                         =======");
        if (g.AvecCredits == 1)
            s += Diffusion(g.Credits);
        if (g.AvecGenerique == 1)
            Auteurs(s, g.Auteurs, places);
        s += kFin + kSeparateur;
    }
    // A sheet date that is no date is left out, line and all.
    if (const auto jour = JourDe(g.DateFiche))
        s += QStringLiteral(u"             Fiche modifiée le %1/%2/%3\r\n")
                 .arg(jour->day())
                 .arg(jour->month())
                 .arg(jour->year(), 4, 10, QLatin1Char('0'));
    s += QStringLiteral("    Site web d'origine -> ") + AdresseSite() + kFin;
    // Volume numbers are stored from 0: 0 prints as vol.1.
    if (g.DansCollection != 0)
        s += QStringLiteral(u"   Présent dans The FrOuZ's ToNiTrUs Collection vol.")
             + Nombre(g.Volume.Numero + 1) + kFin;
    return s;
}

QString FicheTexte(const Collection &c, int index)
{
    if (index < 0 || index > c.DernierGenerique())
        return {};
    return FicheTexte(c.Generiques[index]);
}

} // namespace tirlou
