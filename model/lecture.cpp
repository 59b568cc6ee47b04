#include "model/lecture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QtEndian>

#include "model/progression.h"

namespace tirlou {

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;
constexpr qint64 kPremierMorceau = 64 * KiB;

// Where the bytes come from as the reader asks for them. A whole file in
// memory has them all. A file on disk is read into pieces that never move,
// each twice the size of the one before (never more than the file says it
// has left), and only a block ahead of what the records need: the texts
// read point into the pieces, and a field that does not fit in what is left
// of a piece starts the next one, its first bytes copied over.
class Source {
public:
    explicit Source(const QByteArray &octets)
            : debut_(octets.constData()), lus_(octets.size()), fin_(true), plafond_(octets.size())
    {
    }
    Source(QIODevice &flux, qint64 taille, QList<QByteArray> &morceaux)
            : flux_(&flux), morceaux_(&morceaux), taille_(taille),
              plafond_(taille >= 0 ? taille : qint64(1) << 40)
    {
    }

    // The most bytes the file may hold, to judge a length field by.
    qint64 Plafond() const { return std::max(plafond_, lus_); }
    qint64 Lus() const { return lus_; }
    // The address of the byte at `position`, one of those read since the
    // field that starts the current piece.
    const char *Adresse(qint64 position) const { return debut_ + (position - origine_); }

    // Reads until the field of `taille` bytes at `position` is all there,
    // in one piece, or the file ends; the bytes read.
    qint64 Remplir(qint64 position, qint64 taille)
    {
        qint64 jusqua = position + taille;
        // What the file cannot hold is not made room for: it ends first.
        if (taille_ >= 0)
            jusqua = std::min(jusqua, std::max(taille_, lus_ + 1));
        if (fin_ || jusqua <= lus_)
            return lus_;
        if (jusqua > origine_ + capacite_)
            NouveauMorceau(position, jusqua - position);
        while (lus_ < jusqua && !fin_) {
            // A block ahead of what is asked, small at first, so that bytes
            // past the last record are hardly read, larger as the file
            // proves long, so that a large file takes few calls.
            const qint64 bloc = std::clamp(lus_ / 4, 64 * KiB, 8 * MiB);
            const qint64 voulu = std::min(origine_ + capacite_ - lus_,
                                          std::max(jusqua - lus_, bloc));
            const qint64 n = flux_->read(ecrire_ + (lus_ - origine_), voulu);
            if (n <= 0)
                fin_ = true; // the end, or an error of the device: the file ends here
            else
                lus_ += n;
        }
        return lus_;
    }

private:
    void NouveauMorceau(qint64 position, qint64 besoin)
    {
        qint64 taille = std::max(2 * capacite_, kPremierMorceau);
        if (taille_ >= 0)
            taille = std::min(taille, taille_ - position);
        taille = std::max(taille, besoin);
        QByteArray morceau(taille, Qt::Uninitialized);
        char *d = morceau.data();
        // The start of the field, read ahead into the piece before.
        if (lus_ > position)
            std::memcpy(d, Adresse(position), size_t(lus_ - position));
        morceaux_->append(std::move(morceau)); // its bytes do not move
        ecrire_ = d;
        debut_ = d;
        origine_ = position;
        capacite_ = taille;
    }

    QIODevice *flux_ = nullptr;
    QList<QByteArray> *morceaux_ = nullptr;
    const qint64 taille_ = -1;
    const char *debut_ = nullptr; // the current piece
    char *ecrire_ = nullptr;
    qint64 origine_ = 0; // position in the file of its first byte
    qint64 capacite_ = 0;
    qint64 lus_ = 0;
    bool fin_ = false;
    const qint64 plafond_;
};

// Reads fields one after another, every number little-endian. After the
// first field that cannot be read, it stops for good and every later read
// yields the empty value.
class Lecteur {
public:
    explicit Lecteur(Source &source) : source_(source) { }

    const RapportLecture &Rapport() const { return rapport_; }
    bool Arrete() const { return arrete_; }
    qint64 Position() const { return pos_; }

    quint8 Octet()
    {
        const char *p = Prendre(1, pos_);
        return p ? quint8(*p) : 0;
    }

    qint16 Entier16() { return Nombre<qint16>(); }

    TexteEmprunte Texte()
    {
        const qint64 debut = pos_;
        const char *p = Prendre(2, pos_);
        if (!p)
            return {};
        return Vue(qFromLittleEndian<quint16>(p), debut);
    }

    Variant LireVariant()
    {
        Variant v;
        const qint64 debut = pos_;
        const char *p = Prendre(2, pos_);
        if (!p)
            return v;
        const quint16 type = qFromLittleEndian<quint16>(p);
        if (!TypeVariantConnu(type)) {
            Arreter(Arret::Illisible, debut);
            return v;
        }
        switch (type) {
        case VarEntier16:
        case VarBooleen: v.Nombre = Nombre<qint16>(); break;
        case VarEntier32: v.Nombre = Nombre<qint32>(); break;
        case VarReel32: {
            const quint32 bits = Nombre<quint32>();
            float x;
            std::memcpy(&x, &bits, sizeof x);
            v.Nombre = x;
            break;
        }
        case VarReel64:
        case VarDate: {
            const quint64 bits = Nombre<quint64>();
            std::memcpy(&v.Nombre, &bits, sizeof v.Nombre);
            break;
        }
        case VarMonnaie:
            v.Monnaie = Nombre<qint64>();
            v.Nombre = static_cast<double>(v.Monnaie) / 10000.0;
            break;
        case VarOctet: v.Nombre = Octet(); break;
        case VarTexte: v.Texte = Texte(); break;
        default: break; // empty and null carry nothing
        }
        // A variant cut short is kept as empty, like every field after it.
        if (arrete_)
            return Variant();
        v.Type = type;
        return v;
    }

    // A byte list: dimension count, then each dimension's element count and
    // lower bound, then the elements. Elements of a list of several
    // dimensions are kept in file order.
    QByteArray Liste()
    {
        const qint64 debut = pos_;
        const quint16 dimensions = Nombre<quint16>();
        if (arrete_ || dimensions == 0)
            return {};
        // Stop multiplying as soon as the size exceeds the file.
        const qint64 plafond = source_.Plafond();
        qint64 elements = 1;
        for (int k = 0; k < dimensions; ++k) {
            const quint32 nombre = Nombre<quint32>();
            const qint32 borne = Nombre<qint32>();
            if (arrete_)
                return {};
            if (borne < 0) {
                Arreter(Arret::Illisible, debut);
                return {};
            }
            if (nombre == 0)
                elements = 0;
            else if (elements > plafond / nombre)
                elements = plafond + 1;
            else
                elements *= nombre;
        }
        if (elements > plafond - pos_) {
            Arreter(dimensions == 1 ? Arret::FinPrematuree : Arret::Illisible, debut);
            return {};
        }
        return Vue(elements, debut);
    }

private:
    template <typename T> T Nombre()
    {
        const char *p = Prendre(sizeof(T), pos_);
        return p ? qFromLittleEndian<T>(p) : T(0);
    }

    // The next `taille` bytes, the position moved past them; nothing (and
    // reading stopped at `debutChamp`) when the file ends first.
    const char *Prendre(qint64 taille, qint64 debutChamp)
    {
        if (arrete_)
            return nullptr;
        if (source_.Lus() - pos_ < taille && source_.Remplir(pos_, taille) - pos_ < taille) {
            Arreter(Arret::FinPrematuree, debutChamp);
            return nullptr;
        }
        const char *p = source_.Adresse(pos_);
        pos_ += taille;
        return p;
    }

    // The next `taille` bytes as a view into the file's bytes, no copy.
    QByteArray Vue(qint64 taille, qint64 debutChamp)
    {
        const char *p = Prendre(taille, debutChamp);
        return p && taille > 0 ? QByteArray::fromRawData(p, taille) : QByteArray();
    }

    void Arreter(Arret cause, qint64 position)
    {
        arrete_ = true;
        rapport_.Cause = cause;
        rapport_.Position = position;
    }

    Source &source_;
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

RapportLecture Lire(Collection &c, Source &source, Progression &progression)
{
    progression.Valeur(0);
    progression.Visible(true);

    Lecteur l(source);
    const qint16 version = l.Entier16();
    c.LaDate = l.LireVariant();
    // An index the file does not hold stays -1: the table stays empty.
    const qint16 luGenerique = l.Entier16();
    const int dernierGenerique = l.Rapport().Cause == Arret::Aucun ? DernierIndex(luGenerique) : -1;
    const qint16 luTitre = l.Entier16();
    const int dernierTitre = l.Rapport().Cause == Arret::Aucun ? DernierIndex(luTitre) : -1;

    // Only the records the file holds are stored: once reading has stopped,
    // every later record is empty, and a header may announce 32,768 of them
    // in a file of a few bytes. The storage is sized at once, for as many
    // records as the bytes left could hold, so that it never grows by
    // doubling.
    const auto place = [&](qsizetype plusPetit) {
        return qsizetype(std::max<qint64>(0, source.Plafond() - l.Position()) / plusPetit + 1);
    };
    c.Titres = Table<Titre>(dernierTitre + 1, place(PlusPetitTitre));
    for (int i = 0; i <= c.DernierTitre() && !l.Arrete(); ++i)
        LireTitre(l, c.Titres.Ecrire(i));

    progression.Maximum(dernierGenerique + 1);
    c.Generiques = Table<Generique>(dernierGenerique + 1, place(PlusPetitGenerique));
    int lus = 0;
    for (; lus <= c.DernierGenerique(); ++lus) {
        if (!l.Arrete())
            LireGenerique(l, c.Generiques.Ecrire(lus));
        progression.Valeur(lus + 1);
    }

    c.VersionBase = version;
    RapportLecture r = l.Rapport();
    r.Ouvert = true;
    if (r.Cause == Arret::Aucun)
        r.Position = l.Position();
    progression.Visible(false);
    return r;
}

// The tables of a file that cannot be read: both empty, version 0, the
// previous date kept.
RapportLecture Illisible(Collection &c, Echec raison)
{
    ViderCollection(c);
    c.VersionBase = 0;
    RapportLecture r;
    r.Raison = raison;
    return r;
}

Echec EchecDe(int erreur)
{
    switch (erreur) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return Echec::Introuvable;
    case EACCES:
    case EPERM: return Echec::AccesRefuse;
    case ENXIO: // a socket, or a device with nothing behind it
    case ENODEV:
    case EISDIR: return Echec::PasOrdinaire;
    case ENOMEM: return Echec::Memoire;
    default: return Echec::Systeme;
    }
}

} // namespace

QString TexteEchec(Echec raison)
{
    switch (raison) {
    case Echec::Aucun: return {};
    case Echec::Introuvable: return QStringLiteral("introuvable");
    case Echec::AccesRefuse: return QStringLiteral(u"accès refusé");
    case Echec::PasOrdinaire: return QStringLiteral("pas un fichier ordinaire");
    case Echec::Memoire: return QStringLiteral(u"mémoire insuffisante");
    case Echec::Systeme: break;
    }
    return QStringLiteral("erreur du système");
}

void ViderCollection(Collection &c)
{
    // The date may point into the bytes that go: it keeps a copy of its own.
    c.LaDate.Texte = QByteArray(c.LaDate.Texte.constData(), c.LaDate.Texte.size());
    // Assigned, not cleared: a cleared table keeps its capacity.
    c.Titres = Table<Titre>();
    c.Generiques = Table<Generique>();
    c.Octets = QByteArray();
    c.Morceaux = QList<QByteArray>();
}

FichierOuvert OuvrirFichier(const QByteArray &nomLocal)
{
    FichierOuvert f;
    if (nomLocal.isEmpty() || nomLocal.contains('\0')) {
        f.Raison = Echec::Introuvable;
        return f;
    }
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int fd = ::open(nomLocal.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        f.Raison = EchecDe(errno);
        return f;
    }
    struct stat etat { };
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        f.Raison = etat.st_mode == 0 ? EchecDe(errno) : Echec::PasOrdinaire;
        ::close(fd);
        return f;
    }
    // Unbuffered: the reader reads straight into its own buffer.
    auto fichier = std::make_unique<QFile>();
    if (!fichier->open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                       QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        f.Raison = Echec::Systeme;
        return f;
    }
    f.Flux = std::move(fichier);
    // Some files of the system say 0 and hold bytes: their size is unknown.
    f.Taille = etat.st_size > 0 ? qint64(etat.st_size) : -1;
    return f;
}

RapportLecture LireCollection(Collection &c, QByteArray octets, Progression &progression)
{
    // The old records may point into the old bytes: drop them first.
    ViderCollection(c);
    c.Octets = std::move(octets);
    Source source(c.Octets);
    return Lire(c, source, progression);
}

RapportLecture LireFichier(Collection &c, FichierOuvert fichier, Progression &progression)
{
    if (!fichier.Flux)
        return Illisible(c, fichier.Raison == Echec::Aucun ? Echec::Systeme : fichier.Raison);
    ViderCollection(c);
    const Variant date = c.LaDate;
    try {
        Source source(*fichier.Flux, fichier.Taille, c.Morceaux);
        return Lire(c, source, progression);
    } catch (const std::bad_alloc &) {
        // Not enough memory for what the file holds: it cannot be read.
        progression.Visible(false);
        c.LaDate = date;
        return Illisible(c, Echec::Memoire);
    }
}

RapportLecture ChargerFichierLocal(Collection &c, const QByteArray &nomLocal,
                                   Progression &progression)
{
    ViderCollection(c);
    return LireFichier(c, OuvrirFichier(nomLocal), progression);
}

RapportLecture ChargerFichier(Collection &c, const QString &chemin, Progression &progression)
{
    return ChargerFichierLocal(c, QFile::encodeName(chemin), progression);
}

} // namespace tirlou
