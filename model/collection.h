// The loaded collection: its tables and the two lookups between an entry's
// key and the name shown to the user (the name tables are in
// model/etiquettes.h).
//
// Every text field holds the Windows-1252 bytes of the file: the records the
// tables give borrow them from the collection (model/enregistrements.h).
#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "model/enregistrements.h"
#include "model/table.h"

namespace tirlou {

// The tables of the loaded collection and what its header says of it. One
// instance lives for the whole run; each load replaces its contents.
struct Collection {
    // The file's bytes; the records' texts point into them. Never modified.
    // Bytes read in memory at once are in `Octets`; a file read from disk as
    // its records go is in `Morceaux`, pieces that never move.
    QByteArray Octets;
    QList<QByteArray> Morceaux;
    Table<Titre> Titres;
    Table<Generique> Generiques;
    // Last valid indexes, from the tables themselves; -1 when a table is empty.
    int DernierTitre() const { return int(Titres.size()) - 1; }
    int DernierGenerique() const { return int(Generiques.size()) - 1; }
    // Version and date of the collection, shown beside the tree. Before the
    // first load the version is 1 and the date empty.
    qint16 VersionBase = 1;
    Variant LaDate;
};

// The display name of an entry key: first character upper-cased, the rest
// lower-cased. Nothing for the empty key, which has no display name.
std::optional<QString> NomAffiche(QByteArrayView nomFichier);

// The index of the first entry whose key is `nom` lower-cased, or -1.
int IndexDeNom(const Collection &c, QStringView nom);

} // namespace tirlou
