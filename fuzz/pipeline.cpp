// Fuzz target: whatever the bytes, the reader and everything the viewer does
// with what it read run to their end. The input is read as a collection file,
// then every view is built with and without the second level (every group
// opened and sorted), expand and collapse all, the news view, the sheet of
// every entry and a search in every field, walked to its last hit.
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

#include <QByteArray>

#include "fuzz/parcours.h"
#include "model/cp1252.h"
#include "model/lecture.h"
#include "model/progression.h"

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
