#include "model/lecture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QtEndian>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "model/progression.h"

namespace tirlou {

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;
constexpr qint64 kPremierMorceau = 64 * KiB;
// What a file of unknown size may hold, to judge a length field by.
constexpr qint64 kSansTaille = qint64(1) << 40;

// The pages of a large new piece made ready on another thread while the
// read fills it from its start. A page the system hands out for the first
// time costs a fault, and the read would otherwise stop at each (some
// 16,000 for the largest collection). The pages are asked for a few at a
// time: the system's lock on the process's memory map is then held only
// briefly, and the window starting meanwhile on the main thread, which maps
// fonts and libraries, does not wait on it. Where the system cannot do it,
// nothing changes.
class Preparation {
public:
    Preparation() = default;
    Preparation(const Preparation &) = delete;
    Preparation &operator=(const Preparation &) = delete;
    ~Preparation() { Attendre(); }

    void Lancer(char *debut, qint64 taille)
    {
        Attendre();
#ifdef MADV_POPULATE_WRITE
        static const quintptr kPage = quintptr(::sysconf(_SC_PAGESIZE));
        const quintptr kPas = 4 * kPage;
        const quintptr a = (quintptr(debut) + kPage - 1) & ~(kPage - 1);
        const quintptr b = (quintptr(debut) + quintptr(taille)) & ~(kPage - 1);
        if (taille < kDepuis || b <= a)
            return;
        try {
            fil_ = std::thread([a, b, kPas] {
                for (quintptr p = a; p < b; p += kPas)
                    if (::madvise(reinterpret_cast<void *>(p), std::min(kPas, b - p),
                                  MADV_POPULATE_WRITE)
                        != 0)
                        return;
            });
        } catch (const std::system_error &) {
            // No thread: the read makes the pages itself.
        }
#else
        Q_UNUSED(debut);
        Q_UNUSED(taille);
#endif
    }
    void Attendre()
    {
        if (fil_.joinable())
            fil_.join();
    }

private:
    static constexpr qint64 kDepuis = 1024 * 1024;
    std::thread fil_;
};

// Where the bytes come from as the reader asks for them. A whole file in
// memory has them all. A file on disk is read into pieces that never move,
// each twice the size of the one before (never more than the file says it
// has left), and only a block ahead of what the records need. Each record
// lies whole in one piece, since its texts are found from its first byte: a
// record that does not fit in what is left of a piece starts the next one,
// its first bytes copied over.
//
// A file whose size is unknown (the system says 0: files under /proc or
// /sys, some network file systems) may hold anything past what was read, so
// no length it announces is made room for: its pieces grow only as its bytes
// arrive, a block at a time, and it ends where the bytes end.
class Source {
public:
    explicit Source(QByteArrayView octets)
            : debut_(octets.data()), lus_(octets.size()), fin_(true), plafond_(octets.size())
    {
    }
    Source(QIODevice &flux, qint64 taille, QList<QByteArray> &morceaux)
            : flux_(&flux), morceaux_(&morceaux), taille_(taille),
              plafond_(taille >= 0 ? taille : kSansTaille)
    {
    }

    // The most bytes the file may hold, to judge a length field by.
    qint64 Plafond() const { return std::max(plafond_, lus_); }
    // The bytes the file is known to hold: its size, or those read so far.
    qint64 Connus() const { return taille_ >= 0 ? std::max(taille_, lus_) : lus_; }
    qint64 Lus() const { return lus_; }
    // The address of the byte at `position`, one of those read since the
    // start of the current record.
    const char *Adresse(qint64 position) const { return debut_ + (position - origine_); }
    // The record read from now on starts at `position`.
    void Ancrer(qint64 position) { ancre_ = position; }

    // Reads until the field of `taille` bytes at `position` is all there,
    // in the current record's piece, or the file ends; the bytes read.
    qint64 Remplir(qint64 position, qint64 taille)
    {
        const qint64 voulu = position + taille;
        if (fin_ || voulu <= lus_)
            return lus_;
        if (taille_ < 0) {
            Lire(voulu);
            return lus_;
        }
        if (lus_ >= taille_)
            return Depasser(position, taille);
        // What the file cannot hold is not made room for: it ends first.
        const qint64 jusqua = std::min(voulu, taille_);
        if (jusqua > origine_ + capacite_)
            NouveauMorceau(jusqua);
        Lire(jusqua);
        return lus_ < voulu && lus_ >= taille_ && !fin_ ? Depasser(position, taille) : lus_;
    }

private:
    // Asked for bytes past the size the system gave: a file that holds more
    // than it says has no plain size either. A few bytes tell, before any
    // room is made for more.
    qint64 Depasser(qint64 position, qint64 taille)
    {
        char essai[4096];
        const qint64 n = flux_->read(essai, sizeof essai);
        if (n <= 0) {
            fin_ = true;
            return lus_;
        }
        taille_ = -1;
        plafond_ = kSansTaille;
        if (lus_ + n > origine_ + capacite_)
            NouveauMorceau(lus_ + n);
        std::memcpy(ecrire_ + (lus_ - origine_), essai, size_t(n));
        lus_ += n;
        return Remplir(position, taille);
    }

    // Reads to byte `jusqua` or the end of the file. A size unknown, the
    // piece grows only once it is full, as the bytes arrive.
    void Lire(qint64 jusqua)
    {
        while (lus_ < jusqua && !fin_) {
            if (lus_ == origine_ + capacite_)
                NouveauMorceau(jusqua);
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
    }

    void NouveauMorceau(qint64 jusqua)
    {
        const qint64 debut = ancre_;
        const qint64 garde = lus_ - debut; // the record's bytes read so far
        qint64 taille = std::max(2 * capacite_, kPremierMorceau);
        if (taille_ >= 0)
            taille = std::max(std::min(taille, taille_ - debut), jusqua - debut);
        QByteArray morceau(taille, Qt::Uninitialized);
        char *d = morceau.data();
        if (garde > 0)
            std::memcpy(d, Adresse(debut), size_t(garde));
        // The last piece's pages are ready, whether it goes or stays.
        preparation_.Attendre();
        // A piece that holds nothing but this record's start is not needed
        // any more: no record points into it.
        if (capacite_ > 0 && origine_ == debut)
            morceaux_->removeLast();
        preparation_.Lancer(d + garde, taille - garde);
        morceaux_->append(std::move(morceau)); // its bytes do not move
        ecrire_ = d;
        debut_ = d;
        origine_ = debut;
        capacite_ = taille;
    }

    Preparation preparation_;
    QIODevice *flux_ = nullptr;
    QList<QByteArray> *morceaux_ = nullptr;
    qint64 taille_ = -1;
    const char *debut_ = nullptr; // the current piece
    char *ecrire_ = nullptr;
    qint64 origine_ = 0; // position in the file of its first byte
    qint64 capacite_ = 0;
    qint64 lus_ = 0;
    qint64 ancre_ = 0;
    bool fin_ = false;
    qint64 plafond_;
};

// A variant as the file holds it: its type, and its payload's bits or, for a
// text, its length.
struct VariantLu {
    quint16 Type = VarVide;
    quint64 Valeur = 0;
    qint64 Texte = 0; // where a text's bytes start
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

    // A record starts here: its bytes stay in one piece.
    void DebutEnregistrement() { source_.Ancrer(pos_); }
    const char *Adresse(qint64 position) const { return source_.Adresse(position); }

    quint8 Octet()
    {
        const char *p = Prendre(1, pos_);
        return p ? quint8(*p) : 0;
    }

    qint16 Entier16() { return Nombre<qint16>(); }

    // A text's length; its bytes are then in the record's piece.
    quint16 Texte()
    {
        const qint64 debut = pos_;
        const char *p = Prendre(2, pos_);
        if (!p)
            return 0;
        const quint16 n = qFromLittleEndian<quint16>(p);
        return Prendre(n, debut) ? n : 0;
    }

    // A variant cut short is kept as empty, like every field after it.
    VariantLu LireVariant()
    {
        VariantLu v;
        const qint64 debut = pos_;
        const char *p = Prendre(2, pos_);
        if (!p)
            return v;
        const quint16 type = qFromLittleEndian<quint16>(p);
        if (!TypeVariantConnu(type)) {
            Arreter(Arret::Illisible, debut);
            return v;
        }
        quint64 valeur = 0;
        switch (type) {
        case VarEntier16:
        case VarBooleen: valeur = Nombre<quint16>(); break;
        case VarEntier32:
        case VarReel32: valeur = Nombre<quint32>(); break;
        case VarReel64:
        case VarDate:
        case VarMonnaie: valeur = Nombre<quint64>(); break;
        case VarOctet: valeur = Octet(); break;
        case VarTexte:
            valeur = Texte();
            v.Texte = pos_ - qint64(valeur);
            break;
        default: break; // empty and null carry nothing
        }
        if (arrete_)
            return VariantLu();
        v.Type = type;
        v.Valeur = valeur;
        return v;
    }

    // A variant's value, its text copied out of the file's bytes.
    Variant Valeur(const VariantLu &v) const
    {
        return VariantStocke(v.Type, v.Valeur,
                             v.Type == VarTexte && v.Valeur > 0
                                 ? QByteArrayView(source_.Adresse(v.Texte), qsizetype(v.Valeur))
                                 : QByteArrayView());
    }

    // A byte list: dimension count, then each dimension's element count and
    // lower bound, then the elements, kept in file order. Its dimensions and
    // elements go to `dimensions` and `elements`, which stay 0 when it cannot
    // be read.
    void Liste(quint16 &dimensionsLues, quint64 &elementsLus)
    {
        const qint64 debut = pos_;
        const quint16 dimensions = Nombre<quint16>();
        if (arrete_ || dimensions == 0)
            return;
        // Stop multiplying as soon as the size exceeds the file.
        const qint64 plafond = source_.Plafond();
        qint64 elements = 1;
        for (int k = 0; k < dimensions; ++k) {
            const quint32 nombre = Nombre<quint32>();
            const qint32 borne = Nombre<qint32>();
            if (arrete_)
                return;
            if (borne < 0) {
                Arreter(Arret::Illisible, debut);
                return;
            }
            if (nombre == 0)
                elements = 0;
            else if (elements > plafond / nombre)
                elements = plafond + 1;
            else
                elements *= nombre;
        }
        // Several dimensions whose elements are not there cannot be right;
        // one is a file cut short. A file of unknown size tells which only
        // once it ends.
        const Arret cause = dimensions == 1 ? Arret::FinPrematuree : Arret::Illisible;
        if (elements > plafond - pos_) {
            Arreter(cause, debut);
            return;
        }
        if (!Prendre(elements, debut)) {
            rapport_.Cause = cause;
            return;
        }
        dimensionsLues = dimensions;
        elementsLus = quint64(elements);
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

void LireTitre(Lecteur &l, TitreStocke &t)
{
    l.DebutEnregistrement();
    const qint64 debut = l.Position();
    t.Nom = l.Texte();
    t.Divers = l.Texte();
    t.Debut = l.Adresse(debut);
}

void LireGenerique(Lecteur &l, GeneriqueStocke &g)
{
    l.DebutEnregistrement();
    const qint64 debut = l.Position();
    auto &n = g.Longueurs;
    const auto texte = [&](ChampTexte k) { n[int(k)] = l.Texte(); };
    texte(ChampTexte::NomFichier);
    const VariantLu date = l.LireVariant();
    g.TypeDate = date.Type;
    g.ValeurDate = date.Valeur;
    texte(ChampTexte::Divers1);
    g.Lettre = l.Octet();
    g.Genre = l.Octet();
    g.Etat = l.Octet();
    texte(ChampTexte::Intitule);
    texte(ChampTexte::Paroles);
    texte(ChampTexte::Complement);
    g.AvecCredits = l.Octet();
    g.Credits.TypeEmission = l.Octet();
    texte(ChampTexte::NomOriginal);
    g.Credits.Jour = l.Octet();
    g.Credits.Mois = l.Octet();
    g.Credits.Annee = l.Entier16();
    g.Credits.NumChaine = l.Octet();
    l.Liste(g.DimensionsListe, g.ElementsListe);
    texte(ChampTexte::Origine);
    g.Credits.NbEpisodes = l.Entier16();
    g.Credits.Duree = l.Octet();
    g.AvecGenerique = l.Octet();
    const qint64 interpretes = l.Position() + 2 - debut;
    g.PlaceInterpretes = interpretes < kPlaceInconnue ? quint32(interpretes) : kPlaceInconnue;
    texte(ChampTexte::Interpretes);
    texte(ChampTexte::Parolier);
    texte(ChampTexte::Compositeur);
    texte(ChampTexte::Editeur);
    g.Divers2 = l.Octet();
    g.IndexTitre = l.Octet();
    g.DansCollection = l.Octet();
    g.Numero = l.Octet();
    texte(ChampTexte::Divers3);
    g.Divers4 = l.Octet();
    texte(ChampTexte::Divers5);
    g.Divers6 = l.Octet();
    texte(ChampTexte::Divers7);
    for (int k = 0; k < 2; ++k) {
        g.Valeurs[k] = l.Entier16();
        const int t = int(ChampTexte::Annexe0Texte1) + 3 * k;
        for (int j = 0; j < 3; ++j)
            texte(ChampTexte(t + j));
    }
    // Read last: the record may have moved to a new piece on the way.
    g.Debut = l.Adresse(debut);
}

int DernierIndex(qint16 lu) { return lu < -1 ? -1 : lu; }

RapportLecture Lire(Collection &c, Source &source, Progression &progression)
{
    progression.Valeur(0);
    progression.Visible(true);

    Lecteur l(source);
    const qint16 version = l.Entier16();
    c.LaDate = l.Valeur(l.LireVariant());
    // An index the file does not hold stays -1: the table stays empty.
    const qint16 luGenerique = l.Entier16();
    const int dernierGenerique = l.Rapport().Cause == Arret::Aucun ? DernierIndex(luGenerique) : -1;
    const qint16 luTitre = l.Entier16();
    const int dernierTitre = l.Rapport().Cause == Arret::Aucun ? DernierIndex(luTitre) : -1;

    // Only the records the file holds are stored: once reading has stopped,
    // every later record is empty, and a header may announce 32,768 of them
    // in a file of a few bytes. The storage is sized at once, for as many
    // records as the bytes known to be there could hold, so that it seldom
    // grows by doubling.
    const auto place = [&](qsizetype plusPetit) {
        return qsizetype(std::max<qint64>(0, source.Connus() - l.Position()) / plusPetit + 1);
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
    if (!l.Arrete())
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
    const bool tenait = !c.Octets.isNull() || !c.Morceaux.isEmpty() || c.Titres.Stockes() > 0
                        || c.Generiques.Stockes() > 0;
    // Assigned, not cleared: a cleared table keeps its capacity.
    c.Titres = Table<Titre>();
    c.Generiques = Table<Generique>();
    c.Octets = QByteArray();
    c.Morceaux = QList<QByteArray>();
#ifdef __GLIBC__
    // What was freed goes back to the system before the next file is read:
    // freed pieces would otherwise stay in the heap, and each load add a few.
    if (tenait)
        malloc_trim(0);
#endif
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
    Source source(QByteArrayView(c.Octets));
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

TitreStocke Relire(QByteArrayView octets, const Titre *)
{
    Source source(octets);
    Lecteur l(source);
    TitreStocke t;
    LireTitre(l, t);
    return t;
}

GeneriqueStocke Relire(QByteArrayView octets, const Generique *)
{
    Source source(octets);
    Lecteur l(source);
    GeneriqueStocke g;
    LireGenerique(l, g);
    return g;
}

} // namespace tirlou
