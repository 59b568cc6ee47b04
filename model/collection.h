// The loaded collection: records, tables and the two lookups between an
// entry's key and the name shown to the user (the name tables are in
// model/etiquettes.h).
//
// Every text field holds the Windows-1252 bytes of the file. When the reader
// fills the tables, those byte arrays are views into `Collection::Octets` or
// `Collection::Morceaux` (no copy is made), so records read from a file are
// valid only while their Collection lives. Records built by hand own their
// bytes like any QByteArray.
#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "model/table.h"

namespace tirlou {

// A text field's Windows-1252 bytes. Filled by the reader, it borrows them:
// it points into the collection's `Octets` or `Morceaux` and must not
// outlive its Collection. Built by hand, it owns them like any QByteArray.
using TexteEmprunte = QByteArray;

// Type codes of the variants stored in a collection file.
enum TypeVariant : quint16 {
    VarVide = 0,
    VarNull = 1,
    VarEntier16 = 2,
    VarEntier32 = 3,
    VarReel32 = 4,
    VarReel64 = 5,
    VarMonnaie = 6,
    VarDate = 7,
    VarTexte = 8,
    VarBooleen = 11,
    VarOctet = 17,
};

bool TypeVariantConnu(quint16 type);

// A tagged value. Numbers of every kind are kept in `Nombre` (a date as its
// day count from 30 December 1899, a currency as its value), texts in `Texte`.
struct Variant {
    quint16 Type = VarVide;
    double Nombre = 0;
    TexteEmprunte Texte;
    // Currency keeps its exact 64-bit amount (value times 10,000) too.
    qint64 Monnaie = 0;

    static Variant Date(double jours)
    {
        Variant v;
        v.Type = VarDate;
        v.Nombre = jours;
        return v;
    }
};

// The calendar day of a date variant; nothing when the variant holds no date
// or one outside the years 100..9999.
std::optional<QDate> JourDe(const Variant &v);

struct Titre {
    TexteEmprunte Nom;
    TexteEmprunte Divers;
};

struct CreditsEmission {
    quint8 TypeEmission = 0;
    TexteEmprunte NomOriginal;
    quint8 Jour = 0;
    quint8 Mois = 0;
    qint16 Annee = 0;
    quint8 NumChaine = 0;
    // Further channels, one byte each; the single value 255 means none.
    TexteEmprunte AutresChaines;
    TexteEmprunte Origine;
    qint16 NbEpisodes = 0;
    quint8 Duree = 0;
};

struct AuteursGenerique {
    TexteEmprunte Interpretes;
    TexteEmprunte Parolier;
    TexteEmprunte Compositeur;
    TexteEmprunte Editeur;
};

struct VolumeCollection {
    quint8 Numero = 0;
    TexteEmprunte Divers3;
};

struct Annexe {
    qint16 Valeur = 0;
    TexteEmprunte Texte1;
    TexteEmprunte Texte2;
    TexteEmprunte Texte3;
};

// One theme song, its fields in file order.
struct Generique {
    TexteEmprunte NomFichier;
    Variant DateFiche;
    TexteEmprunte Divers1;
    quint8 Lettre = 0;
    quint8 Genre = 0;
    quint8 Etat = 0;
    TexteEmprunte Intitule;
    TexteEmprunte Paroles;
    TexteEmprunte Complement;
    quint8 AvecCredits = 0;
    CreditsEmission Credits;
    quint8 AvecGenerique = 0;
    AuteursGenerique Auteurs;
    quint8 Divers2 = 0;
    quint8 IndexTitre = 0;
    quint8 DansCollection = 0;
    VolumeCollection Volume;
    quint8 Divers4 = 0;
    TexteEmprunte Divers5;
    quint8 Divers6 = 0;
    TexteEmprunte Divers7;
    std::array<Annexe, 2> Annexes;
};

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
