// Fuzz target: whatever the bytes, the reader and everything the viewer does
// with what it read run to their end. The input is read as a collection file,
// then every view is built with and without the second level (every group
// opened and sorted), expand and collapse all, the news view, the sheet of
// every entry and a search in every field, walked to its last hit. The same
// bytes read from a device, in pieces, as a file of its size, of unknown
// size and of half its size, must give the same records.
//
// A header may announce up to 32,768 records of each table in a file of a
// few bytes. Every record past the bytes the file holds is empty and takes
// the same paths as the first of them, but building 32,768 of them through
// every view made such runs far slower than all the others. So the
// target checks that they are empty and keeps only the first of them; the
// regression corpus runs whole tables of 32,768 records (tests/corpus).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <memory>

#include <QBuffer>
#include <QByteArray>

#include "fuzz/parcours.h"
#include "model/cp1252.h"
#include "model/lecture.h"
#include "model/progression.h"
#include "model/stockage.h"

using namespace tirlou;

namespace {

// A broken promise of the pipeline is a fault: abort, so the fuzzer keeps the input.
void Verifier(bool condition)
{
    if (!condition)
        std::abort();
}

bool Vide(const Titre &t) { return t.Nom.isEmpty() && t.Divers.isEmpty(); }
bool Vide(const Generique &g)
{
    return g.NomFichier.isEmpty() && g.DateFiche.Type == VarVide && g.Paroles.isEmpty()
           && g.Credits.AutresChaines.isEmpty() && g.Annexes[1].Texte3.isEmpty() && g.Genre == 0;
}

// The same bytes read from a device, in pieces, as a file that says it
// holds `dit` bytes (-1: a size unknown). Records are compared by the bytes
// they would take in a file.
template <class T> bool Memes(const T &x, const T &y)
{
    QByteArray a, b;
    Coder(a, x);
    Coder(b, y);
    return a == b;
}

Collection LireDepuis(const QByteArray &octets, qint64 dit, RapportLecture &r)
{
    auto tampon = std::make_unique<QBuffer>();
    tampon->setData(octets);
    tampon->open(QIODevice::ReadOnly);
    FichierOuvert f;
    f.Flux = std::move(tampon);
    f.Taille = dit;
    Collection d;
    r = LireFichier(d, std::move(f), SansProgression());
    Verifier(r.Ouvert);
    return d;
}

// A size unknown, or the file's own: what was read at once, record for record.
void CommeEnMemoire(const QByteArray &octets, qint64 dit, const Collection &c,
                    const RapportLecture &r)
{
    RapportLecture rd;
    const Collection d = LireDepuis(octets, dit, rd);
    Verifier(rd.Cause == r.Cause && rd.Position == r.Position);
    Verifier(d.VersionBase == c.VersionBase && Memes(d.LaDate, c.LaDate)
             && d.Titres.size() == c.Titres.size() && d.Generiques.size() == c.Generiques.size()
             && d.Titres.Stockes() == c.Titres.Stockes()
             && d.Generiques.Stockes() == c.Generiques.Stockes());
    for (qsizetype i = 0; i < c.Titres.Stockes(); ++i)
        Verifier(Memes(d.Titres[i], c.Titres[i]));
    for (qsizetype i = 0; i < c.Generiques.Stockes(); ++i)
        Verifier(Memes(d.Generiques[i], c.Generiques[i]));
}

// A file that says it holds half its bytes: its first piece ends inside a
// record, which moves to the next. Its lengths are judged by the size it
// gave until it shows more, so it may stop at a list that the whole bytes
// hold, never later than they do; every record before it stops is the same.
void MoitieDite(const QByteArray &octets, const Collection &c, const RapportLecture &r)
{
    RapportLecture rd;
    const Collection d = LireDepuis(octets, octets.size() / 2, rd);
    if (rd.Cause == r.Cause && rd.Position == r.Position) {
        CommeEnMemoire(octets, octets.size() / 2, c, r);
        return;
    }
    Verifier(rd.Cause != Arret::Aucun && rd.Position <= r.Position);
    // Where each record of the whole read starts, titles then entries.
    QVector<qint64> debuts;
    for (qsizetype i = 0; i < c.Titres.Stockes(); ++i)
        debuts.append(c.Titres.Enregistrement(i).Debut - c.Octets.constData());
    for (qsizetype i = 0; i < c.Generiques.Stockes(); ++i)
        debuts.append(c.Generiques.Enregistrement(i).Debut - c.Octets.constData());
    const qsizetype titres = c.Titres.Stockes();
    for (qsizetype k = 0; k + 1 < debuts.size() && debuts[k + 1] <= rd.Position; ++k)
        Verifier(k < titres ? Memes(d.Titres[k], c.Titres[k])
                            : Memes(d.Generiques[k - titres], c.Generiques[k - titres]));
}

// Drops the records that cannot hold a byte of the file, but the first one.
template <typename T> void Rogner(Table<T> &table, qsizetype garde)
{
    if (table.size() <= garde)
        return;
    for (qsizetype i = garde; i < table.size(); ++i)
        Verifier(Vide(table[i]));
    table.resize(garde);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    const QByteArray octets(reinterpret_cast<const char *>(donnees), qsizetype(taille));
    Collection c;
    const RapportLecture r = LireCollection(c, octets, SansProgression());
    Verifier(r.Ouvert && r.Position >= 0 && r.Position <= octets.size());
    Verifier(c.Generiques.size() == c.DernierGenerique() + 1);
    Verifier(c.Titres.size() == c.DernierTitre() + 1);
    CommeEnMemoire(octets, -1, c, r);
    CommeEnMemoire(octets, octets.size(), c, r);
    MoitieDite(octets, c, r);
    Rogner(c.Titres, octets.size() / PlusPetitTitre + 1);
    Rogner(c.Generiques, octets.size() / PlusPetitGenerique + 1);

    // A short text from the input: its last bytes, as many as its first
    // byte says (1 to 4), lower-cased as the search panel does.
    QByteArray chaine;
    if (taille > 0)
        chaine = Minuscules1252(octets.right(1 + donnees[0] % 4));
    const QString erreur = Parcourir(c, chaine);
    if (!erreur.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(erreur));
        std::abort();
    }
    return 0;
}
