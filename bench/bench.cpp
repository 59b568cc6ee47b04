// Speed and memory of the core on the largest collection the format allows.
//
//   tirlou-bench [--repetitions N]
//
// Writes a synthetic collection into a temporary folder, then, in a child
// process whose memory holds nothing yet (as the viewer's when it opens a
// file), times each operation (the best of N runs) and prints it with its
// ratio to the time of reading the file's bytes into memory. The lyrics
// search is also compared with grep -c -i -F over the same lyrics written to
// a text file, and the memory of a loaded collection is measured in a third
// process.
//
// A view is timed as the window needs it: built, then its first level
// sorted and listed; groups sort when first opened. The time to sort every
// group as well (what the dump tool prints) is given beside it.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QFileInfo>

#include "bench/mesure.h"
#include "bench/synthese.h"
#include "export/basesqlite.h"
#include "export/exportation.h"
#include "model/lecture.h"
#include "model/stockage.h"
#include "search/recherche.h"
#include "sheet/fiche.h"
#include "tree/arbre.h"
#include "tree/navigation.h"
#include "tree/vues.h"
#include "model/progression.h"

using namespace tirlou;

namespace {

using banc::Secondes;

double g_octets = 0; // time of reading the bytes, the unit of every ratio

void Ligne(const char *nom, double s, const char *cible = nullptr)
{
    std::printf("%-44s %9.2f ms  %6.2fx read%s%s\n", nom, s * 1000, s / g_octets,
                cible ? "   target " : "", cible ? cible : "");
}

// Every node visited in display order, every group sorted.
int Parcourir(const Arbre &a, const QVector<int> &noeuds)
{
    int n = 0;
    for (int i : noeuds)
        n += 1 + Parcourir(a, a.Enfants(i));
    return n;
}

// Child process: load the file five times into one collection, as the
// viewer does from one file to the next, and print, in KiB: the peak of
// resident memory the loads added, what the first and the fifth left
// resident, then, in bytes, what the first load allocated beside the
// pieces that hold the file's bytes, and the number of entries.
int Memoire(const QString &chemin)
{
    const long avant = banc::Kio("VmRSS:");
    Collection c;
    long apres[5];
    long long alloues = 0;
    for (int k = 0; k < 5; ++k) {
        const long long tas = banc::OctetsAlloues();
        ChargerFichier(c, chemin, SansProgression());
        apres[k] = banc::Kio("VmRSS:") - avant;
        if (k == 0) {
            alloues = banc::OctetsAlloues() - tas;
            for (const QByteArray &m : c.Morceaux)
                alloues -= m.size();
        }
    }
    std::printf("%ld %ld %ld %lld %d\n", banc::Kio("VmHWM:") - avant, apres[0], apres[4], alloues,
                c.DernierGenerique() + 1);
    return c.DernierGenerique() >= 0 ? 0 : 1;
}

// The best times of `a` and `b` run in turns, so that a machine busy for a
// while slows both alike; `avant` runs before each, outside the timing.
std::pair<double, double> EnAlternance(const std::function<void()> &a,
                                       const std::function<void()> &b, int repetitions,
                                       const std::function<void()> &avant)
{
    std::pair<double, double> meilleurs{1e30, 1e30};
    for (int r = 0; r < repetitions; ++r) {
        meilleurs.first = std::min(meilleurs.first, Secondes(a, 1, avant));
        meilleurs.second = std::min(meilleurs.second, Secondes(b, 1, avant));
    }
    return meilleurs;
}

// A program run to its end with `entree` on its standard input; its exit
// code, -1 when it did not end by itself.
int Lancer(const QString &programme, const QStringList &arguments, const QByteArray &entree = {},
           const QString &sortie = {})
{
    QProcess p;
    if (!sortie.isEmpty())
        p.setStandardOutputFile(sortie);
    p.start(programme, arguments);
    p.write(entree);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The database export, full-text index included, against what a user
// reaches by hand: the CSV export imported by the sqlite3 shell and the
// same full-text index built there in SQL. Both write to a file of the
// same folder. First from the loaded collection, the CSV written
// beforehand; then from the file, each by its programs: tirlou-dump
// --export sqlite, and tirlou-dump --export csv followed by the shell.
void BaseSqlite(const Collection &c, const RapportLecture &lu, const QString &wzk,
                const QTemporaryDir &dossier, int repetitions, const QString &dump)
{
    const QString csv = dossier.filePath(QStringLiteral("chansons.csv"));
    {
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly))
            return;
        ExporterCsv(c, [&](QByteArrayView bloc) { f.write(bloc.data(), bloc.size()); });
    }
    const QString base = dossier.filePath(QStringLiteral("collection.db"));
    const QString aLaMain = dossier.filePath(QStringLiteral("import.db"));
    const auto effacer = [&] {
        QFile::remove(base);
        QFile::remove(aLaMain);
    };
    const QByteArray script =
        ".import --csv " + QFile::encodeName(csv)
        + " generiques\n"
          "CREATE VIRTUAL TABLE recherche USING fts5(Intitule, Paroles, content = 'generiques', "
          "content_rowid = 'rowid', tokenize = 'unicode61 remove_diacritics 2');\n"
          "INSERT INTO recherche (recherche) VALUES ('rebuild');\n";
    QString erreur;
    int code = 0;
    qint64 octets = 0;
    const auto [nous, shell] = EnAlternance(
        [&] {
            erreur = ExporterSqlite(c, lu, QFile::encodeName(base));
            octets = QFileInfo(base).size();
        },
        [&] { code = Lancer(QStringLiteral("sqlite3"), {aLaMain}, script); }, repetitions, effacer);
    if (!erreur.isEmpty() || code != 0) {
        std::printf("export SQLite: %s; sqlite3 .import: exit %d\n", qPrintable(erreur), code);
        return;
    }
    Ligne("export SQLite (full-text index included)", nous);
    Ligne("sqlite3 .import of the CSV + FTS5 in SQL", shell);
    std::printf("%-44s %9.2f     (target <= 1), %.1f MB written\n", "export SQLite / by hand",
                nous / shell, double(octets) / 1e6);

    const auto [outil, main] = EnAlternance(
        [&] {
            code = Lancer(dump, {wzk, QStringLiteral("--export"), QStringLiteral("sqlite"), base});
        },
        [&] {
            code |= Lancer(dump, {wzk, QStringLiteral("--export"), QStringLiteral("csv")}, {}, csv);
            code |= Lancer(QStringLiteral("sqlite3"), {aLaMain}, script);
        },
        repetitions, effacer);
    if (code != 0) {
        std::printf("tirlou-dump or sqlite3: exit %d\n", code);
        return;
    }
    Ligne("tirlou-dump FILE --export sqlite", outil);
    Ligne("tirlou-dump --export csv, then sqlite3", main);
    std::printf("%-44s %9.2f\n\n", "tirlou-dump --export sqlite / by hand", outil / main);
}

int Mesurer(const QString &chemin, int repetitions, const QString &programme)
{
    QTemporaryDir dossier;
    const qint64 taille = QFileInfo(chemin).size();
    std::printf("collection: %.1f MB, 32767 entries, 3000 titles; %d repetitions, best kept; "
                "%d cores\n\n",
                taille / 1e6, repetitions, QThread::idealThreadCount());

    g_octets = Secondes(
        [&] {
            QFile f(chemin);
            f.open(QIODevice::ReadOnly);
            volatile qsizetype n = f.readAll().size();
            (void)n;
        },
        repetitions);
    Ligne("read the bytes", g_octets);

    // Each load into a new collection, as at the first opening; they are
    // all freed after the timing.
    {
        std::vector<std::unique_ptr<Collection>> chargees;
        Ligne("load (read and decode)",
              Secondes(
                  [&] {
                      chargees.push_back(std::make_unique<Collection>());
                      ChargerFichier(*chargees.back(), chemin, SansProgression());
                  },
                  repetitions),
              "<= 2x");
    }
    Collection c;
    const RapportLecture lu = ChargerFichier(c, chemin, SansProgression());

    Arbre arbre;
    BrancherTiroirs(arbre);
    static const char *const kVues[] = {"view Alphabetique", "view Genre", "view Annee",
                                        "view Chaine"};
    for (int vue = 0; vue < 4; ++vue)
        for (bool second : {false, true}) {
            if (vue == 0 && second)
                continue;
            const QByteArray nom = QByteArray(kVues[vue]) + (second ? " + second level" : "");
            Ligne(nom.constData(),
                  Secondes(
                      [&] {
                          TrierArbre(arbre, c, vue, second, SansProgression());
                          for (int r : arbre.Racines())
                              arbre.Enfants(r);
                      },
                      repetitions),
                  "<= 1x");
            Ligne((nom + ", every group sorted").constData(),
                  Secondes(
                      [&] {
                          TrierArbre(arbre, c, vue, second, SansProgression());
                          Parcourir(arbre, arbre.Racines());
                      },
                      repetitions));
        }
    Ligne("news view",
          Secondes(
              [&] {
                  AfficherInformations(arbre, c);
                  Parcourir(arbre, arbre.Racines());
              },
              repetitions),
          "<= 1x");
    TrierArbre(arbre, c, 0, false, SansProgression());
    Parcourir(arbre, arbre.Racines());
    Ligne("expand all (alphabetical)",
          Secondes(
              [&] {
                  ToutContracter(arbre, c, 0, SansProgression(), SansFenetre());
                  ToutDerouler(arbre, c, 0, SansProgression(), SansFenetre());
              },
              repetitions));

    static const char *const kChamps[] = {"Fichier", "Titre",       "Paroles", "Interprete",
                                          "Auteur",  "Compositeur", "Editeur"};
    // A word most lyrics hold (the search stops early in each entry) and one
    // no field holds (every byte of the field is scanned, as grep does).
    double paroles = 0;
    for (const QByteArray &aiguille : {QByteArray("soleil"), QByteArray("xylophone")})
        for (int mode = 0; mode <= ModeEditeur; ++mode) {
            qsizetype touches = 0;
            const double s = Secondes(
                [&] {
                    touches = Touches(c, QByteArrayView(aiguille), mode, SansProgression()).size();
                },
                repetitions);
            if (mode == ModeParoles)
                paroles = s;
            const QByteArray nom = "search \"" + aiguille + "\" in " + kChamps[mode] + " ("
                                   + QByteArray::number(touches) + " hits)";
            Ligne(nom.constData(), s);
        }

    // The same lyrics as a text file, one entry a line, for grep.
    const QString texte = dossier.filePath(QStringLiteral("paroles.txt"));
    banc::EcrireParoles(c, texte);
    const double grep = banc::SecondesGrep(QStringLiteral("xylophone"), texte, repetitions);
    Ligne("grep -c -i -F xylophone, lyrics (LC_ALL=C)", grep);
    std::printf("%-44s %9.2f     (target <= 0.33)\n\n", "lyrics search xylophone / grep",
                paroles / grep);

    Ligne("sheets of all entries", Secondes(
                                       [&] {
                                           qsizetype n = 0;
                                           for (int i = 0; i <= c.DernierGenerique(); ++i)
                                               n += FicheTexte(c, i).size();
                                           volatile qsizetype v = n;
                                           (void)v;
                                       },
                                       repetitions));

    // The exports, against a load timed here beside them. They are handed
    // on a megabyte at a time, as tirlou-dump writes them to its output;
    // here the blocks are only counted.
    {
        const double charge = Secondes(
            [&] {
                Collection x;
                ChargerFichier(x, chemin, SansProgression());
            },
            repetitions);
        qsizetype taille = 0;
        const auto compter = [&](QByteArrayView bloc) { taille += bloc.size(); };
        const double json = Secondes(
            [&] {
                taille = 0;
                ExporterJson(c, lu, compter);
            },
            repetitions);
        Ligne("export JSON", json);
        std::printf("%-44s %9.2f     (target <= 3), %.1f MB written\n", "export JSON / load",
                    json / charge, double(taille) / 1e6);
        const double csv = Secondes(
            [&] {
                taille = 0;
                ExporterCsv(c, compter);
            },
            repetitions);
        Ligne("export CSV", csv);
        std::printf("%-44s %9.2f     %.1f MB written\n\n", "export CSV / load", csv / charge,
                    double(taille) / 1e6);
    }
    BaseSqlite(c, lu, chemin, dossier, repetitions,
               QFileInfo(programme).absolutePath() + QStringLiteral("/tirlou-dump"));

    QProcess enfant;
    enfant.start(programme, {QStringLiteral("--memoire"), chemin});
    enfant.waitForFinished(-1);
    const QList<QByteArray> m = enfant.readAllStandardOutput().simplified().split(' ');
    const double pic = m.value(0).toDouble() * 1024;
    const double premier = m.value(1).toDouble() * 1024;
    const double cinquieme = m.value(2).toDouble() * 1024;
    const double alloues = m.value(3).toDouble();
    const double entrees = std::max(1.0, m.value(4).toDouble());
    std::printf("\nbytes per entry beside the file's: %.0f allocated (the records of both tables "
                "and their storage), %zu a stored entry\n",
                alloues / entrees, sizeof(GeneriqueStocke));
    std::printf("peak memory of five loads: %.1f MB, %.2fx the file (target <= 1.2x)\n", pic / 1e6,
                pic / taille);
    std::printf("resident after the fifth load / after the first: %.3f (target within 5%%)\n",
                cinquieme / premier);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--memoire"))
        return Memoire(args[2]);
    if (args.size() == 4 && args[1] == QLatin1String("--mesurer"))
        return Mesurer(args[2], std::max(1, args[3].toInt()), app.applicationFilePath());
    int repetitions = 5;
    if (args.size() == 3 && args[1] == QLatin1String("--repetitions"))
        repetitions = std::max(1, args[2].toInt());

    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("synthese.wzk"));
    if (!banc::EcrireCollectionSynthetique(chemin))
        return 1;
    QProcess mesure;
    mesure.setProcessChannelMode(QProcess::ForwardedChannels);
    mesure.start(app.applicationFilePath(),
                 {QStringLiteral("--mesurer"), chemin, QString::number(repetitions)});
    mesure.waitForFinished(-1);
    return mesure.exitCode();
}
