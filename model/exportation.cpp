/*
 * Writes a loaded collection out as one UTF-8 document, either JSON with nearly every field in its
 * nested place or CSV with one line per entry, and converts lyrics to and from an exported form.
 * Both exports walk the stored records in order and append to a single `Sortie`, which holds the
 * growing buffer and one flag telling whether the next item needs a comma. Texts of the collection
 * pass byte by byte through translation tables built on first use, while the program's own names
 * are converted from QString. Lyrics whose line ends are all CR LF go out with LF, together with a
 * mark that lets the original bytes be rebuilt.
 */
#include "model/exportation.h"

#include <cmath>
#include <cstring>

#include <QTime>

#include "model/cp1252.h"

namespace tirlou {

namespace {

// Each Windows-1252 byte as UTF-8 with the escape a JSON string, or a CSV
// field, needs; written straight from the file's bytes, with no Unicode
// string between, so that a whole collection goes out at the speed of a
// copy.
struct Traduction {
    char octets[8];
    quint8 n;
};

struct Tables {
    Traduction json[256];
    Traduction csv[256];
    // True for the bytes that are written as they are in both.
    bool simple[256];
};

// Three bytes are the most one char16_t needs here. 'é' (U+00E9) takes the second branch and gives
// C3 A9; '€' (U+20AC) takes the third and gives E2 82 AC.
Traduction Utf8(char16_t u)
{
    Traduction t{};
    if (u < 0x80) {
        t.octets[0] = char(u);
        t.n = 1;
    } else if (u < 0x800) {
        t.octets[0] = char(0xC0 | (u >> 6));
        t.octets[1] = char(0x80 | (u & 0x3F));
        t.n = 2;
    } else {
        t.octets[0] = char(0xE0 | (u >> 12));
        t.octets[1] = char(0x80 | ((u >> 6) & 0x3F));
        t.octets[2] = char(0x80 | (u & 0x3F));
        t.n = 3;
    }
    return t;
}

// `s` must hold at most 8 bytes before its terminator, the size of `octets`.
Traduction Litteral(const char *s)
{
    Traduction t{};
    t.n = quint8(std::strlen(s));
    std::memcpy(t.octets, s, t.n);
    return t;
}

// Built once, on the first call, and constant afterwards, so references and pointers into it stay
// valid until the program ends.
const Tables &LesTables()
{
    static const Tables tables = [] {
        Tables t{};
        static const char kHex[] = "0123456789abcdef";
        for (int b = 0; b < 256; ++b) {
            const char16_t u = Unicode1252[b];
            // CSV has a single escape, the doubled quote; line ends and control characters go out
            // as they are, inside a quoted field where one is needed.
            t.csv[b] = u == u'"' ? Litteral("\"\"") : Utf8(u);
            switch (u) {
            case u'"': t.json[b] = Litteral("\\\""); break;
            case u'\\': t.json[b] = Litteral("\\\\"); break;
            case u'\n': t.json[b] = Litteral("\\n"); break;
            case u'\r': t.json[b] = Litteral("\\r"); break;
            case u'\t': t.json[b] = Litteral("\\t"); break;
            case u'\b': t.json[b] = Litteral("\\b"); break;
            case u'\f': t.json[b] = Litteral("\\f"); break;
            default:
                if (u < 0x20) {
                    const char e[] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 15], 0};
                    t.json[b] = Litteral(e);
                } else {
                    t.json[b] = Utf8(u);
                }
            }
            // A byte counts as simple only if both tables would give it back unchanged, which lets
            // `Traduire` copy runs of them whichever table it was given.
            t.simple[b] = u >= 0x20 && u < 0x7F && u != u'"' && u != u'\\';
        }
        return t;
    }();
    return tables;
}

// The lyrics go out with LF alone when every line end of theirs is CR LF.
bool FinsCrlf(QByteArrayView s)
{
    // Two passes: each CR must have an LF after it, then each LF a CR before it. The tests against
    // the two ends come first, so that no byte outside the text is read. A text without line ends
    // passes both and gives true.
    const char *d = s.data();
    const qsizetype n = s.size();
    for (const char *p = d; (p = static_cast<const char *>(std::memchr(p, '\r', size_t(d + n - p))));
         ++p)
        if (p + 1 == d + n || p[1] != '\n')
            return false;
    for (const char *p = d; (p = static_cast<const char *>(std::memchr(p, '\n', size_t(d + n - p))));
         ++p)
        if (p == d || p[-1] != '\r')
            return false;
    return true;
}

// The document being written, as UTF-8.
class Sortie {
public:
    explicit Sortie(qsizetype place) { o_.reserve(place); }

    // Appended with neither escape nor comma: the caller answers for the text being valid where it
    // lands.
    void Brut(const char *s) { o_.append(s); }
    void Octets(QByteArrayView s) { o_.append(s); }
    void Car(char c) { o_.append(c); }
    void Entier(qint64 v) { o_.append(QByteArray::number(v)); }
    // The shortest digits that read back as the same double.
    void Reel(double v)
    {
        // JSON has no notation for infinities or NaN, so these become null.
        if (std::isfinite(v))
            o_.append(QByteArray::number(v, 'g', QLocale::FloatingPointShortest));
        else
            o_.append("null");
    }

    // Windows-1252 bytes through one of the tables; CR dropped when asked.
    void Traduire(QByteArrayView s, const Traduction *table, bool sansCr)
    {
        // `debut` marks the start of a run of simple bytes not yet written. The run is flushed
        // when a byte needs translating, and once more after the loop. With a"b and the JSON
        // table, this appends a, then \", then b.
        const Tables &t = LesTables();
        const auto *d = reinterpret_cast<const unsigned char *>(s.data());
        const qsizetype n = s.size();
        qsizetype debut = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const unsigned char b = d[i];
            if (t.simple[b])
                continue;
            o_.append(reinterpret_cast<const char *>(d + debut), i - debut);
            debut = i + 1;
            // The run before the CR is already written and `debut` is past it, so skipping the
            // table is enough to drop it.
            if (sansCr && b == '\r')
                continue;
            o_.append(table[b].octets, table[b].n);
        }
        o_.append(reinterpret_cast<const char *>(d + debut), n - debut);
    }

    // JSON.
    void Cle(const char *cle)
    {
        // The key is written unescaped, so it must be a plain literal. The flag is cleared before
        // the value is written: a nested object or list sets it again through `Ouvrir`.
        if (!premier_)
            o_.append(',');
        premier_ = false;
        o_.append('"').append(cle).append("\":");
    }
    void Element()
    {
        // To be called before each value of a list, where no key would bring the comma.
        if (!premier_)
            o_.append(',');
        premier_ = false;
    }
    void Ouvrir(char c)
    {
        // Writes no comma of its own, so inside another container a call to `Cle` or `Element`
        // must come first.
        o_.append(c);
        premier_ = true;
    }
    void Fermer(char c)
    {
        o_.append(c);
        // One flag serves every depth: the container just closed is itself an item of the one
        // around it, so whatever follows there needs a comma, even after an empty list.
        premier_ = false;
    }
    void Texte(QByteArrayView s, bool sansCr = false)
    {
        o_.append('"');
        Traduire(s, LesTables().json, sansCr);
        o_.append('"');
    }
    // A name of the program's (no quote, no backslash, no control in any).
    void Nom(const QString *nom)
    {
        if (nom)
            o_.append('"').append(nom->toUtf8()).append('"');
        else
            o_.append("null");
    }

    // CSV: fields separated by commas, quoted when they hold a comma, a
    // quote or a line end.
    void ChampCsv(QByteArrayView s, bool sansCr = false)
    {
        if (!premier_)
            o_.append(',');
        premier_ = false;
        // The test runs on the bytes before translation; the four characters looked for are the
        // same bytes in Windows-1252 and in UTF-8.
        bool quoter = false;
        for (char c : s)
            if (c == ',' || c == '"' || c == '\r' || c == '\n') {
                quoter = true;
                break;
            }
        if (quoter)
            o_.append('"');
        Traduire(s, LesTables().csv, quoter && sansCr);
        if (quoter)
            o_.append('"');
    }
    // A field of the program's own: a number or a name.
    void ChampNom(const QString &s) { ChampUtf8(s.toUtf8()); }
    void FinDeLigne()
    {
        // Setting the flag again keeps the next line from starting with a comma.
        o_.append("\r\n");
        premier_ = true;
    }

    // Moves the buffer out, so it is called once, when the document is complete.
    QByteArray Resultat() { return std::move(o_); }

private:
    void ChampUtf8(QByteArrayView utf8)
    {
        // The text is already UTF-8 and must not go through the Windows-1252 tables. Only commas
        // and quotes lead to quoting here, so the text passed must hold no line end. Bytes of
        // accented letters are all 0x80 or above and cannot be mistaken for either.
        if (!premier_)
            o_.append(',');
        premier_ = false;
        if (utf8.contains(',') || utf8.contains('"')) {
            o_.append('"');
            for (char c : utf8) {
                if (c == '"')
                    o_.append('"');
                o_.append(c);
            }
            o_.append('"');
        } else {
            o_.append(utf8);
        }
    }

    QByteArray o_;
    // True while nothing has been written in the current container or line. Its initial value
    // serves the CSV header, which starts without any `Ouvrir`.
    bool premier_ = true;
};

template <std::size_t N>
const QString *Dans(const std::array<QString, N> &noms, int i)
{
    return i >= 0 && i < int(N) ? &noms[i] : nullptr;
}

// Any state other than 1 and 2, 0 included, has no name and gives null.
const QString *NomEtat(int etat)
{
    static const QString kNouveau = QStringLiteral(u"Nouveauté");
    static const QString kCorrige = QStringLiteral("Correction");
    return etat == 1 ? &kNouveau : etat == 2 ? &kCorrige : nullptr;
}

const QString *NomTypeEmission(int type)
{
    static const std::array<QString, 3> kTypes = {
        QStringLiteral(u"Dessin Animé"), QStringLiteral(u"Émission"), QStringLiteral(u"Série")};
    return Dans(kTypes, type);
}

// Only ranks 0 to 25 have a letter here, "A" to "Z"; unlike `LettreDeRang`, higher ranks give
// null.
const QString *NomLettre(int lettre)
{
    static const std::array<QString, 26> kLettres = [] {
        std::array<QString, 26> l;
        for (int i = 0; i < 26; ++i)
            l[i] = QString(QChar(u'A' + i));
        return l;
    }();
    return Dans(kLettres, lettre);
}

// The further channels' names: v names NomsChaines(v + 1); the single 255
// (or an empty list) is none, and a value naming no channel is left out.
QStringList NomsAutresChaines(const QByteArray &autres)
{
    QStringList noms;
    if (autres.isEmpty() || (autres.size() == 1 && quint8(autres[0]) == 255))
        return noms;
    for (char v : autres)
        if (const QString *nom = Dans(NomsChaines, quint8(v) + 1))
            noms << *nom;
    return noms;
}

// The show title an entry belongs to: IndexTitre counts from 1, 0 is none.
const Texte1252 *TitreDe(const Collection &c, int indexTitre)
{
    // The limit is the number of titles actually stored, so an index beyond them gives null
    // instead of a read past the table. Index 1 leads to Titres[0].
    if (indexTitre < 1 || indexTitre - 1 >= c.Titres.Stockes())
        return nullptr;
    return &c.Titres[indexTitre - 1].Nom;
}

// A date as ISO 8601: the day alone, or with its time when it has one.
std::optional<QByteArray> DateIso(const Variant &v)
{
    const auto jour = JourDe(v);
    if (!jour)
        return std::nullopt;
    QByteArray s = jour->toString(Qt::ISODate).toLatin1();
    // The sign is dropped because the time of day counts forward even for days before the origin:
    // -1.25 gives 0.25, or 06:00:00.
    const double fraction = std::fabs(v.Nombre - std::trunc(v.Nombre));
    // A fraction just under 1 could round to 86400000, which is no time of the same day, hence the
    // cap at the last millisecond.
    const qint64 ms = std::min<qint64>(std::llround(fraction * 86400000.0), 86399999);
    if (ms != 0) {
        const QTime t = QTime::fromMSecsSinceStartOfDay(int(ms));
        // Midnight is left out altogether, and milliseconds appear only when they are not zero: a
        // fraction of 0.5 adds T12:00:00.
        s += 'T' + t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss")).toLatin1();
    }
    return s;
}

// What a variant holds: a date as ISO 8601 where it is one, a text, or its
// number; null for the empty and null kinds.
void ValeurJson(Sortie &o, const Variant &v)
{
    // A date that has no calendar day leaves the switch like the numeric kinds and is written as
    // its day count.
    switch (v.Type) {
    case VarVide:
    case VarNull: o.Brut("null"); return;
    case VarTexte: o.Texte(v.Texte); return;
    case VarDate:
        if (const auto iso = DateIso(v)) {
            o.Car('"');
            o.Octets(*iso);
            o.Car('"');
            return;
        }
        break;
    default: break;
    }
    o.Reel(v.Nombre);
}

void VariantJson(Sortie &o, const Variant &v)
{
    o.Ouvrir('{');
    o.Cle("type");
    o.Entier(v.Type);
    o.Cle("valeur");
    ValeurJson(o, v);
    // The raw day count goes beside the ISO text, which is rounded to the millisecond and so
    // cannot always give the same double back.
    if (v.Type == VarDate && std::isfinite(v.Nombre)) {
        o.Cle("jours");
        o.Reel(v.Nombre);
    }
    // Written as a string because many JSON readers hold numbers as doubles, exact only up to 53
    // bits. An amount of 12.5 gives "125000".
    if (v.Type == VarMonnaie) {
        o.Cle("monnaie");
        o.Car('"');
        o.Entier(v.Monnaie);
        o.Car('"');
    }
    o.Fermer('}');
}

// A number and the name the program gives it (null: it names nothing).
void Nomme(Sortie &o, const char *cle, int numero, const QString *nom)
{
    // The number is written even when it has no name, so an unknown code is not lost.
    o.Cle(cle);
    o.Ouvrir('{');
    o.Cle("numero");
    o.Entier(numero);
    o.Cle("texte");
    o.Nom(nom);
    o.Fermer('}');
}

void TexteJson(Sortie &o, const char *cle, QByteArrayView s)
{
    o.Cle(cle);
    o.Texte(s);
}

void EntierJson(Sortie &o, const char *cle, qint64 v)
{
    o.Cle(cle);
    o.Entier(v);
}

void GeneriqueJson(Sortie &o, const Collection &c, const Generique &g, qsizetype index)
{
    // `Element` must come before the line break and the brace, so that the comma ends the previous
    // entry.
    o.Element();
    o.Brut("\n");
    o.Ouvrir('{');
    EntierJson(o, "index", index);
    TexteJson(o, "NomFichier", g.NomFichier);
    o.Cle("DateFiche");
    VariantJson(o, g.DateFiche);
    TexteJson(o, "Divers1", g.Divers1);
    Nomme(o, "Lettre", g.Lettre, NomLettre(g.Lettre));
    Nomme(o, "Genre", g.Genre, Dans(NomsGenres, g.Genre));
    Nomme(o, "Etat", g.Etat, NomEtat(g.Etat));
    TexteJson(o, "Intitule", g.Intitule);
    // The same result decides whether CR is dropped and is written as `ParolesCrlf`; a reader
    // needs it to know whether LF stands for CR LF.
    const bool crlf = FinsCrlf(g.Paroles);
    o.Cle("Paroles");
    o.Texte(g.Paroles, crlf);
    o.Cle("ParolesCrlf");
    o.Brut(crlf ? "true" : "false");
    TexteJson(o, "Complement", g.Complement);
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
    // 0 means the year is unknown and gives null; 42 gives 2001.
    if (cr.Annee != 0)
        o.Entier(cr.Annee + 1959);
    else
        o.Brut("null");
    Nomme(o, "NumChaine", cr.NumChaine, Dans(NomsChaines, cr.NumChaine));
    o.Cle("AutresChaines");
    o.Ouvrir('{');
    o.Cle("valeurs");
    o.Ouvrir('[');
    // The values are written as stored, a lone 255 included, while `noms` below holds only those
    // that name a channel.
    for (char v : cr.AutresChaines) {
        o.Element();
        o.Entier(quint8(v));
    }
    o.Fermer(']');
    o.Cle("noms");
    o.Ouvrir('[');
    for (const QString &nom : NomsAutresChaines(cr.AutresChaines)) {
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
    o.Ouvrir('{');
    EntierJson(o, "numero", g.IndexTitre);
    o.Cle("texte");
    // The stored number stays in `numero`, so a null here still tells "no title" (0) from an index
    // beyond the stored titles.
    if (const Texte1252 *titre = TitreDe(c, g.IndexTitre))
        o.Texte(*titre);
    else
        o.Brut("null");
    o.Fermer('}');
    EntierJson(o, "DansCollection", g.DansCollection);
    o.Cle("Volume");
    o.Ouvrir('{');
    EntierJson(o, "Numero", g.Volume.Numero);
    TexteJson(o, "Divers3", g.Volume.Divers3);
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

const char *CauseArret(Arret a)
{
    // The quotes are part of the returned text because it goes out through `Brut`; null stands
    // without them.
    switch (a) {
    case Arret::Aucun: return "null";
    case Arret::FinPrematuree: return "\"fin prématurée\"";
    case Arret::Illisible: return "\"donnée illisible\"";
    }
    return "null";
}

// In CSV a missing name becomes an empty field, where JSON has null.
QString Nom(const QString *n) { return n ? *n : QString(); }

} // namespace

ParolesExportees ExporterParoles(QByteArrayView paroles)
{
    // Tested on the bytes as a whole: the replacement is made only if it can be undone. "a\r\nb"
    // becomes "a\nb" with the mark true; a text mixing line ends keeps them all, with the mark
    // false.
    const bool crlf = FinsCrlf(paroles);
    QString texte = Decoder1252(paroles);
    if (crlf)
        texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return {texte, crlf};
}

bool ReprendreParoles(const ParolesExportees &p, QByteArray &sortie)
{
    if (!p.Crlf)
        return Encoder1252(p.Texte, sortie);
    // Each LF gets a CR, so a marked text must hold no CR of its own, or it would come back
    // doubled. As `ExporterParoles` leaves none in a marked text, its result gives back the same
    // line ends.
    QString texte = p.Texte;
    texte.replace(u'\n', QStringLiteral("\r\n"));
    return Encoder1252(texte, sortie);
}

// Works on a partly read collection too: the loops stop at the records stored, and `lecture` tells
// why and at which position reading ended. The line breaks written through `Brut` lie between
// tokens, where JSON ignores them.
QByteArray ExporterJson(const Collection &c, const RapportLecture &r)
{
    // Room for the texts, a little more for accents, and the names of the fields.
    Sortie o(c.Octets.size() + c.Octets.size() / 8 + (c.Generiques.Stockes() + 1) * 1024);
    o.Ouvrir('{');
    o.Cle("entete");
    o.Ouvrir('{');
    EntierJson(o, "version", c.VersionBase);
    o.Cle("date");
    VariantJson(o, c.LaDate);
    EntierJson(o, "dernierGenerique", c.DernierGenerique);
    EntierJson(o, "dernierTitre", c.DernierTitre);
    o.Fermer('}');
    o.Brut("\n");
    o.Cle("lecture");
    o.Ouvrir('{');
    o.Cle("complete");
    o.Brut(r.Cause == Arret::Aucun ? "true" : "false");
    o.Cle("arret");
    o.Brut(CauseArret(r.Cause));
    EntierJson(o, "octet", r.Position);
    // These count the records really held, whereas `dernierTitre` and `dernierGenerique` above are
    // the header's own figures; the two can differ after a reading that stopped early.
    EntierJson(o, "titresLus", c.Titres.Stockes());
    EntierJson(o, "generiquesLus", c.Generiques.Stockes());
    o.Fermer('}');
    o.Brut("\n");
    o.Cle("titres");
    o.Ouvrir('[');
    for (qsizetype i = 0; i < c.Titres.Stockes(); ++i) {
        o.Element();
        o.Brut("\n");
        o.Ouvrir('{');
        TexteJson(o, "Nom", c.Titres[i].Nom);
        TexteJson(o, "Divers", c.Titres[i].Divers);
        o.Fermer('}');
    }
    o.Fermer(']');
    o.Brut("\n");
    o.Cle("generiques");
    o.Ouvrir('[');
    for (qsizetype i = 0; i < c.Generiques.Stockes(); ++i)
        GeneriqueJson(o, c, c.Generiques[i], i);
    o.Fermer(']');
    o.Fermer('}');
    o.Brut("\n");
    return o.Resultat();
}

QByteArray ExporterCsv(const Collection &c)
{
    // The names must keep the order and number of the field calls in the loop below, since nothing
    // else ties a value to its column.
    static const char *const kColonnes[] = {
        "index", "NomFichier", "DateFiche", "Lettre", "Genre", "GenreTexte", "Etat", "EtatTexte",
        "IndexTitre", "Titre", "Intitule", "Paroles", "ParolesCrlf", "Complement", "AvecCredits",
        "TypeEmission", "TypeEmissionTexte", "NomOriginal", "Jour", "Mois", "Annee",
        "AnneeDiffusion", "NumChaine", "Chaine", "AutresChaines", "AutresChainesTextes", "Origine",
        "NbEpisodes", "Duree", "AvecGenerique", "Interpretes", "Parolier", "Compositeur", "Editeur",
        "DansCollection", "Volume",
    };
    // Less room per entry than for JSON, as the field names appear only once. It is a reservation,
    // and the buffer can still grow.
    Sortie o(c.Octets.size() + c.Octets.size() / 8 + (c.Generiques.Stockes() + 1) * 256);
    for (const char *nom : kColonnes)
        o.ChampNom(QString::fromLatin1(nom));
    o.FinDeLigne();
    const auto n = [](qint64 v) { return QString::number(v); };
    for (qsizetype i = 0; i < c.Generiques.Stockes(); ++i) {
        const Generique &g = c.Generiques[i];
        const CreditsEmission &cr = g.Credits;
        QString date;
        // Testing `JourDe` first guarantees that `DateIso` has a value to dereference. A date
        // without a calendar day falls to the next branch and gives its number; empty, null and
        // non-finite values leave the field empty.
        if (g.DateFiche.Type == VarDate && JourDe(g.DateFiche))
            date = QString::fromLatin1(*DateIso(g.DateFiche));
        else if (g.DateFiche.Type != VarVide && g.DateFiche.Type != VarNull && g.DateFiche.Type != VarTexte
                 && std::isfinite(g.DateFiche.Nombre))
            date = QString::number(g.DateFiche.Nombre, 'g', QLocale::FloatingPointShortest);
        QStringList autres;
        for (char v : cr.AutresChaines)
            autres << n(quint8(v));
        const bool crlf = FinsCrlf(g.Paroles);

        o.ChampNom(n(i));
        o.ChampCsv(g.NomFichier);
        // A text variant holds Windows-1252 bytes and needs the table, whereas `date` is a string
        // of the program's own.
        if (g.DateFiche.Type == VarTexte)
            o.ChampCsv(g.DateFiche.Texte);
        else
            o.ChampNom(date);
        o.ChampNom(Nom(NomLettre(g.Lettre)));
        o.ChampNom(n(g.Genre));
        o.ChampNom(Nom(Dans(NomsGenres, g.Genre)));
        o.ChampNom(n(g.Etat));
        o.ChampNom(Nom(NomEtat(g.Etat)));
        o.ChampNom(n(g.IndexTitre));
        const Texte1252 *titre = TitreDe(c, g.IndexTitre);
        // An empty view leaves the field empty but still writes its comma, which keeps the later
        // columns in place.
        o.ChampCsv(titre ? QByteArrayView(*titre) : QByteArrayView());
        o.ChampCsv(g.Intitule);
        // A CR makes the field quoted even when it is then dropped, and the LF that remains needs
        // those quotes.
        o.ChampCsv(g.Paroles, crlf);
        o.ChampNom(crlf ? QStringLiteral("1") : QStringLiteral("0"));
        o.ChampCsv(g.Complement);
        o.ChampNom(n(g.AvecCredits));
        o.ChampNom(n(cr.TypeEmission));
        o.ChampNom(Nom(NomTypeEmission(cr.TypeEmission)));
        o.ChampCsv(cr.NomOriginal);
        o.ChampNom(n(cr.Jour));
        o.ChampNom(n(cr.Mois));
        o.ChampNom(n(cr.Annee));
        o.ChampNom(cr.Annee != 0 ? n(cr.Annee + 1959) : QString());
        o.ChampNom(n(cr.NumChaine));
        o.ChampNom(Nom(Dans(NomsChaines, cr.NumChaine)));
        // Joined with spaces so that the list needs no quoting. The 255 for "none" does appear
        // here, beside an empty field of names.
        o.ChampNom(autres.join(u' '));
        // The separator holds a comma, so two names or more make `ChampUtf8` quote the field.
        o.ChampNom(NomsAutresChaines(cr.AutresChaines).join(QStringLiteral(", ")));
        o.ChampCsv(cr.Origine);
        o.ChampNom(n(cr.NbEpisodes));
        o.ChampNom(n(cr.Duree));
        o.ChampNom(n(g.AvecGenerique));
        o.ChampCsv(g.Auteurs.Interpretes);
        o.ChampCsv(g.Auteurs.Parolier);
        o.ChampCsv(g.Auteurs.Compositeur);
        o.ChampCsv(g.Auteurs.Editeur);
        o.ChampNom(n(g.DansCollection));
        // One more than the stored number, so 0 is written as 1; the JSON export gives the stored
        // number itself.
        o.ChampNom(n(g.Volume.Numero + 1));
        o.FinDeLigne();
    }
    return o.Resultat();
}

} // namespace tirlou
