#include "export/basesqlite.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QHash>

#include "export/champs.h"
#include "export/sortieutf8.h"

namespace tirlou {

namespace {

// Keys and indexes come after the rows, the full-text index's triggers
// before them, so that the load keeps the index in step as any later
// change of the table will.
constexpr char kSchema[] = R"sql(
CREATE TABLE collection (
  version INTEGER NOT NULL,
  date,
  dateType INTEGER NOT NULL,
  dateJours REAL,
  dernierGenerique INTEGER NOT NULL,
  dernierTitre INTEGER NOT NULL,
  complete INTEGER NOT NULL,
  arret TEXT,
  octet INTEGER NOT NULL,
  titresLus INTEGER NOT NULL,
  generiquesLus INTEGER NOT NULL
);
CREATE TABLE titres (
  id INTEGER PRIMARY KEY,
  Nom TEXT NOT NULL,
  Divers TEXT NOT NULL
);
CREATE TABLE generiques (
  id INTEGER PRIMARY KEY,
  NomFichier TEXT NOT NULL,
  DateFiche,
  DateFicheType INTEGER NOT NULL,
  DateFicheJours REAL,
  Divers1 TEXT NOT NULL,
  Lettre INTEGER NOT NULL,
  LettreTexte TEXT,
  Genre INTEGER NOT NULL,
  GenreTexte TEXT,
  Etat INTEGER NOT NULL,
  EtatTexte TEXT,
  Intitule TEXT NOT NULL,
  Paroles TEXT NOT NULL,
  ParolesCrlf INTEGER NOT NULL,
  Complement TEXT NOT NULL,
  AvecCredits INTEGER NOT NULL,
  TypeEmission INTEGER NOT NULL,
  TypeEmissionTexte TEXT,
  NomOriginal TEXT NOT NULL,
  Jour INTEGER NOT NULL,
  Mois INTEGER NOT NULL,
  Annee INTEGER NOT NULL,
  AnneeDiffusion INTEGER,
  NumChaine INTEGER NOT NULL,
  Chaine TEXT,
  AutresChaines TEXT NOT NULL,
  Origine TEXT NOT NULL,
  NbEpisodes INTEGER NOT NULL,
  Duree INTEGER NOT NULL,
  AvecGenerique INTEGER NOT NULL,
  Interpretes TEXT NOT NULL,
  Parolier TEXT NOT NULL,
  Compositeur TEXT NOT NULL,
  Editeur TEXT NOT NULL,
  Divers2 INTEGER NOT NULL,
  IndexTitre INTEGER REFERENCES titres(id),
  DansCollection INTEGER NOT NULL,
  Volume INTEGER,
  Divers3 TEXT NOT NULL,
  Divers4 INTEGER NOT NULL,
  Divers5 TEXT NOT NULL,
  Divers6 INTEGER NOT NULL,
  Divers7 TEXT NOT NULL,
  Annexe0Valeur INTEGER NOT NULL,
  Annexe0Texte1 TEXT NOT NULL,
  Annexe0Texte2 TEXT NOT NULL,
  Annexe0Texte3 TEXT NOT NULL,
  Annexe1Valeur INTEGER NOT NULL,
  Annexe1Texte1 TEXT NOT NULL,
  Annexe1Texte2 TEXT NOT NULL,
  Annexe1Texte3 TEXT NOT NULL
);
CREATE TABLE personnes (
  id INTEGER PRIMARY KEY,
  Nom TEXT NOT NULL UNIQUE
);
CREATE TABLE generiques_personnes (
  generique INTEGER NOT NULL REFERENCES generiques(id),
  role TEXT NOT NULL CHECK (role IN ('interprete', 'parolier', 'compositeur', 'editeur')),
  rang INTEGER NOT NULL,
  personne INTEGER NOT NULL REFERENCES personnes(id),
  PRIMARY KEY (generique, role, rang)
) WITHOUT ROWID;
CREATE TABLE chaines (
  id INTEGER PRIMARY KEY,
  Nom TEXT NOT NULL
);
CREATE TABLE generiques_chaines (
  generique INTEGER NOT NULL REFERENCES generiques(id),
  rang INTEGER NOT NULL,
  role TEXT NOT NULL CHECK (role IN ('principale', 'autre')),
  chaine INTEGER NOT NULL REFERENCES chaines(id),
  PRIMARY KEY (generique, rang)
) WITHOUT ROWID;
CREATE VIRTUAL TABLE recherche USING fts5(
  Intitule, Paroles,
  content = 'generiques', content_rowid = 'id',
  tokenize = 'unicode61 remove_diacritics 2'
);
CREATE TRIGGER generiques_recherche_insertion AFTER INSERT ON generiques BEGIN
  INSERT INTO recherche (rowid, Intitule, Paroles) VALUES (new.id, new.Intitule, new.Paroles);
END;
CREATE TRIGGER generiques_recherche_suppression AFTER DELETE ON generiques BEGIN
  INSERT INTO recherche (recherche, rowid, Intitule, Paroles)
    VALUES ('delete', old.id, old.Intitule, old.Paroles);
END;
CREATE TRIGGER generiques_recherche_modification AFTER UPDATE OF id, Intitule, Paroles
ON generiques BEGIN
  INSERT INTO recherche (recherche, rowid, Intitule, Paroles)
    VALUES ('delete', old.id, old.Intitule, old.Paroles);
  INSERT INTO recherche (rowid, Intitule, Paroles) VALUES (new.id, new.Intitule, new.Paroles);
END;
)sql";

constexpr char kIndex[] = R"sql(
CREATE INDEX generiques_annee ON generiques (AnneeDiffusion);
CREATE INDEX generiques_titre ON generiques (IndexTitre);
CREATE INDEX generiques_genre ON generiques (Genre);
CREATE INDEX generiques_volume ON generiques (Volume);
CREATE INDEX generiques_personnes_personne ON generiques_personnes (personne, role);
CREATE INDEX generiques_chaines_chaine ON generiques_chaines (chaine, role);
)sql";

// The roles of the people, in the order of the entry's fields.
constexpr const char *kRoles[] = {"interprete", "parolier", "compositeur", "editeur"};

std::atomic<const char *> g_enCours{nullptr};

QString RaisonSysteme(int e)
{
    switch (e) {
    case ENOENT: return QStringLiteral("dossier introuvable");
    case EACCES:
    case EPERM: return QStringLiteral(u"accès refusé");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("disque plein");
    case EROFS: return QStringLiteral(u"système de fichiers en lecture seule");
    case EISDIR: return QStringLiteral("c'est un dossier");
    case ENOTDIR: return QStringLiteral(u"un élément du chemin n'est pas un dossier");
    case ENAMETOOLONG: return QStringLiteral("nom trop long");
    case ENOMEM: return QStringLiteral(u"mémoire insuffisante");
    default: return QString::fromLocal8Bit(std::strerror(e));
    }
}

// Texts turned to UTF-8 for one row: room is made for the longest form of
// every text first, so that the views handed to SQLite stay valid until
// the row is written.
class Utf8Ligne {
public:
    void Preparer(qsizetype octets)
    {
        const qsizetype besoin = octets * 3 + 64;
        if (tampon_.size() < besoin)
            tampon_.resize(besoin);
        fin_ = 0;
    }
    QByteArrayView Ajouter(QByteArrayView s, bool sansCr = false)
    {
        const Traduction *table = sansCr ? LesTables().utf8SansCr : LesTables().utf8;
        const auto *d = reinterpret_cast<const unsigned char *>(s.data());
        char *debut = tampon_.data() + fin_;
        char *w = debut;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const Traduction &t = table[d[i]];
            std::memcpy(w, t.octets, sizeof t.octets);
            w += t.n;
        }
        fin_ += w - debut;
        return QByteArrayView(debut, w - debut);
    }

private:
    QByteArray tampon_;
    qsizetype fin_ = 0;
};

// One statement, its parameters bound from 1 in order.
class Requete {
public:
    Requete(sqlite3 *db, const char *sql) { sqlite3_prepare_v3(db, sql, -1, 0, &s_, nullptr); }
    ~Requete() { sqlite3_finalize(s_); }
    Requete(const Requete &) = delete;
    Requete &operator=(const Requete &) = delete;
    bool Prete() const { return s_ != nullptr; }

    Requete &Entier(qint64 v) { return Lier(sqlite3_bind_int64(s_, ++i_, v)); }
    Requete &Entier(std::optional<int> v) { return v ? Entier(*v) : Nul(); }
    Requete &Reel(double v) { return std::isfinite(v) ? Lier(sqlite3_bind_double(s_, ++i_, v)) : Nul(); }
    Requete &Nul() { return Lier(sqlite3_bind_null(s_, ++i_)); }
    // Never null: an empty text is the empty string.
    Requete &Texte(QByteArrayView utf8)
    {
        return Lier(sqlite3_bind_text(s_, ++i_, utf8.isEmpty() ? "" : utf8.data(),
                                      int(utf8.size()), SQLITE_STATIC));
    }
    Requete &TexteOuNul(const QByteArray *utf8) { return utf8 ? Texte(*utf8) : Nul(); }

    // Runs the statement with what is bound, then clears it for the next row.
    bool Executer()
    {
        const int rc = lie_ ? sqlite3_step(s_) : SQLITE_MISUSE;
        sqlite3_reset(s_);
        i_ = 0;
        return rc == SQLITE_DONE;
    }

private:
    Requete &Lier(int rc)
    {
        lie_ = lie_ && rc == SQLITE_OK;
        return *this;
    }
    sqlite3_stmt *s_ = nullptr;
    int i_ = 0;
    bool lie_ = true;
};

// The names of the program, turned to UTF-8 once.
class Noms {
public:
    const QByteArray *operator()(const QString *nom)
    {
        if (!nom)
            return nullptr;
        auto [it, nouveau] = utf8_.try_emplace(nom);
        if (nouveau)
            it->second = nom->toUtf8();
        return &it->second;
    }

private:
    std::unordered_map<const QString *, QByteArray> utf8_;
};

// The lines of a credit, each a person: their ends CR LF, LF or CR, the
// blanks around a name left out, an empty line no one.
template <class F> void Personnes(QByteArrayView champ, F f)
{
    qsizetype debut = 0;
    const qsizetype n = champ.size();
    while (debut <= n) {
        qsizetype fin = debut;
        while (fin < n && champ[fin] != '\r' && champ[fin] != '\n')
            ++fin;
        qsizetype a = debut, b = fin;
        while (a < b && (champ[a] == ' ' || champ[a] == '\t'))
            ++a;
        while (b > a && (champ[b - 1] == ' ' || champ[b - 1] == '\t'))
            --b;
        if (b > a)
            f(champ.sliced(a, b - a));
        if (fin + 1 < n && champ[fin] == '\r' && champ[fin + 1] == '\n')
            ++fin;
        debut = fin + 1;
    }
}

class Ecrivain {
public:
    Ecrivain(sqlite3 *db, const Collection &c, const RapportLecture &r) : db_(db), c_(c), r_(r) { }

    QString Ecrire()
    {
        // What an export needs and nothing more: the file is new and renamed
        // only once complete, so neither a journal nor a sync per step
        // would protect anything.
        if (!Sql("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                 "PRAGMA locking_mode = EXCLUSIVE; PRAGMA temp_store = MEMORY;"
                 "PRAGMA secure_delete = OFF; PRAGMA cache_size = -65536;"
                 "BEGIN;")
            || !Sql(kSchema) || !Entete() || !Titres() || !Chaines() || !Generiques()
            || !Sql(kIndex)
            || !Sql(QByteArray("PRAGMA user_version = ")
                    + QByteArray::number(VersionSchemaSqlite) + ';')
            || !Sql("COMMIT;"))
            return Erreur();
        return {};
    }

private:
    bool Sql(const QByteArray &sql)
    {
        return sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    QString Erreur() const
    {
        const int code = sqlite3_errcode(db_);
        if (code == SQLITE_FULL)
            return RaisonSysteme(ENOSPC);
        if (code == SQLITE_NOMEM)
            return RaisonSysteme(ENOMEM);
        if (const int e = sqlite3_system_errno(db_))
            return RaisonSysteme(e);
        return QString::fromUtf8(sqlite3_errmsg(db_));
    }

    // A variant as three columns: its value (ISO 8601 for a date, a text,
    // a number, or null), its type and its day count when it is a date.
    void Variant3(Requete &q, const Variant &v)
    {
        switch (v.Type) {
        case VarVide:
        case VarNull: q.Nul(); break;
        case VarTexte: q.Texte(t_.Ajouter(v.Texte)); break;
        default:
            if (const auto iso = (v.Type == VarDate ? DateIso(v) : std::nullopt))
                q.Texte(t_.Ajouter(*iso));
            else
                q.Reel(v.Nombre);
        }
        q.Entier(v.Type);
        if (v.Type == VarDate)
            q.Reel(v.Nombre);
        else
            q.Nul();
    }

    bool Entete()
    {
        Requete q(db_, "INSERT INTO collection VALUES (?,?,?,?,?,?,?,?,?,?,?)");
        const char *arret = r_.Cause == Arret::FinPrematuree ? "fin prématurée"
                            : r_.Cause == Arret::Illisible   ? "donnée illisible"
                                                             : nullptr;
        t_.Preparer(c_.LaDate.Texte.size() + 32);
        q.Entier(c_.VersionBase);
        Variant3(q, c_.LaDate);
        q.Entier(c_.DernierGenerique()).Entier(c_.DernierTitre());
        q.Entier(r_.Cause == Arret::Aucun ? 1 : 0);
        if (arret)
            q.Texte(arret);
        else
            q.Nul();
        q.Entier(r_.Position).Entier(c_.Titres.Stockes()).Entier(c_.Generiques.Stockes());
        return q.Prete() && q.Executer();
    }

    bool Titres()
    {
        Requete q(db_, "INSERT INTO titres VALUES (?,?,?)");
        for (qsizetype i = 0; i < c_.Titres.Stockes(); ++i) {
            const Titre &t = c_.Titres[i];
            t_.Preparer(t.Nom.size() + t.Divers.size());
            q.Entier(i).Texte(t_.Ajouter(t.Nom)).Texte(t_.Ajouter(t.Divers));
            if (!q.Executer())
                return false;
        }
        return q.Prete();
    }

    bool Chaines()
    {
        Requete q(db_, "INSERT INTO chaines VALUES (?,?)");
        for (std::size_t i = 0; i < NomsChaines.size(); ++i)
            if (!q.Entier(qint64(i)).Texte(*noms_(&NomsChaines[i])).Executer())
                return false;
        return q.Prete();
    }

    bool Generiques()
    {
        Requete g(db_, "INSERT INTO generiques VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                       "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Requete personne(db_, "INSERT INTO personnes VALUES (?,?)");
        Requete lienPersonne(db_, "INSERT INTO generiques_personnes VALUES (?,?,?,?)");
        Requete lienChaine(db_, "INSERT INTO generiques_chaines VALUES (?,?,?,?)");
        if (!g.Prete() || !personne.Prete() || !lienPersonne.Prete() || !lienChaine.Prete())
            return false;
        QHash<QByteArray, qint64> personnes;
        for (qsizetype i = 0; i < c_.Generiques.Stockes(); ++i) {
            const Generique &e = c_.Generiques[i];
            if (!Generique1(g, e, i))
                return false;

            const AuteursGenerique &a = e.Auteurs;
            const QByteArrayView credits[] = {a.Interpretes, a.Parolier, a.Compositeur, a.Editeur};
            for (int role = 0; role < 4; ++role) {
                int rang = 0;
                bool ok = true;
                Personnes(credits[role], [&](QByteArrayView nom) {
                    auto it = personnes.find(nom.toByteArray());
                    if (it == personnes.end()) {
                        it = personnes.insert(nom.toByteArray(), personnes.size());
                        t_.Preparer(nom.size());
                        ok = ok && personne.Entier(*it).Texte(t_.Ajouter(nom)).Executer();
                    }
                    ok = ok
                         && lienPersonne.Entier(i)
                                .Texte(kRoles[role])
                                .Entier(rang++)
                                .Entier(*it)
                                .Executer();
                });
                if (!ok)
                    return false;
            }

            // The first channel when it is known, then the further ones.
            const CreditsEmission &cr = e.Credits;
            int rang = 0;
            bool ok = true;
            if (cr.NumChaine != 0 && cr.NumChaine < int(NomsChaines.size()))
                ok = lienChaine.Entier(i).Entier(rang++).Texte("principale").Entier(cr.NumChaine)
                         .Executer();
            else
                ++rang;
            AutresChaines(cr.AutresChaines, [&](int chaine) {
                ok = ok && lienChaine.Entier(i).Entier(rang++).Texte("autre").Entier(chaine)
                               .Executer();
            });
            if (!ok)
                return false;
        }
        return true;
    }

    bool Generique1(Requete &q, const Generique &g, qsizetype i)
    {
        const CreditsEmission &cr = g.Credits;
        const AuteursGenerique &a = g.Auteurs;
        const QByteArrayView textes[] = {
            g.NomFichier,         g.DateFiche.Texte,    g.Divers1,           g.Intitule,
            g.Paroles,            g.Complement,         cr.NomOriginal,      cr.Origine,
            a.Interpretes,        a.Parolier,           a.Compositeur,       a.Editeur,
            g.Volume.Divers3,     g.Divers5,            g.Divers7,           g.Annexes[0].Texte1,
            g.Annexes[0].Texte2,  g.Annexes[0].Texte3,  g.Annexes[1].Texte1, g.Annexes[1].Texte2,
            g.Annexes[1].Texte3};
        qsizetype taille = 32 + 4 * cr.AutresChaines.size();
        for (QByteArrayView s : textes)
            taille += s.size();
        t_.Preparer(taille);

        const bool crlf = FinsCrlf(g.Paroles);
        q.Entier(i).Texte(t_.Ajouter(g.NomFichier));
        Variant3(q, g.DateFiche);
        q.Texte(t_.Ajouter(g.Divers1));
        q.Entier(g.Lettre).TexteOuNul(noms_(NomLettre(g.Lettre)));
        q.Entier(g.Genre).TexteOuNul(noms_(Dans(NomsGenres, g.Genre)));
        q.Entier(g.Etat).TexteOuNul(noms_(NomEtat(g.Etat)));
        q.Texte(t_.Ajouter(g.Intitule));
        q.Texte(t_.Ajouter(g.Paroles, crlf)).Entier(crlf ? 1 : 0);
        q.Texte(t_.Ajouter(g.Complement));
        q.Entier(g.AvecCredits);
        q.Entier(cr.TypeEmission).TexteOuNul(noms_(NomTypeEmission(cr.TypeEmission)));
        q.Texte(t_.Ajouter(cr.NomOriginal));
        q.Entier(cr.Jour).Entier(cr.Mois).Entier(cr.Annee);
        q.Entier(cr.Annee != 0 ? std::optional<int>(cr.Annee + 1959) : std::nullopt);
        q.Entier(cr.NumChaine).TexteOuNul(noms_(Dans(NomsChaines, cr.NumChaine)));
        QByteArray autres;
        for (char v : cr.AutresChaines)
            autres += (autres.isEmpty() ? "" : " ") + QByteArray::number(quint8(v));
        q.Texte(t_.Ajouter(autres));
        q.Texte(t_.Ajouter(cr.Origine));
        q.Entier(cr.NbEpisodes).Entier(cr.Duree);
        q.Entier(g.AvecGenerique);
        q.Texte(t_.Ajouter(a.Interpretes)).Texte(t_.Ajouter(a.Parolier));
        q.Texte(t_.Ajouter(a.Compositeur)).Texte(t_.Ajouter(a.Editeur));
        q.Entier(g.Divers2);
        q.Entier(IndexTitreExporte(g));
        q.Entier(g.DansCollection).Entier(VolumeExporte(g));
        q.Texte(t_.Ajouter(g.Volume.Divers3));
        q.Entier(g.Divers4).Texte(t_.Ajouter(g.Divers5));
        q.Entier(g.Divers6).Texte(t_.Ajouter(g.Divers7));
        for (const Annexe &x : g.Annexes)
            q.Entier(x.Valeur)
                .Texte(t_.Ajouter(x.Texte1))
                .Texte(t_.Ajouter(x.Texte2))
                .Texte(t_.Ajouter(x.Texte3));
        return q.Executer();
    }

    sqlite3 *const db_;
    const tirlou::Collection &c_;
    const RapportLecture &r_;
    Utf8Ligne t_;
    Noms noms_;
};

// The folder of `chemin`, for the temporary file beside it.
QByteArray Dossier(const QByteArray &chemin)
{
    const qsizetype barre = chemin.lastIndexOf('/');
    return barre < 0 ? QByteArray(".") : barre == 0 ? QByteArray("/") : chemin.left(barre);
}

bool Synchroniser(const QByteArray &chemin, int drapeaux)
{
    const int fd = ::open(chemin.constData(), drapeaux | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

const char *BaseEnCours() { return g_enCours.load(); }

QString ExporterSqlite(const Collection &c, const RapportLecture &r, const QByteArray &chemin)
{
    const auto echec = [&](const QString &raison) {
        return QStringLiteral(u"impossible d'écrire « %1 » : %2")
            .arg(QFile::decodeName(chemin), raison);
    };
    if (chemin.isEmpty())
        return echec(QStringLiteral("nom vide"));
    struct stat st;
    if (::stat(chemin.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return echec(RaisonSysteme(EISDIR));

    // Beside the destination, so that the rename stays on its file system.
    const QByteArray dossier = Dossier(chemin);
    const qsizetype barre = chemin.lastIndexOf('/');
    QByteArray temporaire = dossier + "/." + chemin.mid(barre + 1) + ".XXXXXX";
    const int fd = ::mkstemp(temporaire.data());
    if (fd < 0)
        return echec(RaisonSysteme(errno));
    g_enCours.store(temporaire.constData());
    // The permissions of a file created as any other, not mkstemp's.
    const mode_t masque = ::umask(0);
    ::umask(masque);
    ::fchmod(fd, 0666 & ~masque);
    ::close(fd);

    QString erreur;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(temporaire.constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE,
                        nullptr)
        != SQLITE_OK) {
        erreur = db ? QString::fromUtf8(sqlite3_errmsg(db)) : RaisonSysteme(ENOMEM);
    } else {
        erreur = Ecrivain(db, c, r).Ecrire();
    }
    if (sqlite3_close(db) != SQLITE_OK && erreur.isEmpty())
        erreur = QString::fromUtf8(sqlite3_errmsg(db));
    // On disk before it takes the destination's name, and the name on disk
    // after.
    if (erreur.isEmpty() && !Synchroniser(temporaire, O_RDONLY))
        erreur = RaisonSysteme(errno);
    if (erreur.isEmpty() && ::rename(temporaire.constData(), chemin.constData()) != 0)
        erreur = RaisonSysteme(errno);
    if (!erreur.isEmpty())
        ::unlink(temporaire.constData());
    else
        Synchroniser(dossier, O_RDONLY | O_DIRECTORY);
    g_enCours.store(nullptr);
    return erreur.isEmpty() ? QString() : echec(erreur);
}

} // namespace tirlou
