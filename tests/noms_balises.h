// Names that look like markup, made for real in a folder, and the watchers
// that see whether anything opened what they name.
//
// Taken for rich text, "<img src=tube>.wzk" makes Qt open the file `tube`
// for a picture: a FIFO blocks it in open() for good, "&#47;dev&#47;zero"
// (slashes written as entities, since a name holds none, nor a closing
// tag) is read until memory runs out, and any other file is opened and
// read. A relative name is taken from the working folder: the tests work in
// the folder made here.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include "model/lecture.h"

namespace tirlou::essai {

struct NomBalise {
    const char *ligne; // the row's name
    QByteArray nom; // in the folder: a folder of that name, or nothing
    Echec raison; // why it cannot be read
};

// The FIFO and the file that the names point at, in the folder.
inline constexpr const char *kTube = "tube";
inline constexpr const char *kLu = "lu.txt";

// Makes the FIFO, the file and the names of the table in `dossier`.
inline QList<NomBalise> FaireNomsBalises(const QString &dossier)
{
    const QByteArray d = QFile::encodeName(dossier);
    ::mkfifo((d + '/' + kTube).constData(), 0600);
    QFile lu(QFile::decodeName(d + '/' + kLu));
    if (lu.open(QIODevice::WriteOnly))
        lu.write("un fichier que personne ne doit ouvrir\n");
    // The folder's own path, its slashes as entities.
    const QByteArray absolu = QByteArray(d).replace("/", "&#47;") + "&#47;";

    QList<NomBalise> t = {
        {"<img> of /dev/zero", "<img src=&#47;dev&#47;zero>.wzk", Echec::PasOrdinaire},
        {"<img> of a FIFO", "<img src=tube>.wzk", Echec::PasOrdinaire},
        {"<img> of a FIFO by its full path", "<img src=" + absolu + "tube>.wzk",
         Echec::PasOrdinaire},
        {"<img> of a file", "<img src=lu.txt>.wzk", Echec::PasOrdinaire},
        {"<img> of a file, missing", "x<img src=\"lu.txt\">.wzk", Echec::Introuvable},
        {"<b>", "<b>gras.wzk", Echec::Introuvable},
        {"<a href>", "<a href=\"https:&#47;&#47;exemple.org\">lien.wzk", Echec::PasOrdinaire},
        {"entities", "&lt;i&gt; &amp; &eacute;t&eacute; &#60;.wzk", Echec::Introuvable},
    };
    t.removeIf([](const NomBalise &n) { return n.nom.size() > 255; }); // a name's longest
    for (const NomBalise &n : t)
        if (n.raison == Echec::PasOrdinaire)
            QDir().mkdir(QFile::decodeName(d + '/' + n.nom));
    return t;
}

// Whether anything opened the FIFO `chemin` for reading since it was made:
// a writer's open() that does not wait succeeds only then. That open() also
// lets a reader blocked in its own go on, so a fault shows as a failure,
// not a hang.
class GuetteurTube {
public:
    explicit GuetteurTube(const QByteArray &chemin) : chemin_(chemin), fil_([this] { Guetter(); })
    {
    }
    ~GuetteurTube()
    {
        fini_ = true;
        fil_.join();
    }
    bool Ouvert() const { return ouvert_; }

private:
    void Guetter()
    {
        while (!fini_) {
            const int fd = ::open(chemin_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ouvert_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    const QByteArray chemin_;
    std::atomic<bool> fini_ = false;
    std::atomic<bool> ouvert_ = false;
    std::thread fil_; // last: starts once the rest is made
};

// Whether anything opened the file `chemin` since this was made (inotify).
class GuetteurFichier {
public:
    explicit GuetteurFichier(const QByteArray &chemin)
            : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            ::inotify_add_watch(fd_, chemin.constData(), IN_OPEN);
    }
    ~GuetteurFichier()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    GuetteurFichier(const GuetteurFichier &) = delete;
    GuetteurFichier &operator=(const GuetteurFichier &) = delete;

    bool Pret() const { return fd_ >= 0; }
    bool Ouvert()
    {
        alignas(inotify_event) char evenements[4096];
        while (::read(fd_, evenements, sizeof evenements) > 0)
            ouvert_ = true;
        return ouvert_;
    }

private:
    int fd_;
    bool ouvert_ = false;
};

} // namespace tirlou::essai
