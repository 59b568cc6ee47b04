#include "model/lecture.h"

#include <cstring>

#include <QFile>

#include "model/progression.h"

namespace tirlou {

namespace {

// Reads fields one after another. After the first field that cannot be read,
// it stops for good and every later read yields the empty value.
class Lecteur {
public:
    explicit Lecteur(const QByteArray &octets)
        : d_(octets.constData()), n_(octets.size())
    {
    }

    const RapportLecture &Rapport() const { return rapport_; }
    bool Arrete() const { return arrete_; }
    qint64 Position() const { return pos_; }

    quint8 Octet()
    {
        quint8 v = 0;
        Brut(&v, 1);
        return v;
    }

    qint16 Entier16()
    {
        qint16 v = 0;
        Brut(&v, 2);
        return v;
    }

    Texte1252 Texte()
    {
        const qint64 debut = pos_;
        quint16 n = 0;
        if (!Brut(&n, 2))
            return {};
        return Vue(n, debut);
    }

    Variant LireVariant()
    {
        Variant v;
        const qint64 debut = pos_;
        quint16 type = 0;
        if (!Brut(&type, 2))
            return v;
        if (!TypeVariantConnu(type)) {
            Arreter(Arret::Illisible, debut);
            return v;
        }
        bool lu = true;
        switch (type) {
        case VarEntier16:
        case VarBooleen: { qint16 x = 0; lu = Brut(&x, 2); v.Nombre = x; break; }
        case VarEntier32: { qint32 x = 0; lu = Brut(&x, 4); v.Nombre = x; break; }
        case VarReel32: { float x = 0; lu = Brut(&x, 4); v.Nombre = x; break; }
        case VarReel64:
        case VarDate: { double x = 0; lu = Brut(&x, 8); v.Nombre = x; break; }
        case VarMonnaie: {
            qint64 x = 0;
            lu = Brut(&x, 8);
            v.Monnaie = x;
            v.Nombre = static_cast<double>(x) / 10000.0;
            break;
        }
        case VarOctet: { quint8 x = 0; lu = Brut(&x, 1); v.Nombre = x; break; }
        case VarTexte: {
            v.Texte = Texte();
            lu = !arrete_;
            break;
        }
        default: break; // empty and null carry nothing
        }
        // A variant cut short is kept as empty, like every field after it.
        if (lu)
            v.Type = type;
        else
            v = Variant();
        return v;
    }

    // A byte list: dimension count, then each dimension's element count and
    // lower bound, then the elements. Elements of a list of several
    // dimensions are kept in file order.
    QByteArray Liste()
    {
        const qint64 debut = pos_;
        quint16 dimensions = 0;
        if (!Brut(&dimensions, 2) || dimensions == 0)
            return {};
        qint64 elements = 1;
        for (int k = 0; k < dimensions; ++k) {
            quint32 nombre = 0;
            qint32 borne = 0;
            if (!Brut(&nombre, 4) || !Brut(&borne, 4))
                return {};
            if (borne < 0) {
                Arreter(Arret::Illisible, debut);
                return {};
            }
            // Stop multiplying as soon as the size exceeds the file.
            elements = nombre == 0 ? 0 : std::min<qint64>(elements * nombre, n_ + 1);
        }
        if (elements > n_ - pos_) {
            Arreter(dimensions == 1 ? Arret::FinPrematuree : Arret::Illisible, debut);
            return {};
        }
        return Vue(elements, debut);
    }

private:
    bool Brut(void *cible, qint64 taille)
    {
        if (arrete_)
            return false;
        if (n_ - pos_ < taille) {
            Arreter(Arret::FinPrematuree, pos_);
            return false;
        }
        std::memcpy(cible, d_ + pos_, static_cast<size_t>(taille));
        pos_ += taille;
        return true;
    }

    // The next `taille` bytes as a view into the file's bytes, no copy.
    QByteArray Vue(qint64 taille, qint64 debutChamp)
    {
        if (arrete_)
            return {};
        if (n_ - pos_ < taille) {
            Arreter(Arret::FinPrematuree, debutChamp);
            return {};
        }
        const char *p = d_ + pos_;
        pos_ += taille;
        return taille == 0 ? QByteArray() : QByteArray::fromRawData(p, taille);
    }

    void Arreter(Arret cause, qint64 position)
    {
        arrete_ = true;
        rapport_.Cause = cause;
        rapport_.Position = position;
    }

    const char *d_;
    qint64 n_;
    qint64 pos_ = 0;
    bool arrete_ = false;
    RapportLecture rapport_;
};

void LireTitre(Lecteur &l, Titre &t)
{
    t.Nom = l.Texte();
    t.Divers = l.Texte();
}

void LireGenerique(Lecteur &l, Generique &g)
{
    g.NomFichier = l.Texte();
    g.DateFiche = l.LireVariant();
    g.Divers1 = l.Texte();
    g.Lettre = l.Octet();
    g.Genre = l.Octet();
    g.Etat = l.Octet();
    g.Intitule = l.Texte();
    g.Paroles = l.Texte();
    g.Complement = l.Texte();
    g.AvecCredits = l.Octet();
    CreditsEmission &c = g.Credits;
    c.TypeEmission = l.Octet();
    c.NomOriginal = l.Texte();
    c.Jour = l.Octet();
    c.Mois = l.Octet();
    c.Annee = l.Entier16();
    c.NumChaine = l.Octet();
    c.AutresChaines = l.Liste();
    c.Origine = l.Texte();
    c.NbEpisodes = l.Entier16();
    c.Duree = l.Octet();
    g.AvecGenerique = l.Octet();
    AuteursGenerique &a = g.Auteurs;
    a.Interpretes = l.Texte();
    a.Parolier = l.Texte();
    a.Compositeur = l.Texte();
    a.Editeur = l.Texte();
    g.Divers2 = l.Octet();
    g.IndexTitre = l.Octet();
    g.DansCollection = l.Octet();
    g.Volume.Numero = l.Octet();
    g.Volume.Divers3 = l.Texte();
    g.Divers4 = l.Octet();
    g.Divers5 = l.Texte();
    g.Divers6 = l.Octet();
    g.Divers7 = l.Texte();
    for (Annexe &x : g.Annexes) {
        x.Valeur = l.Entier16();
        x.Texte1 = l.Texte();
        x.Texte2 = l.Texte();
        x.Texte3 = l.Texte();
    }
}

int DernierIndex(qint16 lu) { return lu < -1 ? -1 : lu; }

// The fewest bytes a record takes in a file: a title is two empty texts; an
// entry, its texts empty, its date variant of the empty kind, every byte
// list never sized and its lone numbers.
constexpr qsizetype kPlusPetitTitre = 4;
constexpr qsizetype kPlusPetitGenerique = 68;

} // namespace

RapportLecture LireCollection(Collection &c, QByteArray octets, Progression &progression)
{
    // The old records may point into the old bytes: drop them first.
    c.Titres.clear();
    c.Generiques.clear();
    c.DernierTitre = -1;
    c.DernierGenerique = -1;
    c.Octets = std::move(octets);

    progression.Valeur(0);
    progression.Visible(true);

    Lecteur l(c.Octets);
    const qint16 version = l.Entier16();
    c.LaDate = l.LireVariant();
    // An index the file does not hold stays -1: the table stays empty.
    const qint16 dernierGenerique = l.Entier16();
    c.DernierGenerique = l.Rapport().Cause == Arret::Aucun ? DernierIndex(dernierGenerique) : -1;
    const qint16 dernierTitre = l.Entier16();
    c.DernierTitre = l.Rapport().Cause == Arret::Aucun ? DernierIndex(dernierTitre) : -1;

    // Only the records the file holds are stored: once reading has stopped,
    // every later record is empty, and a header may announce 32,768 of them
    // in a file of a few bytes. The storage is sized at once, for as many
    // records as the bytes left could hold, so that it never grows by
    // doubling.
    const auto place = [&](qsizetype plusPetit) { return (c.Octets.size() - l.Position()) / plusPetit + 1; };
    c.Titres = Table<Titre>(c.DernierTitre + 1, place(kPlusPetitTitre));
    for (int i = 0; i <= c.DernierTitre && !l.Arrete(); ++i)
        LireTitre(l, c.Titres.Ecrire(i));

    progression.Maximum(c.DernierGenerique + 1);
    c.Generiques = Table<Generique>(c.DernierGenerique + 1, place(kPlusPetitGenerique));
    int lus = 0;
    for (; lus <= c.DernierGenerique; ++lus) {
        if (!l.Arrete())
            LireGenerique(l, c.Generiques.Ecrire(lus));
        progression.Valeur(lus + 1);
    }

    c.VersionBase = version;
    progression.Visible(false);

    RapportLecture r = l.Rapport();
    r.Ouvert = true;
    if (r.Cause == Arret::Aucun)
        r.Position = l.Position();
    return r;
}

RapportLecture ChargerFichier(Collection &c, const QString &chemin, Progression &progression)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        c.Titres.clear();
        c.Generiques.clear();
        c.Octets.clear();
        c.DernierTitre = -1;
        c.DernierGenerique = -1;
        c.VersionBase = 0;
        return {};
    }
    // Read into a buffer of the file's size: readAll() grows its buffer to
    // the next power of two, up to twice the file. A device of unknown size
    // is read as it comes.
    QByteArray octets;
    if (f.isSequential() || f.size() == 0) {
        octets = f.readAll();
    } else {
        octets = QByteArray(f.size(), Qt::Uninitialized);
        octets.truncate(qMax<qint64>(0, f.read(octets.data(), octets.size())));
    }
    f.close();
    return LireCollection(c, std::move(octets), progression);
}

} // namespace tirlou
