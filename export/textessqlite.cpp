/*
 * Offers the entries of a Collection to SQLite as a virtual table without a write callback, so SQL
 * can select from them but not change them. SQLite drives the code through the callbacks gathered
 * in kModule: connecting makes a Table that borrows the collection, opening makes a Curseur from
 * it, then filter, end test, column reads and next step walk the entries by index. Each move
 * converts the new entry's texts once, into the cursor, and the column reads take them from there.
 */
#include "export/textessqlite.h"

#include <sqlite3.h>

#include "export/sortieutf8.h"
#include "export/sqlite.h"

namespace tirlou::sqlite {

namespace {

// The table, over the collection it reads.
struct Table {
    // Must stay the first member: SQLite keeps only the address of this part, and the callbacks
    // cast it back to the whole struct. The same holds for the cursor's base.
    sqlite3_vtab base{};
    const Collection *c = nullptr;
};

// A cursor: the entry it stands on, and that entry's texts in UTF-8.
struct Curseur {
    sqlite3_vtab_cursor base{};
    const Collection *c = nullptr;
    qsizetype i = 0;
    Utf8Ligne t;
    QByteArrayView intitule, paroles;

    void Lire()
    {
        // Past the last stored entry the old texts stay in place, but Fin is then true and SQLite
        // asks for no column. An empty collection takes this exit on the first call from Filtrer.
        if (i >= c->Generiques.Stockes())
            return;
        const Generique &g = c->Generiques[i];
        t.Preparer(g.Intitule.size() + g.Paroles.size());
        intitule = t.Ajouter(g.Intitule);
        paroles = t.Ajouter(g.Paroles, FinsCrlf(g.Paroles));
    }
};

int Connecter(sqlite3 *db, void *collection, int, const char *const *, sqlite3_vtab **table,
              char **)
{
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x (id INTEGER, Intitule TEXT, "
                                            "Paroles TEXT)");
    if (rc != SQLITE_OK)
        return rc;
    auto *t = new (std::nothrow) Table;
    if (!t)
        return SQLITE_NOMEM;
    t->c = static_cast<const Collection *>(collection);
    *table = &t->base;
    return SQLITE_OK;
}

int Deconnecter(sqlite3_vtab *table)
{
    delete reinterpret_cast<Table *>(table);
    return SQLITE_OK;
}

// One way only: every entry in order.
int MeilleurIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    // Fixed figures whatever the query asks. No constraint is marked as used, so SQLite tests
    // every WHERE term itself on the rows it gets.
    info->estimatedCost = 1e6;
    info->estimatedRows = 32768;
    return SQLITE_OK;
}

int Ouvrir(sqlite3_vtab *table, sqlite3_vtab_cursor **curseur)
{
    auto *k = new (std::nothrow) Curseur;
    if (!k)
        return SQLITE_NOMEM;
    k->c = reinterpret_cast<Table *>(table)->c;
    *curseur = &k->base;
    return SQLITE_OK;
}

int Fermer(sqlite3_vtab_cursor *curseur)
{
    delete reinterpret_cast<Curseur *>(curseur);
    return SQLITE_OK;
}

int Filtrer(sqlite3_vtab_cursor *curseur, int, const char *, int, sqlite3_value **)
{
    auto *k = reinterpret_cast<Curseur *>(curseur);
    k->i = 0;
    k->Lire();
    return SQLITE_OK;
}

int Suivant(sqlite3_vtab_cursor *curseur)
{
    auto *k = reinterpret_cast<Curseur *>(curseur);
    ++k->i;
    k->Lire();
    return SQLITE_OK;
}

int Fin(sqlite3_vtab_cursor *curseur)
{
    const auto *k = reinterpret_cast<Curseur *>(curseur);
    return k->i >= k->c->Generiques.Stockes();
}

int Colonne(sqlite3_vtab_cursor *curseur, sqlite3_context *contexte, int n)
{
    const auto *k = reinterpret_cast<Curseur *>(curseur);
    if (n == 0) {
        sqlite3_result_int64(contexte, k->i);
    } else {
        const QByteArrayView s = n == 1 ? k->intitule : k->paroles;
        // A null pointer would give SQL NULL, hence the literal for an empty text.
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, since the next Lire refills the
        // cursor's texts.
        sqlite3_result_text(contexte, s.isEmpty() ? "" : s.data(), int(s.size()), SQLITE_TRANSIENT);
    }
    return SQLITE_OK;
}

int Rang(sqlite3_vtab_cursor *curseur, sqlite3_int64 *rang)
{
    *rang = reinterpret_cast<Curseur *>(curseur)->i;
    return SQLITE_OK;
}

// With xCreate left null, the table exists under its module name with no CREATE VIRTUAL TABLE, and
// one cannot be issued for it.
const sqlite3_module kModule = [] {
    sqlite3_module m{};
    m.xConnect = Connecter;
    m.xBestIndex = MeilleurIndex;
    m.xDisconnect = Deconnecter;
    m.xOpen = Ouvrir;
    m.xClose = Fermer;
    m.xFilter = Filtrer;
    m.xNext = Suivant;
    m.xEof = Fin;
    m.xColumn = Colonne;
    m.xRowid = Rang;
    return m;
}();

} // namespace

bool DeclarerTextes(sqlite3 *db, const Collection &c)
{
    // The cast only fits SQLite's void pointer: Connecter turns it back into a const Collection.
    return sqlite3_create_module(db, "textes_collection", &kModule, const_cast<Collection *>(&c))
           == SQLITE_OK;
}

} // namespace tirlou::sqlite
