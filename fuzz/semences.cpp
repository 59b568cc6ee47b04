// tirlou-semences: writes the fuzzer's seed corpus with the collection
// writer, so that the first inputs already reach every field and branch.
//
//   tirlou-semences DOSSIER [EXEMPLE.wzk]
//
// Empty collections, one entry of each kind (every genre, state, kind of show,
// date variant, channel list form, with and without credits or title), and,
// given the sample collection, the sample itself and small slices of it
// (every title, a few entries) that fit the fuzzer's input size.
//
// Exit status: 0 written, 1 a file cannot be written or read, 2 bad arguments.
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QString>

#include "model/lecture.h"
#include "model/progression.h"
#include "writer/ecriture.h"

using namespace tirlou;
using ecriture::Cp;

namespace {

// Set by main before the first seed is written, as Ecrire builds every path from it.
QString dossier;
// Never goes back to false: one failed write does not stop the later seeds, but main still ends
// with status 1.
bool echec = false;

void Ecrire(const QString &nom, const QByteArray &octets)
{
    if (!ecriture::EcrireSurDisque(dossier + u'/' + nom + QStringLiteral(".wzk"), octets))
        echec = true;
}

// An entry with a title but no credits, which the callers then alter. The number makes the key,
// date and heading differ from one entry to the next; the letter wraps after 26, so 27 gives 1.
GeneriqueLibre Entree(int n)
{
    GeneriqueLibre e;
    e.NomFichier = Cp(u"entrée") + QByteArray::number(n);
    e.DateFiche = Variant::Date(36000 + n);
    e.Lettre = quint8(n % 26);
    e.Intitule = Cp(u"Générique n°") + QByteArray::number(n);
    e.Paroles = Cp(u"Première ligne\r\nDeuxième ligne, à chanter en chœur");
    // Goes with the single title of UnTitre; the seed without a title sets 0 here.
    e.IndexTitre = 1;
    return e;
}

// Turns on the credits, the authors and the volume together and fills the fields of each. The type
// is stored unchecked, so callers choose which values are tried.
void AvecCredits(GeneriqueLibre &e, quint8 type)
{
    e.AvecCredits = 1;
    e.Credits.TypeEmission = type;
    e.Credits.NomOriginal = Cp(u"Titre original");
    e.Credits.Jour = 14;
    e.Credits.Mois = 7;
    e.Credits.Annee = 25;
    e.Credits.NumChaine = 3;
    e.Credits.AutresChaines = QByteArray("\x01\x04", 2);
    e.Credits.Origine = Cp(u"Japon");
    e.Credits.NbEpisodes = 52;
    e.Credits.Duree = 26;
    e.AvecGenerique = 1;
    e.Auteurs.Interpretes = Cp(u"Chorale des Lutins\r\net l'Orchestre");
    e.Auteurs.Parolier = Cp(u"Aimé Rimeur");
    e.Auteurs.Compositeur = Cp(u"Gaston Mélodie");
    e.Auteurs.Editeur = Cp(u"Disques Étoile");
    e.DansCollection = 1;
    e.Volume.Numero = 2;
}

QVector<TitreLibre> UnTitre()
{
    QVector<TitreLibre> t(1);
    t[0].Nom = Cp(u"Les Zigotos de l'Espace");
    return t;
}

// Version and collection date are the same for all these seeds, so they differ only by their entry
// and, if given, their titles.
void UneEntree(const QString &nom, const GeneriqueLibre &e,
               const QVector<TitreLibre> &titres = UnTitre())
{
    Ecrire(nom, ecriture::Fichier(3, Variant::Date(37000), titres, {e}));
}

void Vides()
{
    Ecrire(QStringLiteral("vide-sans-date"), ecriture::Fichier(1, Variant(), {}, {}));
    // The half is the time of day: noon on day 38000.
    Ecrire(QStringLiteral("vide-date"), ecriture::Fichier(1, Variant::Date(38000.5), {}, {}));
    Ecrire(QStringLiteral("titres-seuls"),
           ecriture::Fichier(2, Variant::Date(38000), UnTitre(), {}));
}

void Genres()
{
    // The remainder spreads three show types over the seven genres: genres 0 to 6 get types 0, 1,
    // 2, 0, 1, 2, 0.
    for (quint8 genre = 0; genre <= 6; ++genre) {
        GeneriqueLibre e = Entree(genre);
        e.Genre = genre;
        AvecCredits(e, genre % 3);
        UneEntree(QStringLiteral("genre-%1").arg(genre), e);
    }
}

void Etats()
{
    for (quint8 etat = 0; etat <= 3; ++etat) {
        GeneriqueLibre e = Entree(etat);
        e.Etat = etat;
        UneEntree(QStringLiteral("etat-%1").arg(etat), e);
    }
}

void Emissions()
{
    for (quint8 type = 0; type <= 3; ++type) {
        GeneriqueLibre e = Entree(type);
        AvecCredits(e, type);
        UneEntree(QStringLiteral("emission-%1").arg(type), e);
    }
    // One entry is altered step by step and written three times, so the order counts: each seed
    // keeps the changes made for the one before.
    GeneriqueLibre e = Entree(9);
    AvecCredits(e, 0);
    e.Credits.AutresChaines = QByteArray(1, char(255));
    UneEntree(QStringLiteral("sans-autre-chaine"), e);
    // A list of no bytes, where the seed before had one byte of value 255.
    e.Credits.AutresChaines.clear();
    e.Complement = Cp(u"Version longue, chantée à la fin");
    UneEntree(QStringLiteral("liste-jamais-dimensionnee"), e);
    // Only the flags are cleared: the credits and authors filled in earlier stay in the entry, and
    // DansCollection is still 1.
    e.AvecCredits = 0;
    e.AvecGenerique = 0;
    e.IndexTitre = 0;
    UneEntree(QStringLiteral("sans-credits-sans-titre"), e);
}

void Dates()
{
    // The same eleven types that TypeVariantConnu accepts; a type added there needs a seed here
    // too.
    const quint16 types[] = {VarVide,    VarNull, VarEntier16, VarEntier32, VarReel32, VarReel64,
                             VarMonnaie, VarDate, VarTexte,    VarBooleen,  VarOctet};
    for (quint16 type : types) {
        GeneriqueLibre e = Entree(type);
        e.DateFiche = Variant();
        e.DateFiche.Type = type;
        // Number, currency and text are all set whatever the type, so the loop needs no case for
        // each one.
        e.DateFiche.Nombre = 12;
        e.DateFiche.Monnaie = 120000;
        e.DateFiche.Texte = Cp(u"déjà");
        UneEntree(QStringLiteral("variant-%1").arg(type), e);
    }
}

// Slices of the sample: every title and a few consecutive entries.
bool Exemple(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray octets = f.readAll();
    // Written byte for byte as read, without passing through the collection writer.
    Ecrire(QStringLiteral("exemple"), octets);
    Collection c;
    // The report is not looked at: if reading stops early, the slices are cut from the tables as
    // they then stand.
    LireCollection(c, octets, SansProgression());
    const int tranche = 4;
    // Only full slices of four are written. With 45 entries they start at 0 and 37, as 74 is past
    // the end; with fewer than four there are none. Each slice carries every title, so the title
    // indexes of its entries still point to the same ones.
    for (int debut = 0; debut + tranche <= c.Generiques.size(); debut += 37)
        Ecrire(QStringLiteral("exemple-%1").arg(debut),
               ecriture::Fichier(c.VersionBase, c.LaDate, CopiesLibres(QVector<Titre>(c.Titres)),
                                 CopiesLibres(c.Generiques.mid(debut, tranche))));
    // Says only that the sample could be opened; a failed write shows through echec.
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: tirlou-semences DOSSIER [EXEMPLE.wzk]\n", stderr);
        return 2;
    }
    dossier = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the folder is already there, so the tool can be run again on the
    // same one.
    if (!QDir().mkpath(dossier))
        return 1;
    Vides();
    Genres();
    Etats();
    Emissions();
    Dates();
    // The sample comes last, so if it cannot be opened the built seeds are still written.
    if (argc == 3 && !Exemple(QString::fromLocal8Bit(argv[2])))
        echec = true;
    return echec ? 1 : 0;
}
