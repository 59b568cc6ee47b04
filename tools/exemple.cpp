// tirlou-exemple: writes the sample collection that sits beside the programs.
//
//   tirlou-exemple SORTIE.wzk
//
// Every show, song, lyric and name in it is made up here, from the word lists
// below. A fixed-seed generator draws them, so each build writes the same
// bytes. The sample is meant to exercise the viewer: all genres and channels,
// every kind of show, dates with and without day or month, shows without
// credits, songs outside any show, new and corrected entries, accented titles.
//
// Exit status: 0 written, 1 the file cannot be written, 2 bad arguments.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>

#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

#include "model/cp1252.h"
#include "writer/ecriture.h"

using namespace tirlou;

namespace {

// ---------------------------------------------------------------- word lists

// Heroes of the shows; their songs keep calling them.
const char16_t *const Heros[] = {
    u"Pimpolin",  u"Zébulor",    u"Farandou",   u"Tournicot", u"Brindalou",  u"Garnichon",
    u"Olimpe",    u"Craquelin",  u"Mirlipette", u"Bastoul",   u"Virgule",    u"Tiloune",
    u"Grabotin",  u"Hélicia",    u"Zorbinou",   u"Kalimbo",   u"Rustine",    u"Quentinou",
    u"Ysaline",   u"Jolibus",    u"Fifrelin",   u"Ombeline",  u"Wazaro",     u"Anselmin",
    u"Capucine",  u"Dagobil",    u"Noémie",     u"Gaspardin", u"Pirlouette", u"Moustachu",
    u"Bérangère", u"Sidonie",    u"Trombinet",  u"Lulubelle", u"Crapoussin", u"Xavéric",
    u"Plumetis",  u"Barnabulle", u"Cléophée",   u"Rodolfo",
};
const char16_t *const Choses[] = {
    // plural nouns
    u"lutins",     u"robots",      u"pirates",   u"étoiles", u"dragons",   u"chats",
    u"fantômes",   u"castors",     u"sorcières", u"comètes", u"écureuils", u"nuages",
    u"chevaliers", u"grenouilles", u"hiboux",    u"savants",
};
const char16_t *const Lieux[] = {
    u"la Forêt Bleue",      u"Vaubrune",
    u"l'Île aux Grelots",   u"la planète Zirkon",
    u"Port-Lumière",        u"la vallée des Songes",
    u"Castelroc",           u"Méribourg",
    u"la lune rousse",      u"Pampelune-sur-Mer",
    u"la galaxie d'Orphéa", u"Trifouillis",
};
const char16_t *const Couleurs[] = {
    u"l'argent", u"l'émeraude", u"la braise", u"l'océan", u"la framboise", u"l'aurore",
};
const char16_t *const Qualites[] = {
    u"l'Intrépide", u"le Magnifique", u"le Farceur",  u"l'Invincible",
    u"l'Étourdi",   u"le Téméraire",  u"le Fabuleux", u"le Gourmand",
};
const char16_t *const Missions[] = {
    u"Zirkon", u"Aurore",     u"Nébuleuse", u"Grand Large",
    u"Turbo",  u"Coccinelle", u"Tempête",   u"Hérisson",
};

// Show titles by kind of show: {H} hero, {K} second hero, {N} plural noun,
// {P} place, {Q} quality, {M} mission word.
const char16_t *const TitresDessins[] = {
    u"Les Aventures de {H}", u"Capitaine {H}",         u"{H} et {K}",         u"{H} {Q}",
    u"La Bande à {H}",       u"Les {N} de {P}",        u"{H} contre les {N}", u"Super {H}",
    u"Le Monde de {H}",      u"Les Petits {N}",        u"{H} de {P}",         u"Mission {M}",
    u"Patrouille {M}",       u"{H}, l'enfant des {N}",
};
const char16_t *const TitresSeries[] = {
    u"Les Enquêtes de {H}", u"Brigade {M}",  u"Le Mystère de {P}",
    u"{H} mène l'enquête",  u"L'Été de {H}", u"Les Vacances de {H}",
};
const char16_t *const TitresEmissions[] = {
    u"Le Club des {N}",    u"La Récré de {H}",   u"Bonjour les {N}",
    u"Le Mercredi de {H}", u"Le Grenier de {H}", u"Tintamarre à {P}",
};

// A few shows written out, for the titles the patterns never make: a lower
// case, a digit, a bracket or an accented capital in front.
struct TitreEcrit {
    const char16_t *Nom, *Heros;
    int Genre;
};
const TitreEcrit TitresEcrits[] = {
    {u"les p'tits malins", u"Lulu", 2},
    {u"à la poursuite de Zébulor", u"Zébulor", 0},
    {u"3 petits lutins de l'espace", u"Pim", 1},
    {u"24 heures chez les Grignous", u"Grignou", 5},
    {u"(Les) Mystères de Mirlipette", u"Mirlipette", 0},
    {u"Élodie et la comète", u"Élodie", 0},
    {u"Œil-de-Lynx", u"Œil-de-Lynx", 3},
    {u"Ça tourne, Virgule !", u"Virgule", 5},
    {u"À nous deux, Bastoul !", u"Bastoul", 4},
    {u"Étoile de Castelroc", u"Hélicia", 0},
    {u"Zoé des nuages", u"Zoé", 2},
    {u"Le Cœur de Méribourg", u"Sidonie", 4},
    {u"Kim et la forêt qui chante", u"Kim", 1},
    {u"Île aux Grelots", u"Tiloune", 6},
};

// Lyrics. Verse lines, then chorus lines; same markers as the titles.
const char16_t *const Vers[] = {
    u"Il court, il vole au-dessus des {N}",
    u"Quand la nuit tombe sur {P}",
    u"Le vent se lève, c'est l'heure de partir",
    u"Nous sommes les amis de {H}",
    u"Rien ne l'arrête, ni les {N} ni l'orage",
    u"Au bout du ciel brille une étoile",
    u"Et l'aventure recommence ce soir",
    u"Dans son vaisseau couleur de {C}",
    u"Il a le cœur grand comme {P}",
    u"Écoute la chanson des {N}",
    u"Garde ton sourire, même sous la pluie",
    u"À travers les montagnes et les mers",
    u"On protège les {N} et les enfants",
    u"Là-bas, là-bas, au pays de {P}",
    u"Un matin tout a commencé",
    u"Son chapeau couleur de {C} s'envole",
    u"Les méchants n'ont qu'à bien se tenir",
    u"Même les {N} n'ont peur de rien",
    u"Prends ma main, on s'en va plus loin",
    u"Le soleil se cache derrière {P}",
    u"Ça pétille, ça scintille, ça fait du bruit",
    u"Voilà que la fête recommence",
    u"On a rendez-vous à la récré",
    u"Personne ne sait d'où il vient",
};
const char16_t *const Refrain[] = {
    u"{H}, {H}, toujours plus loin !",
    u"Tous ensemble, chantons avec {H}",
    u"Tra la la, {H} est là !",
    u"Un, deux, trois, en avant les {N} !",
    u"Jamais on ne se quitte, {H} et nous",
    u"Hé ho, hé ho, {H} s'en va là-haut",
    u"C'est {H}, c'est {H}, le héros de {P}",
    u"Oh oh oh, viens danser avec nous",
};
const char16_t *const Complements[] = {
    u"Note : ce générique n'a accompagné que la première saison.\r\n"
    u"La suite reprend la même mélodie sur un rythme plus rapide.",
    u"Le disque du générique porte en face B une version chantée par les enfants "
    u"de l'émission.",
    u"Attention : les paroles diffèrent légèrement entre la version télévisée et "
    u"celle du disque.\r\nLa version ci-dessus est celle du disque.",
};

// Credits.
const char16_t *const Prenoms[] = {
    u"Jean-Loup", u"Mireille", u"Gérard",  u"Hélène",    u"Françoise", u"Jérôme",  u"Agnès",
    u"Benoît",    u"Noël",     u"Zoé",     u"Pascaline", u"Thierry",   u"Corinne", u"Marc-Aurèle",
    u"Sylvette",  u"Raoul",    u"Ginette", u"Didier",    u"Maëlle",    u"Octave",
};
const char16_t *const Noms[] = {
    u"Farnier",   u"Castagnol", u"Vaudrec",     u"Hardouin",    u"Pelletan",  u"Brisemoulin",
    u"Doucerain", u"Grandval",  u"Méjanel",     u"Torchebœuf",  u"Quintaret", u"Ravinel",
    u"Sauvadet",  u"Lémurier",  u"Plantegrive", u"Courtebotte", u"Mirandole", u"Estaquet",
    u"Bouffarel", u"Chênevert", u"Valgrenier",  u"Ombrelac",    u"Tisserond", u"Framboisier",
};
const char16_t *const Groupes[] = {
    u"Les Chœurs de Vaubrune",
    u"Les Petits Chanteurs de Port-Lumière",
    u"Les Grelots",
    u"Bibi et les Copains",
    u"Orchestre Étoile Filante",
    u"Les Frangins Sauvadet",
    u"Trio Mirabelle",
    u"La Chorale du Mercredi",
};
const char16_t *const Editeurs[] = {
    u"Disques Grenadine",     u"Éditions Tourneboule", u"Productions Arc-en-Ciel",
    u"Studio Pampelune",      u"Musiques du Grelot",   u"Carillon Films",
    u"Éditions du Pré Carré", u"Disques Coquelicot",
};
const char16_t *const Studios[] = {
    u"Kumogawa",
    u"Hoshimaru",
    u"Tanpopo Doga",
    u"Mizutama",
};
const char16_t *const AutresPays[] = {
    u"Italie",   u"Canada",         u"Espagne",         u"Allemagne",
    u"Belgique", u"Japon / Italie", u"France / Canada", u"Tchécoslovaquie",
};
const char16_t *const PaysSeries[] = {
    u"France", u"Royaume-Uni", u"Australie", u"Canada", u"États-Unis", u"Suisse",
};
const char16_t *const Syllabes[] = {
    u"ka", u"ri", u"to", u"mo", u"su",  u"na", u"ze", u"ho",
    u"ki", u"ra", u"mi", u"yu", u"shi", u"ta", u"ro", u"ne",
};
const char16_t *const TitresAnglais[] = {
    u"The Adventures of {H}", u"Captain {H}",      u"{H} and Friends", u"Super {H}",
    u"The Amazing {H}",       u"{H} of the Stars",
};
const char16_t *const TitresEtrangers[] = {
    u"Le avventure di {H}",
    u"Die Abenteuer von {H}",
    u"Las aventuras de {H}",
    u"De avonturen van {H}",
};

// Songs after the first of a show. {T} is the show's title.
struct Variante {
    const char16_t *Intitule;
    const char16_t *Suffixe; // of the key
    bool Bonus; // filed under "Bonus" rather than the show's genre
    bool Instrumentale;
};
const Variante Variantes[] = {
    {u"{T} (générique de fin)", u"-fin", false, false},
    {u"{T} - version longue", u"-long", false, false},
    {u"{T} - saison 2", u"2", false, false},
    {u"La Chanson de {H}", u"-chanson", false, false},
    {u"Salut, {H} !", u"-salut", false, false},
    {u"Le Cœur de {H}", u"-cœur", false, false},
    {u"À l'aventure avec {H} !", u"-aventure", false, false},
    {u"Ça chante chez {H}", u"-chante", false, false},
    {u"La Fête à {H}", u"-fête", false, false},
    {u"{T} - nouvelle version", u"-nouveau", false, false},
    {u"{T} (version instrumentale)", u"-instru", false, true},
    {u"{T} (version disco)", u"-disco", true, false},
    {u"{T} (remix de l'été)", u"-remix", true, false},
};

// Songs outside any show, one word per letter of the alphabet.
const char16_t *const MotsLettres[26] = {
    u"Arlequinade",
    u"Bigoudis",
    u"Carillon",
    u"Dominos",
    u"Étincelles",
    u"Farfadets",
    u"Grelots",
    u"Hululements",
    u"Îlot des songes",
    u"Jonglerie",
    u"Kaléidoscope",
    u"Lampions",
    u"Manège",
    u"Nougatine",
    u"Ondine",
    u"Pirouette",
    u"Quadrille",
    u"Ribambelle",
    u"Saltimbanques",
    u"Tintamarre",
    u"Ukulélé",
    u"Valse des chaussons",
    u"Wagonnet",
    u"Xylophone",
    u"Yoyo",
    u"Zigzag",
};
const char16_t *const FormesLibres[] = {
    u"{W}",
    u"{W} en chanson",
    u"{W} du mercredi",
};

// Rough years each channel was on the air, so that a show's first broadcast
// and its channel agree. Index = channel number.
struct Periode {
    int Debut, Fin;
};
const Periode Periodes[17] = {
    {1960, 2003}, {1975, 2003}, {1975, 1992}, {1975, 1992}, {1984, 2003}, {1986, 1992},
    {1987, 2003}, {1964, 1974}, {1985, 2003}, {1991, 2003}, {1966, 2003}, {1994, 2003},
    {1960, 2003}, {1960, 2003}, {1960, 2003}, {1993, 2003}, {1993, 2003},
};

// ----------------------------------------------------------------- helpers

QString Q(const char16_t *s) { return QString::fromUtf16(s); }

// A linear congruential generator: the same numbers on every platform, which
// the distributions of the standard library do not promise.
class Hasard {
public:
    explicit Hasard(quint64 graine) : etat_(graine) { }
    quint32 Tirer()
    {
        etat_ = etat_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(etat_ >> 33);
    }
    int Entre(int min, int max) { return min + int(Tirer() % quint32(max - min + 1)); }
    bool Sur(int pourcent) { return Entre(0, 99) < pourcent; }
    template <size_t N> QString Un(const char16_t *const (&liste)[N])
    {
        return Q(liste[Tirer() % N]);
    }

private:
    quint64 etat_;
};

// Windows-1252 bytes; every text of this file belongs to the code page, and a
// slip in the lists above must not go unnoticed in a release build.
QByteArray Octets(const QString &texte)
{
    QByteArray o;
    if (!Encoder1252(texte, o)) {
        std::fprintf(stderr, "tirlou-exemple: texte hors Windows-1252 : %s\n",
                     texte.toUtf8().constData());
        std::abort();
    }
    return o;
}

double Jours(int annee, int mois, int jour)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(annee, mois, jour)));
}

// One show: its title and the world its songs sing about.
struct Emission {
    QString Nom;
    QString Heros;
    QString Choses;
    QString Lieu;
    QString Couleur;
    int Genre = 0;
};

QString Remplir(QString t, const Emission &e, Hasard &h)
{
    t.replace(Q(u"{T}"), e.Nom).replace(Q(u"{H}"), e.Heros).replace(Q(u"{N}"), e.Choses);
    t.replace(Q(u"{P}"), e.Lieu).replace(Q(u"{C}"), e.Couleur);
    if (t.contains(u'{')) {
        t.replace(Q(u"{K}"), h.Un(Heros)).replace(Q(u"{Q}"), h.Un(Qualites));
        t.replace(Q(u"{M}"), h.Un(Missions));
    }
    static const QRegularExpression elision(Q(u"\\bde ([AEIOUYÉÈÊÎÔaeiouyéèêîô])"));
    return t.replace(elision, Q(u"d'\\1"));
}

Emission Monde(Hasard &h, int genre)
{
    Emission e;
    e.Heros = h.Un(Heros);
    e.Choses = h.Un(Choses);
    e.Lieu = h.Un(Lieux);
    e.Couleur = h.Un(Couleurs);
    e.Genre = genre;
    return e;
}

int GenreAuHasard(Hasard &h)
{
    // Japan, USA, France, others, live, TV, bonus.
    static const int poids[7] = {30, 18, 18, 10, 10, 10, 4};
    int r = h.Entre(0, 99);
    for (int g = 0; g < 7; ++g) {
        if (r < poids[g])
            return g;
        r -= poids[g];
    }
    return 2;
}

// The written-out shows first, then drawn ones until there are `combien`.
QVector<Emission> Emissions(Hasard &h, int combien)
{
    QVector<Emission> liste;
    std::set<QString> vus;
    for (const TitreEcrit &t : TitresEcrits) {
        Emission e = Monde(h, t.Genre);
        e.Nom = Q(t.Nom);
        e.Heros = Q(t.Heros);
        vus.insert(e.Nom);
        liste.push_back(e);
    }
    while (liste.size() < combien) {
        Emission e = Monde(h, GenreAuHasard(h));
        const QString modele = e.Genre == 4   ? h.Un(TitresSeries)
                               : e.Genre == 5 ? h.Un(TitresEmissions)
                                              : h.Un(TitresDessins);
        QString nom = Remplir(modele, e, h);
        nom[0] = nom[0].toUpper(); // a place or noun in front ("Les lutins de...")
        if (vus.insert(nom).second) {
            e.Nom = nom;
            liste.push_back(e);
        }
    }
    return liste;
}

// The key of an entry: the words of its title in lower case, small words
// after the first left out, with or without hyphens between them, cut after
// a whole word once it is long enough.
QString Cle(const QString &titre, bool tirets)
{
    static const QStringList petits = {
        Q(u"l"),  Q(u"le"), Q(u"la"), Q(u"les"), Q(u"de"),  Q(u"des"),  Q(u"du"),     Q(u"d"),
        Q(u"et"), Q(u"à"),  Q(u"en"), Q(u"au"),  Q(u"aux"), Q(u"chez"), Q(u"contre"),
    };
    QStringList mots;
    QString mot;
    for (QChar c : Minuscules(titre) + u' ') {
        if (c.isLetterOrNumber()) {
            mot += c;
        } else if (c != u'\'' || mot == u'l' || mot == u'd') { // "p'tits" is one word
            if (!mot.isEmpty() && (mots.isEmpty() || !petits.contains(mot)))
                mots << mot;
            mot.clear();
        }
    }
    QString cle = mots.value(0).left(16);
    for (int i = 1; i < mots.size() && cle.size() + mots[i].size() < 17; ++i)
        cle += (tirets ? Q(u"-") : QString()) + mots[i];
    return cle;
}

QString Unique(std::set<QString> &prises, const QString &cle)
{
    QString c = cle;
    for (int n = 2; !prises.insert(c).second; ++n)
        c = cle + QString::number(n);
    return c;
}

// Letter group (0 = A) of a title: its first letter, accent left out.
quint8 LettreDe(const QString &titre)
{
    for (QChar c : titre) {
        if (!c.isLetter())
            continue;
        const QChar m = c.toUpper();
        if (m == u'Œ')
            return quint8(u'O' - u'A');
        const QChar base = QString(m).normalized(QString::NormalizationForm_D).at(0);
        return base >= u'A' && base <= u'Z' ? quint8(base.unicode() - u'A') : 0;
    }
    return 0;
}

// Two draws never share an expression here: the order of `a + b`'s operands
// is the compiler's choice, and it differs between x86-64 and arm64. The later
// part is drawn first, which keeps the bytes the sample has always had.
QString Personne(Hasard &h)
{
    const QString nom = h.Un(Noms);
    return h.Un(Prenoms) + u' ' + nom;
}

// A credit value: mostly one name, now and then two on two lines.
QString Credit(Hasard &h, bool groupe)
{
    QString v = groupe && h.Sur(30) ? h.Un(Groupes) : Personne(h);
    if (h.Sur(8))
        v += Q(u"\r\n") + Personne(h);
    return v;
}

QString MotJaponais(Hasard &h)
{
    QString m;
    for (int i = h.Entre(2, 3); i > 0; --i)
        m += h.Un(Syllabes);
    m[0] = m[0].toUpper();
    return m;
}

QString NomOriginal(Hasard &h, const Emission &e)
{
    switch (e.Genre) {
    case 0: {
        const bool no = h.Sur(50);
        const QString second = MotJaponais(h);
        return MotJaponais(h) + (no ? Q(u" no ") : Q(u" ")) + second;
    }
    case 1: return Remplir(h.Un(TitresAnglais), e, h);
    case 3: return Remplir(h.Un(TitresEtrangers), e, h);
    case 4: return h.Sur(40) ? Remplir(h.Un(TitresAnglais), e, h) : QString();
    default: return QString();
    }
}

QString Origine(Hasard &h, const Emission &e, int type)
{
    if (h.Sur(10))
        return QString();
    if (type == 1) { // presenters
        if (h.Sur(40))
            return Personne(h);
        const QString second = Personne(h);
        return Personne(h) + Q(u" et ") + second;
    }
    switch (e.Genre) {
    case 0: return h.Sur(50) ? Q(u"Japon") : Q(u"Japon, studio ") + h.Un(Studios);
    case 1: return Q(u"États-Unis");
    case 2: return Q(u"France");
    case 3: return h.Un(AutresPays);
    case 4: return h.Un(PaysSeries);
    default: return h.Sur(50) ? Q(u"France") : QString();
    }
}

// Broadcast credits of a show, shared by its songs.
CreditsEmissionLibre Diffusion(Hasard &h, const Emission &e)
{
    CreditsEmissionLibre c;
    switch (e.Genre) {
    case 4: c.TypeEmission = 2; break;
    case 5: c.TypeEmission = 1; break;
    case 6: c.TypeEmission = h.Sur(70) ? 3 : 0; break;
    default: c.TypeEmission = h.Sur(85) ? 0 : 2; break;
    }
    c.NomOriginal = Octets(NomOriginal(h, e));
    c.NumChaine = quint8(h.Entre(0, 16));
    const Periode p = Periodes[c.NumChaine];
    c.Annee = h.Sur(8) ? 0 : qint16(h.Entre(p.Debut, p.Fin) - 1959);
    c.Jour = h.Sur(30) ? 0 : h.Sur(15) ? 1 : quint8(h.Entre(2, 28));
    c.Mois = h.Sur(15) ? 0 : quint8(h.Entre(1, 12));
    if (h.Sur(55)) {
        c.AutresChaines = QByteArray(1, char(255));
    } else {
        for (int n = h.Entre(1, 3); n > 0; --n) {
            const char v = char(h.Entre(0, 15));
            if (!c.AutresChaines.contains(v) && v != char(c.NumChaine - 1))
                c.AutresChaines += v;
        }
        if (c.AutresChaines.isEmpty())
            c.AutresChaines = QByteArray(1, char(c.NumChaine % 16));
    }
    c.Origine = Octets(Origine(h, e, c.TypeEmission));
    static const int episodes[] = {1, 6, 13, 26, 39, 52, 65, 78, 104, 130};
    c.NbEpisodes = h.Sur(10) ? 0 : h.Sur(70) ? episodes[h.Tirer() % 10] : h.Entre(2, 200);
    static const int durees[] = {5, 7, 10, 13, 20, 22, 26, 30, 45, 52};
    c.Duree = h.Sur(12) ? 0 : quint8(durees[h.Tirer() % 10]);
    return c;
}

// `combien` distinct lines of `lignes`.
template <size_t N>
QString Strophe(Hasard &h, const char16_t *const (&lignes)[N], int combien, const Emission &e)
{
    static_assert(N <= 64);
    QStringList s;
    quint64 prises = 0;
    while (s.size() < combien) {
        const unsigned i = h.Tirer() % N;
        if (prises & (quint64(1) << i))
            continue;
        prises |= quint64(1) << i;
        s << Remplir(Q(lignes[i]), e, h);
    }
    return s.join(Q(u"\r\n"));
}

QString Paroles(Hasard &h, const Emission &e)
{
    const QString refrain = Strophe(h, Refrain, h.Entre(2, 4), e);
    QStringList s;
    switch (h.Entre(0, 2)) {
    case 0:
        s << Strophe(h, Vers, 4, e) << refrain << Strophe(h, Vers, 4, e) << Q(u"(Refrain)");
        break;
    case 1: s << refrain << Strophe(h, Vers, h.Entre(3, 5), e) << refrain; break;
    default:
        s << Strophe(h, Vers, 4, e) << Strophe(h, Vers, 4, e) << refrain << Strophe(h, Vers, 2, e);
        break;
    }
    return s.join(Q(u"\r\n\r\n"));
}

// A song with everything but its key, letter, title index and state.
GeneriqueLibre Chanson(Hasard &h, const Emission &e, const CreditsEmissionLibre &diffusion,
                       const QString &intitule, bool instrumentale)
{
    GeneriqueLibre g;
    g.DateFiche = Variant::Date(h.Entre(int(Jours(1999, 1, 1)), int(Jours(2002, 12, 31))));
    g.Genre = quint8(e.Genre);
    g.Intitule = Octets(intitule);
    g.Paroles = Octets(instrumentale ? Q(u"(Version instrumentale, sans paroles.)")
                                     : Paroles(h, e));
    if (!instrumentale && h.Sur(10)) {
        g.Complement = Octets(h.Sur(50) ? h.Un(Complements)
                                        : Q(u"Couplet du disque :\r\n") + Strophe(h, Vers, 4, e));
    }
    g.AvecCredits = h.Sur(88) ? 1 : 0;
    g.Credits = diffusion;
    g.AvecGenerique = h.Sur(85) ? 1 : 0;
    AuteursGeneriqueLibre &a = g.Auteurs;
    a.Interpretes = Octets(h.Sur(5) ? QString() : Credit(h, true));
    a.Parolier = Octets(h.Sur(10) ? QString() : Credit(h, false));
    a.Compositeur = Octets(h.Sur(8) ? QString() : Credit(h, false));
    QString editeur = h.Sur(10) ? QString() : h.Un(Editeurs);
    if (!editeur.isEmpty() && h.Sur(12))
        editeur += Q(u"\r\n") + h.Un(Editeurs);
    a.Editeur = Octets(editeur);
    if (h.Sur(25)) {
        g.DansCollection = 1;
        g.Volume.Numero = quint8(h.Entre(0, 11));
    }
    return g;
}

// A song of no show, filed under the letter of its first word.
GeneriqueLibre ChansonLibre(Hasard &h, std::set<QString> &cles, int rang)
{
    const int lettre = rang % 26;
    const QString intitule =
        Q(FormesLibres[(rang / 26) % 3]).replace(Q(u"{W}"), Q(MotsLettres[lettre]));
    Emission e = Monde(h, GenreAuHasard(h));
    GeneriqueLibre g = Chanson(h, e, Diffusion(h, e), intitule, false);
    if (h.Sur(30))
        g.Credits.TypeEmission = 3;
    g.NomFichier = Octets(Unique(cles, Cle(intitule, rang % 2 == 1)));
    g.Lettre = quint8(lettre);
    return g;
}

int NombreDeChansons(Hasard &h)
{
    static const int repartition[] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7};
    return repartition[h.Tirer() % std::size(repartition)];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fputs("usage: tirlou-exemple SORTIE.wzk\n", stderr);
        return 2;
    }

    Hasard h(20030621);
    std::set<QString> cles;
    const QVector<Emission> emissions = Emissions(h, 96);
    constexpr int kLibres = 52; // two rounds of the alphabet
    QVector<TitreLibre> titres;
    QVector<GeneriqueLibre> generiques;
    int libres = 0;

    for (int t = 0; t < emissions.size(); ++t) {
        const Emission &e = emissions[t];
        titres.push_back({Octets(e.Nom), {}});
        const bool tirets = t % 2 == 0;
        const QString base = Cle(e.Nom, tirets);
        const quint8 lettre = LettreDe(e.Nom);
        const int n = NombreDeChansons(h);
        quint32 faites = 0;
        const CreditsEmissionLibre diffusion = Diffusion(h, e); // shared by all its songs
        for (int k = 0; k < n; ++k) {
            const Variante *v = nullptr;
            while (k > 0 && !v) {
                const unsigned i = h.Tirer() % std::size(Variantes);
                if (!(faites & (1u << i))) {
                    faites |= 1u << i;
                    v = &Variantes[i];
                }
            }
            const QString intitule = v ? Remplir(Q(v->Intitule), e, h) : e.Nom;
            GeneriqueLibre g = Chanson(h, e, diffusion, intitule, v && v->Instrumentale);
            if (v && v->Bonus) {
                g.Genre = 6;
                g.Credits.TypeEmission = 3;
            }
            QString suffixe = v ? Q(v->Suffixe) : QString();
            if (!tirets)
                suffixe.remove(u'-');
            g.NomFichier = Octets(Unique(cles, base + suffixe));
            g.Lettre = lettre;
            g.IndexTitre = quint8(t + 1);
            generiques.push_back(g);
        }
        // Songs of no show come between the shows, not all at the end.
        if (t % 2 == 1 && libres < kLibres)
            generiques.push_back(ChansonLibre(h, cles, libres++));
    }
    while (libres < kLibres)
        generiques.push_back(ChansonLibre(h, cles, libres++));

    // A dozen new and a dozen corrected sheets, changed lately; one state the
    // viewer does not know.
    for (int i = 0; i < generiques.size(); ++i) {
        GeneriqueLibre &g = generiques[i];
        if (i % 27 == 5)
            g.Etat = 1;
        else if (i % 29 == 11)
            g.Etat = 2;
        else if (i == 100)
            g.Etat = 3;
        if (g.Etat == 1 || g.Etat == 2)
            g.DateFiche = Variant::Date(h.Entre(int(Jours(2003, 4, 1)), int(Jours(2003, 6, 20))));
    }

    const QByteArray fichier = ecriture::Fichier(3, Variant::Date(Jours(2003, 6, 21)), titres,
                                                 generiques);
    if (!ecriture::EcrireSurDisque(QString::fromLocal8Bit(argv[1]), fichier)) {
        std::fprintf(stderr, "tirlou-exemple: impossible d'écrire %s\n", argv[1]);
        return 1;
    }
    return 0;
}
