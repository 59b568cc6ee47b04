/*
 * Writes a loaded collection as one JSON document or as CSV rows. Both formats walk the stored
 * entries in order and push their fields through a SortieUtf8, which passes blocks of bytes to the
 * caller's Ecriture; the overloads returning a QByteArray just append those blocks. Derived values
 * come from the shared helpers, and one that is absent becomes null in JSON and an empty field in
 * CSV. ExporterParoles and ReprendreParoles convert lyrics one way and back.
 */
#include "export/exportation.h"

#include <cmath>

#include "export/champs.h"
#include "model/cp1252.h"
#include "model/etiquettes.h"

namespace tirlou {

namespace {

void ValeurJson(SortieUtf8 &o, const Variant &v)
{
    const Valeur valeur = ValeurDe(v);
    switch (valeur.sorte) {
    case Valeur::Rien: o.Brut("null"); return;
    case Valeur::Texte: o.Texte(v.Texte); return;
    // The quotes are written by hand: an ISO date holds only digits, '-', ':', 'T' and '.', so
    // nothing in it needs escaping.
    case Valeur::Date:
        o.Car('"');
        o.Octets(valeur.iso);
        o.Car('"');
        return;
    case Valeur::Nombre: o.Reel(v.Nombre); return;
    }
}

// Each kind must produce exactly one field, even when there is no value, or the rest of the row
// would shift under the wrong headings.
void ValeurCsv(SortieUtf8 &o, const Variant &v)
{
    const Valeur valeur = ValeurDe(v);
    switch (valeur.sorte) {
    case Valeur::Rien: o.Separer(); return;
    case Valeur::Texte: o.ChampCsv(v.Texte); return;
    case Valeur::Date: o.ChampCsv(valeur.iso); return;
    case Valeur::Nombre:
        o.Separer();
        o.Reel(v.Nombre);
        return;
    }
}

void VariantJson(SortieUtf8 &o, const Variant &v)
{
    o.Ouvrir('{');
    o.Cle("type");
    o.Entier(v.Type);
    o.Cle("valeur");
    ValeurJson(o, v);
    // The ISO text is rounded to the millisecond, so the stored day count goes out beside it. JSON
    // has no infinity or NaN, hence the test.
    if (v.Type == VarDate && std::isfinite(v.Nombre)) {
        o.Cle("jours");
        o.Reel(v.Nombre);
    }
    // The amount is an integer written as a string, because many JSON readers hold numbers as
    // doubles, which are exact only up to 2^53.
    if (v.Type == VarMonnaie) {
        o.Cle("monnaie");
        o.Car('"');
        o.Entier(v.Monnaie);
        o.Car('"');
    }
    o.Fermer('}');
}

// A number and the name the program gives it (null: it names nothing).
void Nomme(SortieUtf8 &o, const char *cle, int numero, const QString *nom)
{
    o.Cle(cle);
    o.Ouvrir('{');
    o.Cle("numero");
    o.Entier(numero);
    o.Cle("texte");
    o.Nom(nom);
    o.Fermer('}');
}

void TexteJson(SortieUtf8 &o, const char *cle, QByteArrayView s)
{
    o.Cle(cle);
    o.Texte(s);
}

// Plain integers of any width choose this overload, since an integral conversion ranks before the
// one to std::optional; only values that may be absent reach the other.
void EntierJson(SortieUtf8 &o, const char *cle, qint64 v)
{
    o.Cle(cle);
    o.Entier(v);
}

// A number of ours, null when there is none.
void EntierJson(SortieUtf8 &o, const char *cle, std::optional<int> v)
{
    o.Cle(cle);
    if (v)
        o.Entier(*v);
    else
        o.Brut("null");
}

void GeneriqueJson(SortieUtf8 &o, const Collection &c, const Generique &g, qsizetype index)
{
    o.ALaLigne();
    o.Element();
    o.Ouvrir('{');
    EntierJson(o, "index", index);
    TexteJson(o, "NomFichier", g.NomFichier);
    o.Cle("DateFiche");
    VariantJson(o, g.DateFiche);
    TexteJson(o, "Divers1", g.Divers1);
    Nomme(o, "Lettre", g.Lettre, NomLettre(g.Lettre));
    Nomme(o, "Genre", g.Genre, NomGenre(g.Genre));
    Nomme(o, "Etat", g.Etat, NomEtat(g.Etat));
    TexteJson(o, "Intitule", g.Intitule);
    // Worked out once, so that the text written and the ParolesCrlf flag cannot disagree.
    const bool crlf = FinsCrlf(g.Paroles);
    o.Cle("Paroles");
    o.Texte(g.Paroles, crlf);
    o.Cle("ParolesCrlf");
    o.Brut(crlf ? "true" : "false");
    TexteJson(o, "Complement", g.Complement);
    // The credits that follow are written whatever this flag says, so a reader of the JSON has to
    // look at it.
    EntierJson(o, "AvecCredits", g.AvecCredits);

    const CreditsEmission &cr = g.Credits;
    o.Cle("Credits");
    o.Ouvrir('{');
    Nomme(o, "TypeEmission", cr.TypeEmission, NomTypeEmission(cr.TypeEmission));
    TexteJson(o, "NomOriginal", cr.NomOriginal);
    EntierJson(o, "Jour", cr.Jour);
    EntierJson(o, "Mois", cr.Mois);
    EntierJson(o, "Annee", cr.Annee);
    o.Cle("AnneeDiffusion");
    if (const auto annee = AnneeDiffusion(cr))
        o.Entier(*annee);
    else
        o.Brut("null");
    Nomme(o, "NumChaine", cr.NumChaine, NomChaine(cr.NumChaine));
    o.Cle("AutresChaines");
    o.Ouvrir('{');
    o.Cle("valeurs");
    o.Ouvrir('[');
    for (char v : cr.AutresChaines) {
        o.Element();
        // char may be signed: without the cast, a byte of 255 could come out as -1.
        o.Entier(quint8(v));
    }
    o.Fermer(']');
    o.Cle("noms");
    o.Ouvrir('[');
    for (const QString &nom : NomsAutresChaines(cr)) {
        o.Element();
        o.Nom(&nom);
    }
    o.Fermer(']');
    o.Fermer('}');
    TexteJson(o, "Origine", cr.Origine);
    EntierJson(o, "NbEpisodes", cr.NbEpisodes);
    EntierJson(o, "Duree", cr.Duree);
    o.Fermer('}');

    EntierJson(o, "AvecGenerique", g.AvecGenerique);
    o.Cle("Auteurs");
    o.Ouvrir('{');
    TexteJson(o, "Interpretes", g.Auteurs.Interpretes);
    TexteJson(o, "Parolier", g.Auteurs.Parolier);
    TexteJson(o, "Compositeur", g.Auteurs.Compositeur);
    TexteJson(o, "Editeur", g.Auteurs.Editeur);
    o.Fermer('}');
    EntierJson(o, "Divers2", g.Divers2);
    o.Cle("IndexTitre");
    // Three views of one link: a stored 5 gives numero 5, index 4 and the name of that title. A
    // stored 0 gives a null index and text; an index past the titles read keeps its number but has
    // a null text.
    o.Ouvrir('{');
    EntierJson(o, "numero", g.IndexTitre);
    EntierJson(o, "index", IndexTitreExporte(g));
    o.Cle("texte");
    if (const auto titre = TitreDe(c, g))
        o.Texte(*titre);
    else
        o.Brut("null");
    o.Fermer('}');
    EntierJson(o, "DansCollection", g.DansCollection);
    o.Cle("Volume");
    o.Ouvrir('{');
    EntierJson(o, "Numero", g.Volume.Numero);
    TexteJson(o, "Divers3", g.Volume.Divers3);
    // Null when DansCollection is 0, even if Numero holds something; otherwise Numero plus one, so
    // a stored 0 shows as volume 1.
    EntierJson(o, "volume", VolumeExporte(g));
    o.Fermer('}');
    EntierJson(o, "Divers4", g.Divers4);
    TexteJson(o, "Divers5", g.Divers5);
    EntierJson(o, "Divers6", g.Divers6);
    TexteJson(o, "Divers7", g.Divers7);
    o.Cle("Annexes");
    o.Ouvrir('[');
    for (const Annexe &a : g.Annexes) {
        o.Element();
        o.Ouvrir('{');
        EntierJson(o, "Valeur", a.Valeur);
        TexteJson(o, "Texte1", a.Texte1);
        TexteJson(o, "Texte2", a.Texte2);
        TexteJson(o, "Texte3", a.Texte3);
        o.Fermer('}');
    }
    o.Fermer(']');
    o.Fermer('}');
}

// The result is a piece of JSON with its quotes included, meant for Brut(); passing it through a
// text method would quote it twice.
const char *CauseArret(Arret a)
{
    switch (a) {
    case Arret::Aucun: return "null";
    case Arret::FinPrematuree: return "\"fin prématurée\"";
    case Arret::Illisible: return "\"donnée illisible\"";
    }
    return "null";
}

} // namespace

// Line ends change only if all of them are CR LF, which keeps the step reversible: "a\r\nb"
// becomes "a\nb" with Crlf true, while a text mixing CR LF and lone LF is left as it is with Crlf
// false.
ParolesExportees ExporterParoles(QByteArrayView paroles)
{
    const bool crlf = FinsCrlf(paroles);
    QString texte = Decoder1252(paroles);
    if (crlf)
        texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return {texte, crlf};
}

// Undoes ExporterParoles. With Crlf set, every LF gets a CR before it, so the text must hold LF
// alone; without it, line ends are encoded as they stand.
bool ReprendreParoles(const ParolesExportees &p, QByteArray &sortie)
{
    if (!p.Crlf)
        return Encoder1252(p.Texte, sortie);
    QString texte = p.Texte;
    texte.replace(u'\n', QStringLiteral("\r\n"));
    return Encoder1252(texte, sortie);
}

void ExporterJson(const Collection &c, const RapportLecture &r, const Ecriture &ecrire)
{
    SortieUtf8 o(ecrire);
    o.Ouvrir('{');
    o.ALaLigne();
    o.Cle("entete");
    o.Ouvrir('{');
    EntierJson(o, "version", c.VersionBase);
    o.Cle("date");
    VariantJson(o, c.LaDate);
    EntierJson(o, "dernierGenerique", c.DernierGenerique());
    EntierJson(o, "dernierTitre", c.DernierTitre());
    o.Fermer('}');
    o.ALaLigne();
    o.Cle("lecture");
    o.Ouvrir('{');
    o.Cle("complete");
    // A reading that stopped early is still exported, with what was read; this flag and the cause
    // tell the reader so.
    o.Brut(r.Cause == Arret::Aucun ? "true" : "false");
    o.Cle("arret");
    o.Brut(CauseArret(r.Cause));
    EntierJson(o, "octet", r.Position);
    // These count the records stored, which the loops below also run over, so they equal the
    // lengths of the two arrays.
    EntierJson(o, "titresLus", c.Titres.Stockes());
    EntierJson(o, "generiquesLus", c.Generiques.Stockes());
    o.Fermer('}');
    o.ALaLigne();
    o.Cle("titres");
    o.Ouvrir('[');
    for (qsizetype i = 0; i < c.Titres.Stockes(); ++i) {
        o.ALaLigne();
        o.Element();
        o.Ouvrir('{');
        TexteJson(o, "Nom", c.Titres[i].Nom);
        TexteJson(o, "Divers", c.Titres[i].Divers);
        o.Fermer('}');
    }
    o.Fermer(']');
    o.ALaLigne();
    o.Cle("generiques");
    o.Ouvrir('[');
    for (qsizetype i = 0; i < c.Generiques.Stockes(); ++i) {
        GeneriqueJson(o, c, c.Generiques[i], i);
        // Done after each entry, so that output goes to the callback as the loop advances instead
        // of piling up for the whole collection.
        o.Vider();
    }
    o.Fermer(']');
    o.Fermer('}');
    o.Brut("\n");
}

QByteArray ExporterJson(const Collection &c, const RapportLecture &r)
{
    QByteArray tout;
    ExporterJson(c, r, [&](QByteArrayView bloc) { tout.append(bloc); });
    return tout;
}

void ExporterCsv(const Collection &c, const Ecriture &ecrire)
{
    // The order must match the calls in the row loop below, one field for each name: a column
    // added here needs its field at the same place there.
    static const char *const kColonnes[] = {
        "index",
        "NomFichier",
        "DateFiche",
        "Lettre",
        "Genre",
        "GenreTexte",
        "Etat",
        "EtatTexte",
        "IndexTitre",
        "Titre",
        "Intitule",
        "Paroles",
        "ParolesCrlf",
        "Complement",
        "AvecCredits",
        "TypeEmission",
        "TypeEmissionTexte",
        "NomOriginal",
        "Jour",
        "Mois",
        "Annee",
        "AnneeDiffusion",
        "NumChaine",
        "Chaine",
        "AutresChaines",
        "AutresChainesTextes",
        "Origine",
        "NbEpisodes",
        "Duree",
        "AvecGenerique",
        "Interpretes",
        "Parolier",
        "Compositeur",
        "Editeur",
        "DansCollection",
        "Volume",
    };
    SortieUtf8 o(ecrire);
    for (const char *nom : kColonnes)
        o.ChampNom(QString::fromLatin1(nom));
    o.FinDeLigne();
    for (qsizetype i = 0; i < c.Generiques.Stockes(); ++i) {
        const Generique &g = c.Generiques[i];
        const CreditsEmission &cr = g.Credits;
        const bool crlf = FinsCrlf(g.Paroles);

        o.ChampEntier(i);
        o.ChampCsv(g.NomFichier);
        ValeurCsv(o, g.DateFiche);
        o.ChampNom(NomLettre(g.Lettre));
        o.ChampEntier(g.Genre);
        o.ChampNom(NomGenre(g.Genre));
        o.ChampEntier(g.Etat);
        o.ChampNom(NomEtat(g.Etat));
        // The index from 0, as in the JSON "index", not the stored number: a stored 5 is written
        // 4, and 0 leaves the field empty.
        o.ChampEntier(IndexTitreExporte(g));
        const auto titre = TitreDe(c, g);
        o.ChampCsv(titre ? QByteArrayView(*titre) : QByteArrayView());
        o.ChampCsv(g.Intitule);
        o.ChampCsv(g.Paroles, crlf);
        o.ChampEntier(crlf ? 1 : 0);
        o.ChampCsv(g.Complement);
        o.ChampEntier(g.AvecCredits);
        o.ChampEntier(cr.TypeEmission);
        o.ChampNom(NomTypeEmission(cr.TypeEmission));
        o.ChampCsv(cr.NomOriginal);
        o.ChampEntier(cr.Jour);
        o.ChampEntier(cr.Mois);
        o.ChampEntier(cr.Annee);
        // Both branches write a field, so the columns after this one stay aligned.
        if (const auto annee = AnneeDiffusion(cr))
            o.ChampEntier(*annee);
        else
            o.Separer();
        o.ChampEntier(cr.NumChaine);
        o.ChampNom(NomChaine(cr.NumChaine));
        QString liste;
        // The numbers are parted by spaces, not commas, so the field needs no quoting: bytes 3 and
        // 255 give "3 255".
        for (char v : cr.AutresChaines)
            liste += (liste.isEmpty() ? QString() : QStringLiteral(" "))
                     + QString::number(quint8(v));
        o.ChampNom(liste);
        // With two names or more the separator contains a comma, so this field relies on the
        // quoting of CSV.
        o.ChampNom(NomsAutresChaines(cr).join(QStringLiteral(", ")));
        o.ChampCsv(cr.Origine);
        o.ChampEntier(cr.NbEpisodes);
        o.ChampEntier(cr.Duree);
        o.ChampEntier(g.AvecGenerique);
        o.ChampCsv(g.Auteurs.Interpretes);
        o.ChampCsv(g.Auteurs.Parolier);
        o.ChampCsv(g.Auteurs.Compositeur);
        o.ChampCsv(g.Auteurs.Editeur);
        o.ChampEntier(g.DansCollection);
        o.ChampEntier(VolumeExporte(g));
        o.FinDeLigne();
        o.Vider();
    }
}

QByteArray ExporterCsv(const Collection &c)
{
    QByteArray tout;
    ExporterCsv(c, [&](QByteArrayView bloc) { tout.append(bloc); });
    return tout;
}

} // namespace tirlou
