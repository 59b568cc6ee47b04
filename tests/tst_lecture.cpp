// Reading collection files: layout, Windows-1252 texts, every variant kind,
// byte lists, damaged and truncated files, loading from disk.
#include <algorithm>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "model/collection.h"
#include "model/cp1252.h"
#include "model/lecture.h"
#include "tests/fixture/journal.h"
#include "tests/fixture/textes.h"
#include "model/progression.h"
#include "writer/ecriture.h"

using namespace tirlou;
using namespace tirlou::essai;
using namespace tirlou::ecriture;

namespace {

// A value of any field, in a form two fields can be compared by.
using Rendu = QByteArray;

// Writes collection files in memory, reads them back through LireCollection() and compares them
// field by field. The Rendu functions give a value a printable form, with a prefix for texts,
// lists and variants; the two field tables tie that form to the writer call and a sample value for
// each field. FaireUnPlan() fills records through the tables and notes where every field lands, so
// a file can be cut anywhere and the test knows what must survive. AvecChampBrut() swaps one field
// for raw bytes, to try damaged variants and lists. The last tests load from disk and into a
// collection already in use.
Rendu RenduNombre(qint64 v) { return QByteArray::number(v); }
Rendu RenduTexte(const QByteArray &t) { return "t:" + t.toHex(); }
Rendu RenduListe(const QByteArray &t) { return "l:" + t.toHex(); }
// 17 digits are enough to tell any two doubles apart, so this comparison is exact where QCOMPARE
// on doubles is not. The members that the variant's type does not use are included too: a value
// left over in one of them counts as a difference.
Rendu RenduVariant(const Variant &v)
{
    return "v:" + QByteArray::number(v.Type) + '|' + QByteArray::number(v.Nombre, 'g', 17) + '|'
           + QByteArray::number(v.Monnaie) + '|' + v.Texte.toHex();
}

// One field of a record: how the file stores it, how to read it back from a
// record, and how to give it a value of its own (`n` differs for every field
// of a file, `enreg` is the record's index).
template <typename R> struct Champ {
    // Used to find a field in IndexChamp() and to name it in failure messages.
    const char *nom;
    // These are plain function pointers, so the lambdas in the tables cannot capture anything;
    // whatever varies has to come in through the arguments.
    void (*ecrire)(EcrivainWzk &, const R &);
    Rendu (*valeur)(const R &);
    void (*remplir)(R &, int n, int enreg);
};

// The member path serves as code and as name: #f turns Credits.Jour into the string
// "Credits.Jour". The number is cut to a byte, so values repeat once n passes 255; a plan of 2
// titles and 3 entries with seed 0 goes no further than 130.
#define OCTET(R, f)                                                                                \
    Champ<R>                                                                                       \
    {                                                                                              \
#f, [](EcrivainWzk &e, const R &r) { e.Octet(r.f); },                                \
             [](const R &r) { return RenduNombre(r.f); },                                          \
             [](R &r, int n, int) { r.f = quint8(n); }             \
    }
// The formula spreads the values over both signs and keeps them clear of the byte fields: n = 71
// gives -19 and n = 72 gives 192, with nothing between 5 and 130, the range of n for the entries
// of the plan with seed 0.
#define ENTIER16(R, f)                                                                             \
    Champ<R>                                                                                       \
    {                                                                                              \
#f, [](EcrivainWzk &e, const R &r) { e.Entier16(r.f); },                             \
             [](const R &r) { return RenduNombre(r.f); },                                          \
             [](R &r, int n, int) { r.f = qint16(n * 211 - 15000); }             \
    }
// The two bytes above 0x7F would show a text that is decoded or encoded again on the way. For n =
// 1 the value is the four bytes 76 31 E9 9C.
#define TEXTE(R, f)                                                                                \
    Champ<R>                                                                                       \
    {                                                                                              \
#f, [](EcrivainWzk &e, const R &r) { e.Texte(r.f); },                                \
             [](const R &r) { return RenduTexte(r.f); },                                           \
             [](R &r, int n, int) { r.f = "v" + QByteArray::number(n) + "\xE9\x9C"; }             \
    }

// The fields in the order the file holds them.
const Champ<TitreLibre> kChampsTitre[] = {
    TEXTE(TitreLibre, Nom),
    TEXTE(TitreLibre, Divers),
};

// The tests lean on the order of the rows: FaireUnPlan() writes the fields in it, and
// DifferenceApresArret() takes a lower index to mean read earlier. Moving a row moves the field in
// the files written here.
const Champ<GeneriqueLibre> kChampsGenerique[] = {
    TEXTE(GeneriqueLibre, NomFichier),
    Champ<GeneriqueLibre>{
        "DateFiche", [](EcrivainWzk &e, const GeneriqueLibre &g) { e.ValeurVariant(g.DateFiche); },
        [](const GeneriqueLibre &g) { return RenduVariant(g.DateFiche); },
        [](GeneriqueLibre &g, int n, int enreg) {
            // A different kind of variant in each record.
            Variant v;
            // In the plan of 2 titles and 3 entries with seed 0, this field gets n = 6, 48 and 90:
            // the date 37009.25, the text "maj 48" and the currency 901234, which stands for
            // 90.1234.
            switch (enreg % 3) {
            case 0: v = Variant::Date(37003.25 + n); break;
            case 1:
                v.Type = VarTexte;
                v.Texte = "maj " + QByteArray::number(n);
                break;
            default:
                v.Type = VarMonnaie;
                v.Monnaie = qint64(n) * 10000 + 1234;
                // Nombre has to match what the reader derives from the ten-thousandths, because
                // RenduVariant() compares both members.
                v.Nombre = static_cast<double>(v.Monnaie) / 10000.0;
                break;
            }
            g.DateFiche = v;
        }},
    TEXTE(GeneriqueLibre, Divers1),
    OCTET(GeneriqueLibre, Lettre),
    OCTET(GeneriqueLibre, Genre),
    OCTET(GeneriqueLibre, Etat),
    TEXTE(GeneriqueLibre, Intitule),
    TEXTE(GeneriqueLibre, Paroles),
    TEXTE(GeneriqueLibre, Complement),
    OCTET(GeneriqueLibre, AvecCredits),
    OCTET(GeneriqueLibre, Credits.TypeEmission),
    TEXTE(GeneriqueLibre, Credits.NomOriginal),
    OCTET(GeneriqueLibre, Credits.Jour),
    OCTET(GeneriqueLibre, Credits.Mois),
    ENTIER16(GeneriqueLibre, Credits.Annee),
    OCTET(GeneriqueLibre, Credits.NumChaine),
    Champ<GeneriqueLibre>{
        "Credits.AutresChaines",
        [](EcrivainWzk &e, const GeneriqueLibre &g) { e.Liste(g.Credits.AutresChaines); },
        [](const GeneriqueLibre &g) { return RenduListe(g.Credits.AutresChaines); },
        [](GeneriqueLibre &g, int n, int enreg) {
            // A list of one, a list that begins with a zero byte, and an empty one. The size 2 has
            // to be given, since a length taken from the C string would stop at that zero byte.
            switch (enreg % 3) {
            case 0: g.Credits.AutresChaines = QByteArray(1, '\xFF'); break;
            case 1: g.Credits.AutresChaines = QByteArray("\x00\x0F", 2) + char(n % 16); break;
            default: g.Credits.AutresChaines.clear(); break; // never sized
            }
        }},
    TEXTE(GeneriqueLibre, Credits.Origine),
    ENTIER16(GeneriqueLibre, Credits.NbEpisodes),
    OCTET(GeneriqueLibre, Credits.Duree),
    OCTET(GeneriqueLibre, AvecGenerique),
    TEXTE(GeneriqueLibre, Auteurs.Interpretes),
    TEXTE(GeneriqueLibre, Auteurs.Parolier),
    TEXTE(GeneriqueLibre, Auteurs.Compositeur),
    TEXTE(GeneriqueLibre, Auteurs.Editeur),
    OCTET(GeneriqueLibre, Divers2),
    OCTET(GeneriqueLibre, IndexTitre),
    OCTET(GeneriqueLibre, DansCollection),
    OCTET(GeneriqueLibre, Volume.Numero),
    TEXTE(GeneriqueLibre, Volume.Divers3),
    OCTET(GeneriqueLibre, Divers4),
    TEXTE(GeneriqueLibre, Divers5),
    OCTET(GeneriqueLibre, Divers6),
    TEXTE(GeneriqueLibre, Divers7),
    ENTIER16(GeneriqueLibre, Annexes[0].Valeur),
    TEXTE(GeneriqueLibre, Annexes[0].Texte1),
    TEXTE(GeneriqueLibre, Annexes[0].Texte2),
    TEXTE(GeneriqueLibre, Annexes[0].Texte3),
    ENTIER16(GeneriqueLibre, Annexes[1].Valeur),
    TEXTE(GeneriqueLibre, Annexes[1].Texte1),
    TEXTE(GeneriqueLibre, Annexes[1].Texte2),
    TEXTE(GeneriqueLibre, Annexes[1].Texte3),
};

// Adding or removing a row stops the build here, before the count of distinct values in
// allerRetourDeChaqueChamp() goes wrong.
static_assert(std::size(kChampsGenerique) == 42);

// The name must be spelled as in the table, path included, for example "Credits.AutresChaines". A
// name that is not there ends the program through qFatal(), which is why no value is returned
// after the loop.
int IndexChamp(const char *nom)
{
    for (int k = 0; k < int(std::size(kChampsGenerique)); ++k)
        if (qstrcmp(kChampsGenerique[k].nom, nom) == 0)
            return k;
    qFatal("no field %s", nom);
}

// Every field of two records, side by side; the first difference is reported.
// `lu` may be a record of a collection: it is compared as a copy of its own.
template <typename R, size_t N, typename L>
QByteArray Difference(const Champ<R> (&champs)[N], const R &attendu, const L &lu0)
{
    // The table's functions take an R, so a record of another type, such as one held by a
    // collection, is first copied into that form.
    const R lu = CopieLibre(lu0);
    for (const Champ<R> &c : champs)
        if (c.valeur(attendu) != c.valeur(lu))
            return QByteArray(c.nom) + ": expected " + c.valeur(attendu) + ", read " + c.valeur(lu);
    return {};
}

// A record where reading stopped at the field `arret`: the fields before it
// as written, that one and all after it empty.
QByteArray DifferenceApresArret(const GeneriqueLibre &ecrit, const Generique &lu0,
                                const char *arret)
{
    const GeneriqueLibre lu = CopieLibre(lu0);
    // For arret = "DateFiche" k is 1, so only NomFichier is expected as written and the other 41
    // fields as in a new record.
    const int k = IndexChamp(arret);
    for (int i = 0; i < int(std::size(kChampsGenerique)); ++i) {
        const Champ<GeneriqueLibre> &c = kChampsGenerique[i];
        const Rendu attendu = c.valeur(i < k ? ecrit : GeneriqueLibre());
        if (attendu != c.valeur(lu))
            return QByteArray(c.nom) + ": expected " + attendu + ", read " + c.valeur(lu);
    }
    return {};
}

// A macro rather than a function, since QVERIFY2 returns from the function it stands in: this way
// a failure ends the test method itself. The do-while makes it a single statement, which can
// follow a for or an if without braces.
#define QCOMPARE_ENREG(champs, attendu, lu)                                                        \
    do {                                                                                           \
        const QByteArray d_ = Difference(champs, attendu, lu);                                     \
        QVERIFY2(d_.isEmpty(), d_.constData());                                                    \
    } while (false)

// These two give the value a field must have when it was not read.
const TitreLibre kTitreVide{};
const GeneriqueLibre kGeneriqueVide{};

// One field of a whole file: which record, which field, and its bytes.
struct Morceau {
    int enreg; // -1 for the header
    bool titre; // a title's field rather than an entry's
    // Index into kChampsTitre or kChampsGenerique; in the header, 0 is the version, 1 the date, 2
    // the last entry and 3 the last title.
    int champ;
    // First byte of the field, while fin is one past its last byte, so the next field starts at
    // this one's fin.
    qint64 debut;
    qint64 fin;
};

// A small file written field by field from our own field tables, with the
// place of every field.
struct Plan {
    qint16 version = 0;
    Variant date;
    QVector<TitreLibre> titres;
    QVector<GeneriqueLibre> generiques;
    QByteArray octets;
    QVector<Morceau> morceaux;
};

// The counter n is not reset between records, so each field of a plan gets a number of its own.
// The seed graine shifts the counter, the version and the date, which makes values left over from
// another plan recognisable.
Plan FaireUnPlan(int nbTitres, int nbGeneriques, int graine)
{
    Plan p;
    int n = graine;
    p.version = qint16(7 + graine);
    p.date = Variant::Date(37003.5 + graine);
    p.titres.resize(nbTitres);
    for (int i = 0; i < nbTitres; ++i)
        for (const auto &c : kChampsTitre)
            c.remplir(p.titres[i], ++n, i);
    p.generiques.resize(nbGeneriques);
    for (int i = 0; i < nbGeneriques; ++i)
        for (const auto &c : kChampsGenerique)
            c.remplir(p.generiques[i], ++n, i);

    EcrivainWzk e;
    // The size before and after a write gives the field's place. With a dated variant, 2 bytes of
    // type and 8 of value, the header fields lie at 0 to 2, 2 to 12, 12 to 14 and 14 to 16.
    auto noter = [&](int enreg, bool titre, int champ, auto &&ecrire) {
        const qint64 debut = e.Octets().size();
        ecrire();
        p.morceaux.append({enreg, titre, champ, debut, e.Octets().size()});
    };
    noter(-1, false, 0, [&] { e.Entier16(p.version); });
    noter(-1, false, 1, [&] { e.ValeurVariant(p.date); });
    // The header holds last indexes and not counts, so no entries is written as -1. The entries'
    // index comes before the titles', although the title records come before the entries.
    noter(-1, false, 2, [&] { e.Entier16(qint16(nbGeneriques - 1)); });
    noter(-1, false, 3, [&] { e.Entier16(qint16(nbTitres - 1)); });
    for (int i = 0; i < nbTitres; ++i)
        for (int k = 0; k < int(std::size(kChampsTitre)); ++k)
            noter(i, true, k, [&] { kChampsTitre[k].ecrire(e, p.titres[i]); });
    for (int i = 0; i < nbGeneriques; ++i)
        for (int k = 0; k < int(std::size(kChampsGenerique)); ++k)
            noter(i, false, k, [&] { kChampsGenerique[k].ecrire(e, p.generiques[i]); });
    p.octets = e.Octets();
    return p;
}

// Header pieces have enreg -1 and no record to look up, so callers must leave them out, here and
// in the next two functions. For this one the record must also exist in the collection.
Rendu Valeur(const Collection &c, const Morceau &m)
{
    return m.titre ? kChampsTitre[m.champ].valeur(CopieLibre(c.Titres[m.enreg]))
                   : kChampsGenerique[m.champ].valeur(CopieLibre(c.Generiques[m.enreg]));
}

Rendu Valeur(const Plan &p, const Morceau &m)
{
    return m.titre ? kChampsTitre[m.champ].valeur(p.titres[m.enreg])
                   : kChampsGenerique[m.champ].valeur(p.generiques[m.enreg]);
}

Rendu ValeurVide(const Morceau &m)
{
    return m.titre ? kChampsTitre[m.champ].valeur(kTitreVide)
                   : kChampsGenerique[m.champ].valeur(kGeneriqueVide);
}

QByteArray NomMorceau(const Morceau &m)
{
    if (m.enreg < 0)
        return "header field " + QByteArray::number(m.champ);
    return (m.titre ? "title " : "entry ") + QByteArray::number(m.enreg) + ' '
           + (m.titre ? kChampsTitre[m.champ].nom : kChampsGenerique[m.champ].nom);
}

RapportLecture Lire(Collection &c, const QByteArray &octets)
{
    return LireCollection(c, octets, SansProgression());
}

// An entry with a few fields set, and the file holding it followed by a
// second entry, where the field `nom` of the first is replaced by raw bytes.
GeneriqueLibre PremiereFiche()
{
    GeneriqueLibre g;
    g.NomFichier = "premiere";
    g.DateFiche = Variant::Date(37003);
    g.Divers1 = "d1";
    g.Lettre = 15;
    g.Genre = 2;
    g.Etat = 1;
    g.Intitule = "Intitul\xE9";
    // This field stands just before the list of channels; listes() checks that it survives when
    // reading stops at the list.
    g.Credits.NumChaine = 16;
    g.Credits.AutresChaines = QByteArray("\x01\x02", 2);
    g.Credits.Origine = "Japon";
    g.Credits.NbEpisodes = 52;
    // The last field of the table: reading it back right shows that the fields before it took
    // exactly their own bytes.
    g.Annexes[1].Texte3 = "fin";
    return g;
}

GeneriqueLibre SecondeFiche()
{
    GeneriqueLibre g;
    g.NomFichier = "seconde";
    g.DateFiche = Variant::Date(40000);
    g.Paroles = "la la la";
    g.Credits.AutresChaines = QByteArray(1, '\xFF');
    // The literal is split because d is a hexadecimal digit and would be taken into the \x escape.
    g.Auteurs.Editeur = "\xC9"
                        "diteur";
    return g;
}

struct FichierBrut {
    QByteArray octets;
    qint64 position = 0; // where the raw bytes start
};

FichierBrut AvecChampBrut(const char *nom, const QByteArray &brut)
{
    const GeneriqueLibre g = PremiereFiche();
    const int remplace = IndexChamp(nom);
    EcrivainWzk e;
    // Last entry 1 and last title -1: two entries and no title, after a header of 16 bytes.
    e.EnTete(1, Variant::Date(37003), 1, -1);
    FichierBrut f;
    for (int k = 0; k < int(std::size(kChampsGenerique)); ++k) {
        if (k != remplace) {
            kChampsGenerique[k].ecrire(e, g);
            continue;
        }
        // For DateFiche this is 26: 16 bytes of header, 2 of text length and the 8 letters of
        // "premiere".
        f.position = e.Octets().size();
        for (char b : brut)
            e.Octet(quint8(b));
    }
    // The second entry tells whether the reader kept its place: it reads back as written when the
    // raw bytes were consumed exactly, and stays empty when reading stopped at them.
    e.EcrireGenerique(SecondeFiche());
    f.octets = e.Octets();
    return f;
}

// Gives the low taille bytes of v, lowest first. Negative values come out in two's complement, so
// Petit(-1, 2) is FF FF. The 64-bit parameter lets a count such as 0xFFFFFFFF through, which an
// int could not hold.
QByteArray Petit(qint64 v, int taille)
{
    QByteArray o(taille, Qt::Uninitialized);
    for (int i = 0; i < taille; ++i)
        o[i] = char((v >> (8 * i)) & 0xFF);
    return o;
}

} // namespace

// The tests share no state: each builds its own bytes and its own collection, and the tables above
// are constant. A single test can therefore be run by name.
class TestLecture : public QObject {
    Q_OBJECT

private slots:
    void collectionVide_data();
    void collectionVide();
    void ficheMinimaleDe85Octets();
    void caracteres1252();
    void allerRetourDeChaqueChamp();
    void octetsEnTrop_data();
    void octetsEnTrop();
    void troncatureAChaqueLongueur();
    void enTeteDe32767FichesDansUnPetitFichier();
    void derniersIndexDeLEnTete_data();
    void derniersIndexDeLEnTete();
    void typeDeVariantInconnu_data();
    void typeDeVariantInconnu();
    void typeDeVariantInconnuDansLEnTete();
    void variants_data();
    void variants();
    void listes_data();
    void listes();
    void progression();
    void fichierAbsent_data();
    void fichierAbsent();
    void memesOctetsDeuxFois();
    void secondChargementRemplaceLePremier();
};

void TestLecture::collectionVide_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<int>("typeDate");
    // Written with the plain number writers, so that the layout is ours.
    QTest::newRow("dated, 16 bytes")
        << EcrivainWzk().Entier16(3).Entier16(7).Reel64(37003).Entier16(-1).Entier16(-1).Octets()
        << int(VarDate);
    // Four fields of 2 bytes: version 3, variant type 0 with no value after it, then -1 for both
    // last indexes.
    QTest::newRow("empty variant, 8 bytes")
        << QByteArray("\x03\x00\x00\x00\xFF\xFF\xFF\xFF", 8) << int(VarVide);
}

void TestLecture::collectionVide()
{
    QFETCH(QByteArray, octets);
    QFETCH(int, typeDate);
    QCOMPARE(octets.size(), typeDate == VarDate ? 16 : 8);

    Collection c;
    // Set beforehand, so that the row with the empty variant shows the date being replaced and not
    // merely left unset.
    c.LaDate = Variant::Date(1);
    const RapportLecture r = Lire(c, octets);
    QCOMPARE(r.Cause, Arret::Aucun);
    // Position counts the bytes consumed, here the whole file.
    QCOMPARE(r.Position, octets.size());
    QCOMPARE(c.VersionBase, qint16(3));
    QCOMPARE(int(c.LaDate.Type), typeDate);
    if (typeDate == VarDate)
        QCOMPARE(c.LaDate.Nombre, 37003.0);
    QCOMPARE(c.DernierGenerique(), -1);
    QCOMPARE(c.DernierTitre(), -1);
    QVERIFY(c.Generiques.isEmpty());
    QVERIFY(c.Titres.isEmpty());
}

void TestLecture::ficheMinimaleDe85Octets()
{
    GeneriqueLibre g;
    g.DateFiche = Variant::Date(37003);
    g.Credits.AutresChaines = QByteArray(1, '\xFF');
    // The sum is 20 texts of 2 length bytes, 16 single bytes, 4 integers of 2 bytes, 10 bytes of
    // date and 11 of list: 40 + 16 + 8 + 10 + 11 = 85. The list takes 2 bytes for the number of
    // dimensions, 8 for the count and lower bound, and 1 for its element.
    QCOMPARE(EcrivainWzk().EcrireGenerique(g).Octets().size(), 85);

    // Two of them after a dated header: the second one starts right where
    // the first one's 85 bytes end.
    GeneriqueLibre h = g;
    h.DateFiche = Variant::Date(40000.5);
    const QByteArray octets = Fichier(2, Variant::Date(37003), {}, {g, h});
    QCOMPARE(octets.size(), 16 + 2 * 85);

    Collection c;
    const RapportLecture r = Lire(c, octets);
    QCOMPARE(r.Cause, Arret::Aucun);
    QCOMPARE(r.Position, 16 + 2 * 85);
    QCOMPARE(c.DernierGenerique(), 1);
    QCOMPARE(c.Generiques.size(), 2);
    QCOMPARE_ENREG(kChampsGenerique, g, c.Generiques[0]);
    QCOMPARE_ENREG(kChampsGenerique, h, c.Generiques[1]);
    QCOMPARE(c.Generiques[0].Credits.AutresChaines, QByteArray(1, '\xFF'));
    QCOMPARE(c.Generiques[1].DateFiche.Nombre, 40000.5);
}

void TestLecture::caracteres1252()
{
    // Raw bytes, not our encoder: é è à ç Ê œ, then € and Ÿ from 0x80..0x9F.
    TitreLibre t;
    t.Nom = "\xE9\xE8\xE0\xE7\xCA\x9C";
    t.Divers = "\x80 \x9F";
    GeneriqueLibre g;
    g.NomFichier = "l'\xE9t\xE9";
    g.Intitule = "Bo\xEEte \xC0 biscuits";
    // The literal is split because the a after \xC7 is a hexadecimal digit; the same goes for the
    // last e of Origine below.
    g.Paroles = "\xC7"
                "a, c'est l'\x9C"
                "uvre\r\n\xCA"
                "tre";
    g.Credits.Origine = "Cor\xE9"
                        "e";
    g.Auteurs.Interpretes = "Ch\x9C"
                            "ur";
    const QByteArray octets = Fichier(1, Variant::Date(37003), {t}, {g});

    Collection c;
    QCOMPARE(Lire(c, octets).Cause, Arret::Aucun);
    const Titre &lt = c.Titres.value(0);
    const Generique &lg = c.Generiques.value(0);
    const struct {
        QByteArrayView lu;
        QString attendu;
    } cas[] = {
        {lt.Nom, S(u"éèàçÊœ")},
        {lt.Divers, S(u"€ Ÿ")},
        {lg.NomFichier, S(u"l'été")},
        {lg.Intitule, S(u"Boîte À biscuits")},
        {lg.Paroles, S(u"Ça, c'est l'œuvre\r\nÊtre")},
        {lg.Credits.Origine, S(u"Corée")},
        {lg.Auteurs.Interpretes, S(u"Chœur")},
    };
    for (const auto &x : cas) {
        // One byte per character.
        QCOMPARE(x.lu.size(), x.attendu.size());
        QCOMPARE(Decoder1252(x.lu), x.attendu);
    }
}

void TestLecture::allerRetourDeChaqueChamp()
{
    // The bytes are first compared with those of the fixture's own writer. If the two disagree,
    // the test stops before reading, so a wrong table is not taken for a wrong reader.
    const Plan p = FaireUnPlan(2, 3, 0);
    // Our field tables and the fixture's writer agree on the layout.
    QCOMPARE(p.octets, Fichier(p.version, p.date, p.titres, p.generiques));

    Collection c;
    const RapportLecture r = Lire(c, p.octets);
    QCOMPARE(r.Cause, Arret::Aucun);
    QCOMPARE(r.Position, p.octets.size());
    QCOMPARE(c.VersionBase, p.version);
    QCOMPARE(RenduVariant(c.LaDate), RenduVariant(p.date));
    QCOMPARE(c.DernierTitre(), 1);
    QCOMPARE(c.DernierGenerique(), 2);
    QCOMPARE(c.Titres.size(), 2);
    QCOMPARE(c.Generiques.size(), 3);
    for (int i = 0; i < 2; ++i)
        QCOMPARE_ENREG(kChampsTitre, p.titres[i], c.Titres[i]);
    for (int i = 0; i < 3; ++i)
        QCOMPARE_ENREG(kChampsGenerique, p.generiques[i], c.Generiques[i]);

    // No two fields of the file hold the same value, so a field read into
    // its neighbour's place would have shown above.
    QSet<Rendu> vus;
    for (const Morceau &m : p.morceaux)
        if (m.enreg >= 0)
            vus.insert(Valeur(p, m));
    // 4 title values and 126 entry values make 130. The header pieces are left out because
    // Valeur() cannot look them up.
    QCOMPARE(vus.size(), 2 * 2 + 3 * 42);
}

void TestLecture::octetsEnTrop_data()
{
    QTest::addColumn<QByteArray>("reste");
    QTest::newRow("one zero byte") << QByteArray(1, '\0');
    QTest::newRow("garbage") << QByteArray(300, '\xA5');
    // These bytes would make a valid entry. The last index in the header decides where reading
    // ends, not whether more could be read.
    QTest::newRow("a whole extra entry") << EcrivainWzk().EcrireGenerique(SecondeFiche()).Octets();
    // A reader that went on past the last announced record could stop here with an error, which
    // the check for Arret::Aucun would show.
    QTest::newRow("an unknown variant code") << QByteArray("\x09\x00", 2);
}

void TestLecture::octetsEnTrop()
{
    QFETCH(QByteArray, reste);
    const Plan p = FaireUnPlan(2, 3, 0);
    Collection c;
    const RapportLecture r = Lire(c, p.octets + reste);
    QCOMPARE(r.Cause, Arret::Aucun);
    // The position stays at the end of the last announced record and does not move on to the end
    // of the bytes.
    QCOMPARE(r.Position, p.octets.size());
    QCOMPARE(c.Titres.size(), 2);
    QCOMPARE(c.Generiques.size(), 3);
    for (const Morceau &m : p.morceaux)
        if (m.enreg >= 0)
            QCOMPARE(Valeur(c, m), Valeur(p, m));
}

// Tries every length from 0 to the whole file, so the cut falls before, inside and right after
// each field. This covers the limit of every read, including those of length prefixes and variant
// types.
void TestLecture::troncatureAChaqueLongueur()
{
    const Plan p = FaireUnPlan(2, 3, 0);
    // Another collection is loaded before each cut file: nothing of it may
    // remain.
    const Plan autre = FaireUnPlan(4, 5, 500);
    const qint64 taille = p.octets.size();
    const Morceau &champVersion = p.morceaux[0];
    const Morceau &champDate = p.morceaux[1];
    const Morceau &champDernierGenerique = p.morceaux[2];
    const Morceau &champDernierTitre = p.morceaux[3];

    Collection c;
    for (qint64 longueur = 0; longueur <= taille; ++longueur) {
        const QByteArray ici = "cut at " + QByteArray::number(longueur);
        QCOMPARE(Lire(c, autre.octets).Cause, Arret::Aucun);
        const RapportLecture r = Lire(c, p.octets.left(longueur));

        // The report names the field the file ends in.
        if (longueur == taille) {
            QCOMPARE(r.Cause, Arret::Aucun);
            QCOMPARE(r.Position, taille);
        } else {
            // The pieces are in file order, so the first one that ends beyond the cut is the one
            // that lacks bytes. Cut at 12, the date (2 to 12) is whole and the piece found is the
            // last entry's index (12 to 14).
            const auto coupe = std::find_if(p.morceaux.begin(), p.morceaux.end(),
                                            [&](const Morceau &m) { return m.fin > longueur; });
            QVERIFY(coupe != p.morceaux.end());
            const QByteArray msg = ici + " inside " + NomMorceau(*coupe) + ", reported at "
                                   + QByteArray::number(r.Position);
            QVERIFY2(r.Cause == Arret::FinPrematuree, msg.constData());
            // The reader may report the start of the field or a point inside it, but not a byte
            // past the cut.
            QVERIFY2(r.Position >= coupe->debut && r.Position <= longueur, msg.constData());
        }

        // The header: what was read is kept, the rest stays at its value
        // for an unread file.
        QVERIFY2(c.VersionBase == (longueur >= champVersion.fin ? p.version : 0), ici.constData());
        QVERIFY2(RenduVariant(c.LaDate)
                     == RenduVariant(longueur >= champDate.fin ? p.date : Variant()),
                 ici.constData());
        // Both indexes have to be there before records can be read: the last title is the final
        // field of the header, ending at 16.
        if (longueur >= champDernierTitre.fin) {
            QCOMPARE(c.DernierGenerique(), 2);
            QCOMPARE(c.DernierTitre(), 1);
        } else {
            // A last index the file does not hold fully is -1; one that
            // it holds, in a header cut short after it, is kept.
            if (longueur < champDernierGenerique.fin)
                QVERIFY2(c.DernierGenerique() == -1, ici.constData());
            else
                QVERIFY2(c.DernierGenerique() == 2, ici.constData());
            QVERIFY2(c.DernierTitre() == -1, ici.constData());
        }
        // The lists follow the last indexes even when the records are missing: cut at 14, there
        // are 3 entries, none of them filled, and no titles.
        QVERIFY2(c.Generiques.size() == c.DernierGenerique() + 1, ici.constData());
        QVERIFY2(c.Titres.size() == c.DernierTitre() + 1, ici.constData());

        // Every field the file holds whole reads back; every other one is
        // empty, the one the file ends in included.
        for (const Morceau &m : p.morceaux) {
            if (m.enreg < 0)
                continue;
            // After a header cut short some records do not exist, and looking them up would go
            // past the end of the list.
            if (m.enreg >= (m.titre ? c.Titres.size() : c.Generiques.size()))
                continue;
            // A field that ends exactly at the cut is whole, since fin is one past its last byte.
            const Rendu attendu = m.fin <= longueur ? Valeur(p, m) : ValeurVide(m);
            const Rendu lu = Valeur(c, m);
            if (lu != attendu) {
                const QByteArray msg = ici + ", " + NomMorceau(m) + ": expected " + attendu
                                       + ", read " + lu;
                QFAIL(msg.constData());
            }
        }
    }
}

void TestLecture::enTeteDe32767FichesDansUnPetitFichier()
{
    // 16 bytes of header, then one 2-byte key "ab": 20 bytes that announce
    // 32,767 entries.
    const QByteArray octets =
        EcrivainWzk().EnTete(5, Variant::Date(37003), 32766, -1).Texte("ab").Octets();
    QCOMPARE(octets.size(), 20);

    Collection c;
    const RapportLecture r = Lire(c, octets);
    QCOMPARE(r.Cause, Arret::FinPrematuree);
    QCOMPARE(r.Position, 20);
    // The announced size is kept although the file runs out: last index 32766 means 32,767
    // entries, of which only the first has any data.
    QCOMPARE(c.DernierGenerique(), 32766);
    QCOMPARE(c.Generiques.size(), 32767);
    QCOMPARE(c.DernierTitre(), -1);
    QCOMPARE(c.Generiques[0].NomFichier, QByteArray("ab"));
    GeneriqueLibre premiere = kGeneriqueVide;
    premiere.NomFichier = "ab";
    QCOMPARE_ENREG(kChampsGenerique, premiere, c.Generiques[0]);
    for (int i = 1; i < c.Generiques.size(); ++i) {
        const QByteArray d = Difference(kChampsGenerique, kGeneriqueVide, c.Generiques[i]);
        if (!d.isEmpty())
            QFAIL(("entry " + QByteArray::number(i) + ' ' + d).constData());
    }
    // The records take no bytes from the file they do not hold.
    QCOMPARE(c.Octets.size(), 20);
}

void TestLecture::derniersIndexDeLEnTete_data()
{
    QTest::addColumn<int>("dansLeFichier");
    QTest::addColumn<int>("lu");
    QTest::newRow("-1") << -1 << -1;
    // Values below -1 are brought to -1, so the rule that the size is the last index plus one
    // still holds and gives 0.
    QTest::newRow("-2") << -2 << -1;
    QTest::newRow("-5") << -5 << -1;
    QTest::newRow("-32768") << -32768 << -1;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("32766, the largest") << 32766 << 32766;
    // One above the largest: taken as it stands, so no record is lost.
    QTest::newRow("32767") << 32767 << 32767;
}

void TestLecture::derniersIndexDeLEnTete()
{
    QFETCH(int, dansLeFichier);
    QFETCH(int, lu);
    const qint16 v = qint16(dansLeFichier);
    // Once for the entries, once for the titles, once for both.
    const struct {
        qint16 generiques, titres;
        int attenduG, attenduT;
    } cas[] = {{v, -1, lu, -1}, {-1, v, -1, lu}, {v, v, lu, lu}};
    for (const auto &x : cas) {
        const QByteArray octets =
            EcrivainWzk().EnTete(1, Variant::Date(37003), x.generiques, x.titres).Octets();
        Collection c;
        const RapportLecture r = Lire(c, octets);
        QCOMPARE(c.DernierGenerique(), x.attenduG);
        QCOMPARE(c.DernierTitre(), x.attenduT);
        // The sum is done in int: for 32767 it gives 32768 records, one more than a qint16 can
        // hold.
        QCOMPARE(c.Generiques.size(), x.attenduG + 1);
        QCOMPARE(c.Titres.size(), x.attenduT + 1);
        if (x.attenduG < 0 && x.attenduT < 0) {
            // Nothing announced, nothing missing.
            QCOMPARE(r.Cause, Arret::Aucun);
            QCOMPARE(r.Position, 16);
        } else {
            QCOMPARE(r.Cause, Arret::FinPrematuree);
            // The header is whole, so reading stops where the first missing record would begin,
            // which is the end of the 16 bytes.
            QCOMPARE(r.Position, 16);
        }
        for (const Titre &t : c.Titres)
            QCOMPARE_ENREG(kChampsTitre, kTitreVide, t);
        // Only the two ends of the entry list are compared here, while the titles, with two fields
        // each, are compared one by one.
        if (!c.Generiques.isEmpty()) {
            QCOMPARE_ENREG(kChampsGenerique, kGeneriqueVide, c.Generiques.first());
            QCOMPARE_ENREG(kChampsGenerique, kGeneriqueVide, c.Generiques.last());
        }
    }
}

void TestLecture::typeDeVariantInconnu_data()
{
    QTest::addColumn<int>("code");
    // The low bytes of 0x2011 and 0x4007 are 17 and 7, both known types, so the code must be
    // judged on all its 16 bits. 11 and 17 are left out of the list because they can be read, as
    // variants() shows.
    for (int code : {9, 10, 12, 13, 14, 15, 16, 18, 19, 20, 21, 36, 0x2011, 0x4007, 0xFFFF})
        QTest::addRow("%d", code) << code;
}

void TestLecture::typeDeVariantInconnu()
{
    QFETCH(int, code);
    // The unknown code is followed by what could pass for a date payload.
    const FichierBrut f = AvecChampBrut("DateFiche", Petit(code, 2) + Petit(0, 8));
    Collection c;
    const RapportLecture r = Lire(c, f.octets);
    QCOMPARE(r.Cause, Arret::Illisible);
    // The position is that of the type code and not the byte after it, which is 26 for this entry.
    QCOMPARE(r.Position, f.position);
    // The header was read in full, so both announced entries exist even though reading stopped in
    // the first.
    QCOMPARE(c.DernierGenerique(), 1);
    QCOMPARE(c.Generiques.size(), 2);

    // The key before it is read; the variant and everything after it is empty.
    const QByteArray d = DifferenceApresArret(PremiereFiche(), c.Generiques[0], "DateFiche");
    QVERIFY2(d.isEmpty(), d.constData());
    QCOMPARE_ENREG(kChampsGenerique, kGeneriqueVide, c.Generiques[1]);
}

void TestLecture::typeDeVariantInconnuDansLEnTete()
{
    // After version 4 and the unknown type 9 come two zeros that would announce one entry and one
    // title, then those two records. Reading must stop at the 9, so none of this is used and both
    // last indexes stay -1.
    const QByteArray octets = EcrivainWzk()
                                  .Entier16(4)
                                  .Entier16(9)
                                  .Entier16(0)
                                  .Entier16(0)
                                  .EcrireTitre(TitreLibre{"t", "d"})
                                  .EcrireGenerique(SecondeFiche())
                                  .Octets();
    Collection c;
    c.LaDate = Variant::Date(1);
    const RapportLecture r = Lire(c, octets);
    QCOMPARE(r.Cause, Arret::Illisible);
    // The header's date starts right after the 2 bytes of the version.
    QCOMPARE(r.Position, 2);
    QCOMPARE(c.VersionBase, qint16(4));
    QCOMPARE(int(c.LaDate.Type), int(VarVide));
    QCOMPARE(c.DernierGenerique(), -1);
    QCOMPARE(c.DernierTitre(), -1);
    QVERIFY(c.Generiques.isEmpty());
    QVERIFY(c.Titres.isEmpty());
}

void TestLecture::variants_data()
{
    QTest::addColumn<QByteArray>("brut");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("nombre");
    QTest::addColumn<qint64>("monnaie");
    QTest::addColumn<QByteArray>("texte");

    // memcpy takes over the bits of the value; converting it to an integer would change the number
    // instead.
    const auto reel32 = [](float x) {
        QByteArray o(4, Qt::Uninitialized);
        std::memcpy(o.data(), &x, 4);
        return o;
    };
    const auto reel64 = [](double x) {
        QByteArray o(8, Qt::Uninitialized);
        std::memcpy(o.data(), &x, 8);
        return o;
    };
    QTest::newRow("0 empty") << Petit(0, 2) << 0 << 0.0 << qint64(0) << QByteArray();
    QTest::newRow("1 null") << Petit(1, 2) << 1 << 0.0 << qint64(0) << QByteArray();
    // The value is signed: the bytes C7 CF are -12345 and must not come out as 53191.
    QTest::newRow("2 int16") << Petit(2, 2) + Petit(-12345, 2) << 2 << -12345.0 << qint64(0)
                             << QByteArray();
    QTest::newRow("3 int32") << Petit(3, 2) + Petit(-123456789, 4) << 3 << -123456789.0 << qint64(0)
                             << QByteArray();
    QTest::newRow("4 single") << Petit(4, 2) + reel32(1.5f) << 4 << 1.5 << qint64(0)
                              << QByteArray();
    QTest::newRow("5 double") << Petit(5, 2) + reel64(-2.25) << 5 << -2.25 << qint64(0)
                              << QByteArray();
    // 12,345.6789 is stored as 123,456,789 ten-thousandths.
    QTest::newRow("6 currency") << Petit(6, 2) + Petit(123456789, 8) << 6 << 12345.6789
                                << qint64(123456789) << QByteArray();
    // The payload is -5 ten-thousandths. Monnaie keeps that integer exactly, while Nombre is
    // compared with the small tolerance QCOMPARE allows for doubles.
    QTest::newRow("6 negative currency")
        << Petit(6, 2) + Petit(-5, 8) << 6 << -0.0005 << qint64(-5) << QByteArray();
    QTest::newRow("7 date") << Petit(7, 2) + reel64(37003.75) << 7 << 37003.75 << qint64(0)
                            << QByteArray();
    // A text has a 2-byte length before its bytes, which are kept as stored, accents included.
    // Nombre stays 0.
    QTest::newRow("8 text") << Petit(8, 2) + Petit(4, 2) + QByteArray("\xC9t\xE9!") << 8 << 0.0
                            << qint64(0) << QByteArray("\xC9t\xE9!");
    QTest::newRow("8 empty text") << Petit(8, 2) + Petit(0, 2) << 8 << 0.0 << qint64(0)
                                  << QByteArray();
    // True is stored as FF FF, and Nombre must show it as -1, not as 1.
    QTest::newRow("11 true") << Petit(11, 2) + Petit(-1, 2) << 11 << -1.0 << qint64(0)
                             << QByteArray();
    QTest::newRow("11 false") << Petit(11, 2) + Petit(0, 2) << 11 << 0.0 << qint64(0)
                              << QByteArray();
    // The payload is one unsigned byte, so 200 must not turn into -56. Taking 2 bytes here would
    // shift the rest of the entry.
    QTest::newRow("17 byte") << Petit(17, 2) + Petit(200, 1) << 17 << 200.0 << qint64(0)
                             << QByteArray();
}

void TestLecture::variants()
{
    QFETCH(QByteArray, brut);
    QFETCH(int, type);
    QFETCH(double, nombre);
    QFETCH(qint64, monnaie);
    QFETCH(QByteArray, texte);

    const FichierBrut f = AvecChampBrut("DateFiche", brut);
    Collection c;
    const RapportLecture r = Lire(c, f.octets);
    QCOMPARE(r.Cause, Arret::Aucun);
    QCOMPARE(r.Position, f.octets.size());
    QCOMPARE(c.Generiques.size(), 2);
    const Variant &v = c.Generiques[0].DateFiche;
    QCOMPARE(int(v.Type), type);
    QCOMPARE(v.Nombre, nombre);
    QCOMPARE(v.Texte, texte);
    if (type == VarMonnaie)
        QCOMPARE(v.Monnaie, monnaie);

    // The payload took exactly its bytes: the rest of the entry and the
    // next entry read as written.
    GeneriqueLibre attendu = PremiereFiche();
    // The variant has just been checked member by member, so the value read is taken over and the
    // comparison bears on the other fields.
    attendu.DateFiche = v;
    QCOMPARE_ENREG(kChampsGenerique, attendu, c.Generiques[0]);
    QCOMPARE_ENREG(kChampsGenerique, SecondeFiche(), c.Generiques[1]);
}

void TestLecture::listes_data()
{
    QTest::addColumn<QByteArray>("brut");
    QTest::addColumn<bool>("lisible");
    QTest::addColumn<QByteArray>("elements");
    // When reading stops: the cause, or -1 when either is fair.
    QTest::addColumn<int>("cause");

    // A dimension is a 4-byte count followed by its 4-byte lower bound.
    const auto dim = [](qint64 nombre, qint64 borne) { return Petit(nombre, 4) + Petit(borne, 4); };
    const int illisible = int(Arret::Illisible);
    const int finPrematuree = int(Arret::FinPrematuree);

    // The number of dimensions is 0, and these 2 bytes are the whole field.
    QTest::newRow("never sized") << Petit(0, 2) << true << QByteArray() << 0;
    QTest::newRow("one element, 255")
        << Petit(1, 2) + dim(1, 0) + "\xFF" << true << QByteArray("\xFF") << 0;
    QTest::newRow("three elements") << Petit(1, 2) + dim(3, 0) + QByteArray("\x00\x07\x0F", 3)
                                    << true << QByteArray("\x00\x07\x0F", 3) << 0;
    QTest::newRow("sized to nothing") << Petit(1, 2) + dim(0, 0) << true << QByteArray() << 0;
    // The elements come back as one flat run in file order: 2 times 3 gives 6 bytes, and the shape
    // is not kept.
    QTest::newRow("two dimensions, 2 by 3")
        << Petit(2, 2) + dim(2, 0) + dim(3, 0) + QByteArray("\x01\x02\x03\x04\x05\x06") << true
        << QByteArray("\x01\x02\x03\x04\x05\x06") << 0;
    // One dimension of 0 makes the whole list empty, so the huge count beside it asks for no bytes
    // and is no error.
    QTest::newRow("two dimensions, one of them empty")
        << Petit(2, 2) + dim(0, 0) + dim(0xFFFFFFFF, 0) << true << QByteArray() << 0;

    // Far fewer than 5000 bytes remain, even with the rest of this entry and the next one. The
    // count has to be checked against the end of the file and not only against the two bytes meant
    // for the list.
    QTest::newRow("count beyond the end of the file")
        << Petit(1, 2) + dim(5000, 0) + "\x01\x02" << false << QByteArray() << finPrematuree;
    QTest::newRow("largest count")
        << Petit(1, 2) + dim(0xFFFFFFFF, 0) << false << QByteArray() << finPrematuree;
    // The one element is there; the negative bound alone makes the list unreadable.
    QTest::newRow("negative lower bound")
        << Petit(1, 2) + dim(1, -1) + "\x01" << false << QByteArray() << illisible;
    // The lowest 32-bit value is written as a difference because 2147483648 does not fit an int.
    QTest::newRow("negative lower bound, second dimension")
        << Petit(2, 2) + dim(1, 0) + dim(1, -2147483647 - 1) + "\x01" << false << QByteArray()
        << illisible;
    // 65536 times 65536 is 2 to the power 32, which leaves 0 in 32 bits: a product kept in 32 bits
    // would pass for an empty list, and reading would go on at the wrong place.
    QTest::newRow("two dimensions whose product overflows 32 bits")
        << Petit(2, 2) + dim(0x10000, 0) + dim(0x10000, 0) + "\x01" << false << QByteArray() << -1;
    // The product is close to 2 to the power 96 and so does not fit 64 bits either; it has to be
    // refused before it is fully worked out.
    QTest::newRow("three largest dimensions")
        << Petit(3, 2) + dim(0xFFFFFFFF, 0) + dim(0xFFFFFFFF, 0) + dim(0xFFFFFFFF, 0) << false
        << QByteArray() << -1;
}

void TestLecture::listes()
{
    QFETCH(QByteArray, brut);
    QFETCH(bool, lisible);
    QFETCH(QByteArray, elements);
    QFETCH(int, cause);

    const FichierBrut f = AvecChampBrut("Credits.AutresChaines", brut);
    Collection c;
    const RapportLecture r = Lire(c, f.octets);
    QCOMPARE(c.Generiques.size(), 2);
    const Generique &g = c.Generiques[0];

    // For a readable list the cause column is only a filler and is not looked at.
    if (lisible) {
        QCOMPARE(r.Cause, Arret::Aucun);
        QCOMPARE(g.Credits.AutresChaines, elements);
        GeneriqueLibre attendu = PremiereFiche();
        attendu.Credits.AutresChaines = elements;
        QCOMPARE_ENREG(kChampsGenerique, attendu, g);
        QCOMPARE_ENREG(kChampsGenerique, SecondeFiche(), c.Generiques[1]);
        return;
    }

    QVERIFY(r.Cause != Arret::Aucun);
    if (cause >= 0)
        QCOMPARE(int(r.Cause), cause);
    // The report points at the start of the list, even when its dimensions had already been read.
    QCOMPARE(r.Position, f.position);
    // Everything before the list is read; the list and all after it is empty.
    const QByteArray d = DifferenceApresArret(PremiereFiche(), g, "Credits.AutresChaines");
    QVERIFY2(d.isEmpty(), d.constData());
    QCOMPARE(g.Credits.NumChaine, quint8(16));
    QCOMPARE_ENREG(kChampsGenerique, kGeneriqueVide, c.Generiques[1]);
}

void TestLecture::progression()
{
    const Plan p = FaireUnPlan(2, 3, 0);
    // The maximum is the number of entries: the two titles do not move the bar. It is shown before
    // the maximum is set and hidden after the last step.
    const QStringList attendu = {S(u"Valeur 0"), S(u"Visible 1"), S(u"Maximum 3"), S(u"Valeur 1"),
                                 S(u"Valeur 2"), S(u"Valeur 3"),  S(u"Visible 0")};
    // A whole file, and one cut in its first entry: the bar still goes to
    // the number the header announced.
    for (const QByteArray &octets : {p.octets, p.octets.left(p.morceaux[8].fin)}) {
        // Pieces 0 to 3 are the header and 4 to 7 the fields of the two titles, so the cut at the
        // end of piece 8 leaves the first entry with its key alone.
        Journal j;
        Collection c;
        LireCollection(c, octets, j);
        QCOMPARE(j.lignes, attendu);
    }
}

void TestLecture::fichierAbsent_data()
{
    QTest::addColumn<QString>("nom");
    QTest::newRow("no such file") << QStringLiteral("absent.wzk");
    QTest::newRow("no such folder") << QStringLiteral("absent/absent.wzk");
    QTest::newRow("a folder") << QStringLiteral("dossier.wzk");
}

void TestLecture::fichierAbsent()
{
    QFETCH(QString, nom);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // This folder has the name of a collection file: it exists, but it cannot be opened as a file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dossier.wzk")));

    // A file first, loaded from disk like any other.
    const Plan p = FaireUnPlan(2, 3, 0);
    const QString present = dir.filePath(QStringLiteral("present.wzk"));
    QVERIFY(EcrireSurDisque(present, p.octets));
    // The same collection serves both loads, so the checks after the second one show what a failed
    // opening clears and what it leaves.
    Collection c;
    RapportLecture r = ChargerFichier(c, present, SansProgression());
    QVERIFY(r.Ouvert);
    QCOMPARE(r.Cause, Arret::Aucun);
    QCOMPARE(c.Generiques.size(), 3);
    QCOMPARE_ENREG(kChampsGenerique, p.generiques[2], c.Generiques[2]);

    r = ChargerFichier(c, dir.filePath(nom), SansProgression());
    // Ouvert tells a file that could not be opened from one that was opened and found damaged,
    // which Cause describes.
    QVERIFY(!r.Ouvert);
    QCOMPARE(c.DernierGenerique(), -1);
    QCOMPARE(c.DernierTitre(), -1);
    QVERIFY(c.Generiques.isEmpty());
    QVERIFY(c.Titres.isEmpty());
    QCOMPARE(c.VersionBase, qint16(0));
    // The date stays the previous collection's.
    QCOMPARE(RenduVariant(c.LaDate), RenduVariant(p.date));
}

void TestLecture::memesOctetsDeuxFois()
{
    const Plan p = FaireUnPlan(2, 3, 0);
    Collection c;
    QCOMPARE(Lire(c, p.octets).Cause, Arret::Aucun);
    // The values are kept as rendered byte strings with their own data, since the second load
    // replaces what the collection holds.
    QVector<Rendu> premier;
    for (const Morceau &m : p.morceaux)
        if (m.enreg >= 0)
            premier << Valeur(c, m);

    // Again into the same collection, from the very bytes it now holds.
    const RapportLecture r = Lire(c, c.Octets);
    QCOMPARE(r.Cause, Arret::Aucun);
    QCOMPARE(r.Position, p.octets.size());
    QCOMPARE(c.Titres.size(), 2);
    QCOMPARE(c.Generiques.size(), 3);
    QVector<Rendu> second;
    for (const Morceau &m : p.morceaux)
        if (m.enreg >= 0)
            second << Valeur(c, m);
    QCOMPARE(second, premier);
    QCOMPARE(c.VersionBase, p.version);
}

void TestLecture::secondChargementRemplaceLePremier()
{
    // The larger file comes first, 4 titles and 5 entries against 1 and 2, so records left over
    // would show in the sizes. The first plan numbers its fields from 1 to 218 and the second
    // starts at 301, so texts left over would show too.
    const Plan grand = FaireUnPlan(4, 5, 0);
    const Plan petit = FaireUnPlan(1, 2, 300);

    Collection c;
    QCOMPARE(Lire(c, grand.octets).Cause, Arret::Aucun);
    QCOMPARE(Lire(c, petit.octets).Cause, Arret::Aucun);
    QCOMPARE(c.DernierTitre(), 0);
    QCOMPARE(c.DernierGenerique(), 1);
    QCOMPARE(c.Titres.size(), 1);
    QCOMPARE(c.Generiques.size(), 2);
    QCOMPARE(c.VersionBase, petit.version);
    QCOMPARE(RenduVariant(c.LaDate), RenduVariant(petit.date));
    QCOMPARE_ENREG(kChampsTitre, petit.titres[0], c.Titres[0]);
    for (int i = 0; i < 2; ++i)
        QCOMPARE_ENREG(kChampsGenerique, petit.generiques[i], c.Generiques[i]);

    // Then a header alone with an empty date: the date goes too.
    QCOMPARE(Lire(c, EcrivainWzk().EnTete(9, Variant(), -1, -1).Octets()).Cause, Arret::Aucun);
    QCOMPARE(c.VersionBase, qint16(9));
    QCOMPARE(int(c.LaDate.Type), int(VarVide));
    QVERIFY(c.Titres.isEmpty());
    QVERIFY(c.Generiques.isEmpty());
}

QTEST_APPLESS_MAIN(TestLecture)
#include "tst_lecture.moc"
