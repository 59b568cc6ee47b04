/*
 * Wraps SQLite statements, their errors and the text buffer of a row for the export. A Requete
 * numbers its parameters as they are bound and remembers any failed binding, so a caller can chain
 * the calls and test only Executer(). Utf8Ligne supplies the converted texts: Preparer() comes
 * first for each row, then Ajouter() for each text, and the views must last until the statement
 * has run.
 */
#include "export/sqlite.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include <sqlite3.h>

#include "export/sortieutf8.h"

namespace tirlou::sqlite {

bool Executer(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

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

// To be called right after the failure, before another call on `db` replaces the error. SQLite's
// own code is looked at first, then the system's errno, and its message serves when neither says
// more.
QString Raison(sqlite3 *db)
{
    // Opening a database leaves a null handle only when SQLite couldn't allocate one.
    if (!db)
        return RaisonSysteme(ENOMEM);
    switch (sqlite3_errcode(db)) {
    case SQLITE_FULL: return RaisonSysteme(ENOSPC);
    case SQLITE_NOMEM: return RaisonSysteme(ENOMEM);
    case SQLITE_READONLY: return RaisonSysteme(EROFS);
    default: break;
    }
    if (const int e = sqlite3_system_errno(db))
        return RaisonSysteme(e);
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// If the preparation fails s_ stays null, which Prete() and Executer() both check.
Requete::Requete(sqlite3 *db, const char *sql) { sqlite3_prepare_v3(db, sql, -1, 0, &s_, nullptr); }

Requete::~Requete() { sqlite3_finalize(s_); }

Requete &Requete::Lier(int rc)
{
    // One failure sticks until the next Executer(), whatever is bound after it.
    lie_ = lie_ && rc == SQLITE_OK;
    return *this;
}

Requete &Requete::Entier(qint64 v) { return Lier(sqlite3_bind_int64(s_, ++i_, v)); }

Requete &Requete::Reel(double v)
{
    // Nul() advances i_ itself, so either branch uses up one parameter.
    return std::isfinite(v) ? Lier(sqlite3_bind_double(s_, ++i_, v)) : Nul();
}

Requete &Requete::Nul() { return Lier(sqlite3_bind_null(s_, ++i_)); }

Requete &Requete::Texte(QByteArrayView utf8)
{
    // An empty view may hold a null pointer, which SQLite would bind as NULL and a NOT NULL column
    // would refuse.
    return Lier(sqlite3_bind_text(s_, ++i_, utf8.isEmpty() ? "" : utf8.data(), int(utf8.size()),
                                  SQLITE_STATIC));
}

bool Requete::Executer()
{
    // Nothing runs after a failed binding. Success is SQLITE_DONE alone, so a statement that
    // returns a row counts as failed.
    const int rc = lie_ && s_ ? sqlite3_step(s_) : SQLITE_MISUSE;
    // SQLite refuses new bindings until the reset, which keeps the old values: each run must bind
    // all its parameters again.
    sqlite3_reset(s_);
    i_ = 0;
    lie_ = true;
    return rc == SQLITE_DONE;
}

void Utf8Ligne::Preparer(qsizetype octets)
{
    // Three bytes of UTF-8 at most for a byte, and the eight that the
    // last copy writes.
    const qsizetype besoin = octets * 3 + 8;
    // The buffer grows but never shrinks, so later rows seldom allocate. For 100 bytes it needs
    // 308.
    if (tampon_.size() < besoin)
        tampon_.resize(besoin);
    fin_ = 0;
}

// Room isn't checked here: the texts of a row together must not exceed the size given to
// Preparer().
QByteArrayView Utf8Ligne::Ajouter(QByteArrayView s, bool sansCr)
{
    const Traduction *table = sansCr ? LesTables().utf8SansCr : LesTables().utf8;
    const auto *d = reinterpret_cast<const unsigned char *>(s.data());
    char *const debut = tampon_.data() + fin_;
    char *w = debut;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const Traduction &t = table[d[i]];
        // Copies all eight bytes but advances by the useful ones, and the next copy covers the
        // rest: "é" is one byte read and two kept. A left-out CR advances by 0.
        std::memcpy(w, t.octets, sizeof t.octets);
        w += t.n;
    }
    fin_ += w - debut;
    return QByteArrayView(debut, w - debut);
}

} // namespace tirlou::sqlite
