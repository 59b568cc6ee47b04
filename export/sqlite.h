// A thin layer over SQLite's C interface for the database export: a
// statement whose parameters are bound in order, the texts of a row in
// UTF-8, and the reasons of failures in French.
#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace tirlou::sqlite {

// Runs one or more statements; false on the first that fails.
bool Executer(sqlite3 *db, const char *sql);

// Why the last call on `db` failed, in French.
QString Raison(sqlite3 *db);
// The reason of a system error (an errno), in French.
QString RaisonSysteme(int erreur);

// One statement, prepared once, its parameters bound from the first on in
// order and cleared after each run. A text is bound without a copy: what
// it points to must live until the statement has run.
class Requete {
public:
    Requete(sqlite3 *db, const char *sql);
    ~Requete();
    Requete(const Requete &) = delete;
    Requete &operator=(const Requete &) = delete;
    bool Prete() const { return s_ != nullptr; }

    Requete &Entier(qint64 v);
    Requete &Entier(std::optional<int> v) { return v ? Entier(qint64(*v)) : Nul(); }
    // Null when not finite.
    Requete &Reel(double v);
    Requete &Nul();
    // Never null: an empty text is the empty string.
    Requete &Texte(QByteArrayView utf8);
    Requete &TexteOuNul(const QByteArray *utf8) { return utf8 ? Texte(*utf8) : Nul(); }

    // Runs the statement with what is bound; false when a binding or the
    // run failed.
    bool Executer();

private:
    Requete &Lier(int rc);

    sqlite3_stmt *s_ = nullptr;
    int i_ = 0;
    bool lie_ = true;
};

// The texts of one row turned from Windows-1252 to UTF-8 into one buffer:
// room is made for the longest form of all of them first, so that the views
// handed out stay valid until the next row is prepared.
class Utf8Ligne {
public:
    // Room for texts of `octets` bytes in all.
    void Preparer(qsizetype octets);
    // `s` in UTF-8, every CR left out when `sansCr` (lyrics whose line ends
    // are all CR LF).
    QByteArrayView Ajouter(QByteArrayView s, bool sansCr = false);

private:
    QByteArray tampon_;
    qsizetype fin_ = 0;
};

} // namespace tirlou::sqlite
