// tirlou: the collection viewer.
//
//   tirlou [OPTIONS] [--] [FILE]
//
// With FILE (what the desktop passes when the user opens a .wzk file), the
// file is read from the first lines, on a thread of its own, while the
// window starts, and the window ends as the open command leaves it after
// loading that file. The command line is read before anything needs a display, so
// that --help and --version work anywhere.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QList>

#include "model/lignecommande.h"
#include "model/reglages.h"
#include "tree/chargementanticipe.h"
#include "window/demarrage.h"
#include "window/fenetre.h"
#include "window/ouverture.h"
#include "window/wayland.h"

namespace {

void Ecrire(FILE *f, const QString &texte)
{
    const QByteArray o = texte.toUtf8();
    std::fwrite(o.constData(), 1, size_t(o.size()), f);
}

QString Usage()
{
    return QStringLiteral(
        u"Usage : tirlou [OPTIONS] [--] [FICHIER]\n"
        u"\n"
        u"Visionneuse de collections de génériques. FICHIER, une collection .wzk,\n"
        u"est chargé dès que la fenêtre s'ouvre ; sans lui, la fenêtre s'ouvre vide.\n"
        u"« -- » termine les options : ce qui suit est le nom du fichier.\n"
        u"\n"
        u"Options :\n"
        u"  -h, --help            affiche cette aide\n"
        u"  -v, --version         affiche la version\n"
        u"\n"
        u"Options de Qt, entre autres :\n"
        u"  -platform NOM         module d'affichage (xcb, wayland, offscreen...)\n"
        u"  -display AFFICHAGE    serveur X à joindre (sinon : DISPLAY)\n"
        u"  -geometry GÉOMÉTRIE   place de la fenêtre à l'écran\n"
        u"  -reverse              disposition de droite à gauche\n");
}

// Qt's own options, which QApplication takes out of the command line itself:
// accepted here so that they are not called unknown.
void OptionsDeQt(QCommandLineParser &lecteur)
{
    for (const char *nom : {"platform", "platformpluginpath", "platformtheme", "plugin", "display",
                            "geometry", "qwindowgeometry", "qwindowicon", "icon", "qwindowtitle",
                            "title", "name", "session", "style", "stylesheet", "qmljsdebugger"}) {
        QCommandLineOption o(QString::fromLatin1(nom), QString(), QStringLiteral("valeur"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        lecteur.addOption(o);
    }
    for (const char *nom : {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"}) {
        QCommandLineOption o(QString::fromLatin1(nom));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        lecteur.addOption(o);
    }
}

// Messages of Qt while the application connects to the display: kept back,
// for a failure to reach a display is told in one line of our own. Qt may
// log from threads of its own meanwhile.
struct Retenus {
    std::mutex verrou;
    QList<std::pair<QtMsgType, QString>> messages;
};

Retenus &LesRetenus()
{
    static Retenus retenus;
    return retenus;
}

void PendantLaConnexion(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    Retenus &r = LesRetenus();
    const std::lock_guard garde(r.verrou);
    if (type != QtFatalMsg) {
        r.messages.append({type, message});
        return;
    }
    const bool injoignable = std::any_of(r.messages.cbegin(), r.messages.cend(), [](const auto &m) {
        return m.second.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive)
               || m.second.contains(QLatin1String("Failed to create wl_display"));
    });
    if (injoignable
        || (qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))) {
        std::fputs("tirlou : Tirlou a besoin d'une session graphique : aucun affichage n'a pu "
                   "être joint (DISPLAY ou WAYLAND_DISPLAY).\n",
                   stderr);
    } else {
        // Another failure (a display module missing, say): Qt's own words.
        for (const auto &m : r.messages)
            Ecrire(stderr, m.second + u'\n');
        Ecrire(stderr, message + u'\n');
    }
    std::fflush(stderr);
    std::_Exit(1); // instead of Qt's abort
}

} // namespace

int main(int argc, char *argv[])
{
    tirlou::PreparerMemoire();
    const QStringList mots = tirlou::MotsDeLaLigne(argc, argv);

    QCommandLineParser lecteur;
    lecteur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption aide(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    lecteur.addOption(aide);
    lecteur.addOption(version);
    OptionsDeQt(lecteur);
    if (const QString erreur = tirlou::LireLigne(lecteur, mots); !erreur.isEmpty()) {
        Ecrire(stderr, QStringLiteral(u"tirlou : %1\n\n").arg(erreur) + Usage());
        return 2;
    }
    if (lecteur.isSet(aide)) {
        Ecrire(stdout, Usage());
        return 0;
    }
    if (lecteur.isSet(version)) {
        const tirlou::VersionProgramme v = tirlou::Version();
        std::printf("tirlou %d.%d.%d\n", v.Majeure, v.Mineure, v.Revision);
        return 0;
    }
    const QStringList fichiers = lecteur.positionalArguments();
    if (fichiers.size() > 1) {
        Ecrire(stderr, QStringLiteral(u"tirlou : un seul FICHIER à la fois\n\n") + Usage());
        return 2;
    }
    QByteArray fichier;
    if (!fichiers.isEmpty()) {
        fichier = fichiers.constFirst().toLatin1();
        if (!tirlou::NomDeCollection(fichier)) {
            Ecrire(stderr, QStringLiteral(u"tirlou : « %1 » ne se termine pas par .wzk : il n'est "
                                          u"pas chargé\n")
                               .arg(QFile::decodeName(fichier)));
            fichier.clear();
        }
    }

    // The file is read from here on, on a thread of its own, while Qt, the
    // fonts and the window start.
    std::unique_ptr<tirlou::ChargementAnticipe> chargement;
    if (!fichier.isEmpty())
        chargement = std::make_unique<tirlou::ChargementAnticipe>(fichier);

    const QtMessageHandler precedent = qInstallMessageHandler(PendantLaConnexion);
    QApplication application(argc, argv);
    qInstallMessageHandler(precedent);
    {
        Retenus &r = LesRetenus();
        const std::lock_guard garde(r.verrou);
        for (const auto &[type, message] : r.messages)
            precedent(type, QMessageLogContext(), message);
        r.messages.clear();
    }

    tirlou::PreparerApplication(QStringLiteral(TIRLOU_ID_BUREAU));
    tirlou::FrmMain fenetre;
    // Before the window is shown: a file read already is on its first paint.
    // A file not loaded is told on the status line, and here too, for
    // whoever started the viewer from a terminal.
    if (chargement)
        fenetre.ChargerAuDemarrage(std::move(chargement), [](const QString &refus) {
            Ecrire(stderr, QStringLiteral(u"tirlou : ") + refus + u'\n');
            std::fflush(stderr);
        });
    fenetre.show();
    return tirlou::Terminer(application.exec());
}
