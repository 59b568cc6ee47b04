#include "export/basesqlite.h"

#include <atomic>
#include <cerrno>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "export/lignessqlite.h"
#include "export/schemasqlite.h"
#include "export/sqlite.h"
#include "export/textessqlite.h"

namespace tirlou {

using namespace sqlite;

namespace {

// The temporary files being written, for a signal handler.
std::atomic<const char *> g_base{nullptr};
std::atomic<const char *> g_textes{nullptr};

// What an export needs and nothing more: the files are new and take the
// destination's name only once complete, so neither a journal nor a sync
// at each step would protect anything. Large pages hold most lyrics
// whole; 16 MB of cache a connection are as fast as more.
constexpr char kReglages[] = "PRAGMA page_size = 65536; PRAGMA journal_mode = OFF;"
                             "PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE;"
                             "PRAGMA temp_store = MEMORY; PRAGMA secure_delete = OFF;"
                             "PRAGMA cache_size = -16384;";

// An open database, closed at the end of its scope.
class Base {
public:
    explicit Base(const QByteArray &chemin)
    {
        if (sqlite3_open_v2(chemin.constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE,
                            nullptr)
                != SQLITE_OK
            || !Executer(db_, kReglages))
            erreur_ = Raison(db_);
    }
    ~Base() { Fermer(); }
    Base(const Base &) = delete;
    Base &operator=(const Base &) = delete;

    sqlite3 *db() const { return db_; }
    bool Ouverte() const { return erreur_.isEmpty(); }
    // Runs `f` if nothing has failed yet, keeping the reason when it fails.
    template <class F> bool Faire(F f)
    {
        if (erreur_.isEmpty() && !f())
            erreur_ = Raison(db_);
        return erreur_.isEmpty();
    }
    bool Sql(const char *sql)
    {
        return Faire([&] { return Executer(db_, sql); });
    }
    // Closes the database; the reason of the first failure, or an empty text.
    QString Fermer()
    {
        if (db_ && sqlite3_close(db_) != SQLITE_OK && erreur_.isEmpty())
            erreur_ = Raison(db_);
        db_ = nullptr;
        return erreur_;
    }

private:
    sqlite3 *db_ = nullptr;
    QString erreur_;
};

// The full-text index, built on a thread of its own into a file beside the
// database while the rows are written there: splitting the lyrics into
// words is half the work. The index's tables are then copied over.
QString IndexerTextes(const Collection &c, const QByteArray &chemin)
{
    Base b(chemin);
    b.Faire([&] { return DeclarerTextes(b.db(), c); });
    b.Sql("BEGIN;");
    b.Sql(kRecherche);
    // Filled in one statement (one a row would flush the index's memory at
    // each), in memory up to 16 MB before a segment is written.
    b.Sql("INSERT INTO recherche (recherche, rank) VALUES ('hashsize', 16777216);"
          "INSERT INTO recherche (rowid, Intitule, Paroles)"
          "  SELECT id, Intitule, Paroles FROM textes_collection;"
          "COMMIT;");
    return b.Fermer();
}

// The index's tables from the file of IndexerTextes into the database's own
// index, then the triggers that keep it in step. Both indexes are declared
// alike and made by the same library, so that their tables hold the same
// records; the database's own is created empty here and nothing reads it
// before the copy, which SQLite's integrity check of the index confirms in
// the tests.
bool JoindreTextes(Base &b, const QByteArray &textes)
{
    b.Faire([&] {
        Requete attacher(b.db(), "ATTACH ? AS textes");
        return attacher.Texte(textes).Executer();
    });
    b.Sql("BEGIN;");
    b.Sql(kRecherche);
    b.Sql("DELETE FROM recherche_data; DELETE FROM recherche_idx;"
          "DELETE FROM recherche_docsize; DELETE FROM recherche_config;"
          "INSERT INTO recherche_data SELECT * FROM textes.recherche_data;"
          "INSERT INTO recherche_idx SELECT * FROM textes.recherche_idx;"
          "INSERT INTO recherche_docsize SELECT * FROM textes.recherche_docsize;"
          "INSERT INTO recherche_config SELECT * FROM textes.recherche_config"
          "  WHERE k <> 'hashsize';");
    b.Sql(kSuivi);
    const QByteArray version = "PRAGMA user_version = " + QByteArray::number(VersionSchemaSqlite)
                               + ';';
    b.Sql(version.constData());
    b.Sql("COMMIT;");
    return b.Sql("DETACH textes;");
}

// The folder of `chemin`, for the temporary files beside it.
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

// The signals that end a program, held while a temporary file is created
// and named for the handler that would remove it.
class SignauxRetenus {
public:
    SignauxRetenus()
    {
        sigset_t s;
        sigemptyset(&s);
        for (int n : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&s, n);
        pthread_sigmask(SIG_BLOCK, &s, &avant_);
    }
    ~SignauxRetenus() { pthread_sigmask(SIG_SETMASK, &avant_, nullptr); }
    SignauxRetenus(const SignauxRetenus &) = delete;
    SignauxRetenus &operator=(const SignauxRetenus &) = delete;

private:
    sigset_t avant_;
};

// A new empty file at `modele` (its last six characters XXXXXX made unique),
// with the permissions of a file created as any other, named in `nom` for
// EffacerBasesEnCours().
bool Creer(QByteArray &modele, std::atomic<const char *> &nom)
{
    const SignauxRetenus retenus;
    const int fd = ::mkstemp(modele.data());
    if (fd < 0)
        return false;
    const mode_t masque = ::umask(0);
    ::umask(masque);
    ::fchmod(fd, 0666 & ~masque);
    nom.store(modele.constData());
    ::close(fd);
    return true;
}

} // namespace

void EffacerBasesEnCours()
{
    for (const std::atomic<const char *> *f : {&g_base, &g_textes})
        if (const char *chemin = f->load())
            ::unlink(chemin);
}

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
    const QByteArray nom = "/." + chemin.mid(chemin.lastIndexOf('/') + 1);
    QByteArray base = dossier + nom + ".XXXXXX";
    QByteArray textes = dossier + nom + "-textes.XXXXXX";
    if (!Creer(base, g_base))
        return echec(RaisonSysteme(errno));
    QString erreur;
    if (!Creer(textes, g_textes))
        erreur = RaisonSysteme(errno);

    if (erreur.isEmpty()) {
        QString erreurTextes;
        std::thread indexeur([&] { erreurTextes = IndexerTextes(c, textes); });
        Base b(base);
        b.Sql("BEGIN;");
        b.Sql(kTables);
        b.Faire([&] { return EcrireLignes(b.db(), c, r); });
        b.Sql(kIndex);
        b.Sql("COMMIT;");
        indexeur.join();
        if (b.Ouverte() && erreurTextes.isEmpty())
            JoindreTextes(b, textes);
        erreur = b.Fermer();
        if (erreur.isEmpty())
            erreur = erreurTextes;
    }
    if (g_textes.load()) {
        ::unlink(textes.constData());
        g_textes.store(nullptr);
    }

    // On disk before it takes the destination's name, and the name on disk
    // after.
    if (erreur.isEmpty() && !Synchroniser(base, O_RDONLY))
        erreur = RaisonSysteme(errno);
    if (erreur.isEmpty() && ::rename(base.constData(), chemin.constData()) != 0)
        erreur = RaisonSysteme(errno);
    if (erreur.isEmpty())
        Synchroniser(dossier, O_RDONLY | O_DIRECTORY);
    else
        ::unlink(base.constData());
    g_base.store(nullptr);
    return erreur.isEmpty() ? QString() : echec(erreur);
}

} // namespace tirlou
