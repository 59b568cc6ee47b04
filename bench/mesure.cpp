/*
 * Measures elapsed time, memory and a grep baseline. Secondes is the shared stopwatch, and
 * SecondesGrep runs the external grep through it. The file grep searches has to be written
 * beforehand by EcrireParoles, whose one-entry-per-line layout makes grep's line count a count of
 * entries. The memory readings stand apart and query the kernel or the C library at the moment of
 * the call.
 */
#include "bench/mesure.h"

#include <chrono>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QFile>
#include <QProcess>

#include "model/collection.h"
#include "model/cp1252.h"

namespace tirlou::banc {

double Secondes(const std::function<void()> &f, int repetitions, const std::function<void()> &avant)
{
    double meilleur = 1e30;
    for (int r = 0; r < repetitions; ++r) {
        if (avant)
            avant();
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        meilleur = std::min(meilleur, std::chrono::duration<double>(t1 - t0).count());
    }
    return meilleur;
}

namespace {

long KioDans(const QString &fichier, const char *champ)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // For a line such as "VmRSS:   1234 kB", cutting the field name and trimming leaves "1234 kB",
    // and the part before the space gives 1234.
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(champ))
            return l.mid(qstrlen(champ)).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

long Kio(const char *champ)
{
    const long k = KioDans(QStringLiteral("/proc/self/status"), champ);
    // Only a negative result moves on to the second file, so a genuine 0 is kept.
    return k >= 0 ? k : KioDans(QStringLiteral("/proc/self/smaps_rollup"), champ);
}

long long OctetsAlloues()
{
#ifdef __GLIBC__
    const struct mallinfo2 m = mallinfo2();
    // Blocks that malloc maps directly are counted in hblkhd and not in uordblks, hence the sum.
    return static_cast<long long>(m.uordblks + m.hblkhd);
#else
    return 0;
#endif
}

bool EcrireParoles(const Collection &c, const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const Generique &g : c.Generiques) {
        QByteArray ligne = QByteArrayView(g.Paroles).toByteArray();
        ligne.replace('\n', '\r');
        f.write(ligne);
        f.write("\n");
    }
    return true;
}

double SecondesGrep(const QString &texte, const QString &chemin, int repetitions, int *lignes)
{
    // The pattern goes in a file, in the lyrics' own encoding.
    QByteArray motif;
    Encoder1252(texte, motif);
    const QString fichierMotif = chemin + QStringLiteral(".motif");
    QFile f(fichierMotif);
    // The written size must include the newline that ends the pattern; on failure `lignes` is left
    // untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(motif + '\n') != motif.size() + 1)
        return 0;
    // Closing flushes the pattern to disk before grep opens it.
    f.close();
    QByteArray sortie;
    const double s = Secondes(
        [&] {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral("grep"),
                    {QStringLiteral("-c"), QStringLiteral("-i"), QStringLiteral("-F"),
                     QStringLiteral("-f"), fichierMotif, chemin});
            // No time limit here; the measured time includes starting the process.
            p.waitForFinished(-1);
            sortie = p.readAllStandardOutput();
        },
        repetitions);
    if (lignes)
        *lignes = sortie.trimmed().toInt();
    return s;
}

} // namespace tirlou::banc
