// The paths a user or a hostile sender can hand the viewer, made for real in
// a temporary folder: a FIFO, links to devices, a folder and a socket named
// like a collection, a sparse file far larger than memory, a valid
// collection followed by gigabytes of zeros, a name that is not UTF-8.
//
// A reader that blocks on a FIFO or reads /dev/zero to its end never
// returns: `Chien` ends the test process with a message instead of a hang,
// and before it eats the machine's memory.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include "model/lecture.h"
#include "writer/ecriture.h"

namespace tirlou::essai {

using namespace tirlou::ecriture;

struct CheminHostile {
    const char *ligne; // the row's name
    QByteArray nom; // the local name, in the folder
    Echec raison; // Echec::Aucun: the file can be read
    qint64 position; // where reading ends when it can be read
    int entrees; // entries the collection then has
};

// A small valid collection: one title, two entries.
inline QByteArray PetiteCollection()
{
    GeneriqueLibre a;
    a.NomFichier = "alpha";
    a.Paroles = "la la la";
    GeneriqueLibre b;
    b.NomFichier = "beta";
    return Fichier(7, Variant::Date(37000), {TitreLibre{"Titre", {}}}, {a, b});
}

// One entry whose list of further channels announces the product of
// `dimensions` elements and holds none: the file ends after its descriptor.
inline QByteArray ListeAnnoncee(std::initializer_list<quint32> dimensions)
{
    EcrivainWzk e;
    e.EnTete(1, Variant::Date(37000), 0, -1);
    e.Texte("cle").ValeurVariant(Variant::Date(37000)).Texte({});
    e.Octet(0).Octet(0).Octet(0).Texte({}).Texte({}).Texte({});
    e.Octet(1).Octet(0).Texte({}).Octet(1).Octet(1).Entier16(20).Octet(1);
    e.Entier16(qint16(dimensions.size()));
    for (quint32 n : dimensions)
        e.Entier32(n).Entier32(0);
    return e.Octets();
}

// Makes every path of the table in `dossier`; rows that the machine cannot
// make (a socket path too long) are left out.
inline QList<CheminHostile> FaireChemins(const QString &dossier)
{
    const QByteArray d = QFile::encodeName(dossier) + '/';
    QList<CheminHostile> t;
    if (::mkfifo((d + "tube.wzk").constData(), 0600) == 0)
        t.append({"FIFO", "tube.wzk", Echec::PasOrdinaire, 0, 0});
    if (::symlink("/dev/zero", (d + "zero.wzk").constData()) == 0)
        t.append({"link to /dev/zero", "zero.wzk", Echec::PasOrdinaire, 0, 0});
    if (::symlink("/dev/urandom", (d + "hasard.wzk").constData()) == 0)
        t.append({"link to /dev/urandom", "hasard.wzk", Echec::PasOrdinaire, 0, 0});
    QDir(dossier).mkdir(QStringLiteral("dossier.wzk"));
    t.append({"folder named .wzk", "dossier.wzk", Echec::PasOrdinaire, 0, 0});
    {
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        const QByteArray nom = d + "prise.wzk";
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (s >= 0 && size_t(nom.size()) < sizeof adresse.sun_path) {
            std::memcpy(adresse.sun_path, nom.constData(), size_t(nom.size()));
            if (::bind(s, reinterpret_cast<sockaddr *>(&adresse), sizeof adresse) == 0)
                t.append({"socket", "prise.wzk", Echec::PasOrdinaire, 0, 0});
        }
        if (s >= 0)
            ::close(s);
    }
    t.append({"missing", "absent.wzk", Echec::Introuvable, 0, 0});
    t.append({"in a missing folder", "absent/x.wzk", Echec::Introuvable, 0, 0});
    {
        // All zeros: version 0, an empty date, one title and one entry of
        // empty fields (4 and 68 bytes), read to byte 80 and not further.
        QFile f(QFile::decodeName(d + "creux.wzk"));
        if (f.open(QIODevice::WriteOnly) && f.resize(qint64(40) << 30))
            t.append({"sparse 40 GiB", "creux.wzk", Echec::Aucun,
                      8 + PlusPetitTitre + PlusPetitGenerique, 1});
    }
    {
        const QByteArray c = PetiteCollection();
        QFile f(QFile::decodeName(d + "traine.wzk"));
        if (f.open(QIODevice::WriteOnly) && f.write(c) == c.size() && f.resize(qint64(3) << 30))
            t.append(
                {"valid collection, then 3 GiB of zeros", "traine.wzk", Echec::Aucun, c.size(), 2});
    }
    {
        // Its own folder, so that a shell can name it by a pattern.
        QDir(dossier).mkdir(QStringLiteral("brut"));
        const QByteArray nom = "brut/\xff\xfe-\xe9t\xe9.wzk";
        const QByteArray c = PetiteCollection();
        QFile f;
        const int fd = ::open((d + nom).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0 && f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)
            && f.write(c) == c.size())
            t.append({"name not UTF-8", nom, Echec::Aucun, c.size(), 2});
    }
    return t;
}

// Removes what a QTemporaryDir cannot: a name that no QString holds.
inline void DefaireChemins(const QString &dossier, const QList<CheminHostile> &chemins)
{
    for (const CheminHostile &h : chemins)
        if (h.nom.startsWith("brut/"))
            ::unlink((QFile::encodeName(dossier) + '/' + h.nom).constData());
}

// A child process whose command line holds `octets`, so that
// /proc/PID/cmdline serves them as a file whose size reads 0, as the files
// under /proc and /sys do. The kernel ends each argument with a NUL byte:
// the bytes must end with one, and each NUL among them ends an argument
// (argv[0] included, which execve() lets us choose).
class ServiParProc {
public:
    explicit ServiParProc(const QByteArray &octets)
    {
#ifdef TIRLOU_ATTENTE
        if (!octets.endsWith('\0'))
            return;
        const QList<QByteArray> arguments = octets.chopped(1).split('\0');
        std::vector<char *> argv;
        for (const QByteArray &a : arguments)
            argv.push_back(const_cast<char *>(a.constData()));
        argv.push_back(nullptr);
        char *environnement[] = {nullptr};
        int entree[2], pret[2];
        if (::pipe2(entree, O_CLOEXEC) != 0)
            return;
        if (::pipe2(pret, O_CLOEXEC) != 0) {
            ::close(entree[0]);
            ::close(entree[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            // Its input is the pipe this object holds: it waits on it.
            ::dup2(entree[0], 0);
            ::execve(TIRLOU_ATTENTE, argv.data(), environnement);
            const char echec = 1;
            [[maybe_unused]] const ssize_t n = ::write(pret[1], &echec, 1);
            ::_exit(127);
        }
        ::close(entree[0]);
        ::close(pret[1]);
        entree_ = entree[1];
        // The ready pipe closes at the exec: the command line is ours then.
        char c;
        const bool echec = pid_ < 0 || ::read(pret[0], &c, 1) != 0;
        ::close(pret[0]);
        if (echec)
            return;
        nom_ = "/proc/" + QByteArray::number(pid_) + "/cmdline";
        QFile f(QFile::decodeName(nom_));
        if (!f.open(QIODevice::ReadOnly) || f.size() != 0 || f.readAll() != octets)
            nom_.clear();
#else
        Q_UNUSED(octets);
#endif
    }
    ~ServiParProc()
    {
        if (entree_ >= 0)
            ::close(entree_);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    ServiParProc(const ServiParProc &) = delete;
    ServiParProc &operator=(const ServiParProc &) = delete;

    // The file that serves the bytes; empty when this system cannot serve
    // them so (an emulated build, where the command line is the emulator's).
    const QByteArray &Nom() const { return nom_; }

private:
    pid_t pid_ = -1;
    int entree_ = -1;
    QByteArray nom_;
};

// Resident memory of this process, in bytes.
inline qint64 Residente()
{
    long pages = 0, residentes = 0;
    FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &residentes) != 2)
        residentes = 0;
    std::fclose(f);
    return qint64(residentes) * ::sysconf(_SC_PAGESIZE);
}

// While armed, ends the process when what it guards takes more than a few
// seconds or 1 GiB more memory: a hang or a runaway read is a failure
// reported at once, not a test that never ends.
class Chien {
public:
    Chien() : fil_([this] { Garder(); }) { }
    ~Chien()
    {
        {
            std::lock_guard<std::mutex> verrou(m_);
            fini_ = true;
        }
        cv_.notify_all();
        fil_.join();
    }

    void Armer(const char *quoi, int secondes = 5)
    {
        std::lock_guard<std::mutex> verrou(m_);
        quoi_ = quoi;
        limite_ = std::chrono::steady_clock::now() + std::chrono::seconds(secondes);
        base_ = Residente();
        arme_ = true;
    }
    void Desarmer()
    {
        std::lock_guard<std::mutex> verrou(m_);
        arme_ = false;
    }

private:
    void Garder()
    {
        std::unique_lock<std::mutex> verrou(m_);
        while (!fini_) {
            cv_.wait_for(verrou, std::chrono::milliseconds(20));
            if (!arme_)
                continue;
            const qint64 croissance = Residente() - base_;
            const bool tard = std::chrono::steady_clock::now() > limite_;
            if (tard || croissance > (qint64(1) << 30)) {
                std::fprintf(stderr, "FAIL!  : %s: %s (resident memory grew by %lld MiB)\n", quoi_,
                             tard ? "still running after its time" : "memory runs away",
                             static_cast<long long>(croissance >> 20));
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    bool fini_ = false;
    bool arme_ = false;
    const char *quoi_ = "";
    std::chrono::steady_clock::time_point limite_;
    qint64 base_ = 0;
    std::thread fil_; // last: starts once the rest is made
};

} // namespace tirlou::essai
