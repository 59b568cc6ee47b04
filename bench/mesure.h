// What both benchmarks measure with: the best time of a few runs, this
// process's memory, and grep over the same lyrics.
#pragma once

#include <functional>

#include <QString>

namespace tirlou {
struct Collection;
}

namespace tirlou::banc {

// The best of `repetitions` runs of `f`, in seconds; `avant` runs before each
// one, outside the timing.
double Secondes(const std::function<void()> &f, int repetitions,
                const std::function<void()> &avant = {});

// A field of this process's /proc/self/status ("VmRSS:", "VmHWM:") or
// /proc/self/smaps_rollup ("Anonymous:") in KiB, or -1.
long Kio(const char *champ);
// Bytes this process holds from the allocator now (0 where it cannot say).
long long OctetsAlloues();

// The lyrics of every entry written to `chemin`, one entry a line (the
// lyrics' own line breaks become carriage returns), for grep.
bool EcrireParoles(const Collection &c, const QString &chemin);
// Runs grep -c -i -F `texte` (in Windows-1252) over `chemin` under LC_ALL=C: the best time, and
// the number of lines it counted in `lignes`.
double SecondesGrep(const QString &texte, const QString &chemin, int repetitions,
                    int *lignes = nullptr);

} // namespace tirlou::banc
