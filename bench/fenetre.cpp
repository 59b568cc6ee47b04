// Speed and memory of the window on the largest collection the format allows.
//
//   tirlou-bench-fenetre [--repetitions N] [--offscreen]
//
// Writes the same synthetic collection as tirlou-bench, then measures the
// real window frmMain on three platforms, each in fresh child processes:
// offscreen, and on an X desktop of its own (Xvfb, openbox, the xcb
// platform) with Qt's accessibility off and on (QAccessible::setActive and
// the Linux bridge on a session bus, as when a screen reader runs).
// --offscreen measures the first one only.
//
// Each operation is timed until the window has painted its result and the X
// server has answered a round trip, so that work queued in the server counts,
// and is compared with the headless core doing the same work in the same
// process (the best of N runs each):
//   - loading the file and showing its alphabetical view, against loading
//     and building the view headless;
//   - expand all and collapse all, against the headless load;
//   - listing searches in the lyrics, for the texts of the word list whose
//     hits come nearest to 1,400, 3,800 and 10,000 and for a letter every
//     lyric holds, against grep -c -i -F over the same lyrics.
// After each, the time until the window takes the next input is noted.
// Another child process reports the memory per step: the empty window (the
// toolkit's floor), five loads, expand all and the four listings.
#include <cstdio>
#include <functional>
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "bench/demarrage.h"
#include "bench/mesure.h"
#include "bench/serveurx.h"
#include "bench/synthese.h"
#include "model/lecture.h"
#include "model/progression.h"
#include "search/recherche.h"
#include "tree/collation.h"
#include "tree/vues.h"
#include "window/demarrage.h"
#include "window/fenetre.h"
#include "window/polices.h"

using namespace tirlou;
using banc::Secondes;

namespace {

// The longest wait, after a result was painted, before the window took the
// next event.
double g_attenteMax = 0;

// What the user sees: the event loop has run, the views have painted, and the
// X server has answered, so that what it still had to draw is done.
void Peindre(FrmMain &f)
{
    QCoreApplication::processEvents();
    for (const char *nom : {"TreeGeneriques", "ListGeneriques"}) {
        auto *v = f.findChild<QAbstractItemView *>(QString::fromLatin1(nom));
        if (v->isVisible())
            v->viewport()->repaint();
    }
    QGuiApplication::sync();
}

// Peindre, then the time an event posted now waits to be handled.
void PeindreEtAttendre(FrmMain &f)
{
    Peindre(f);
    QElapsedTimer t;
    t.start();
    QEventLoop boucle;
    QTimer::singleShot(0, &boucle, &QEventLoop::quit);
    boucle.exec();
    g_attenteMax = std::max(g_attenteMax, t.nsecsElapsed() / 1e9);
}

// One figure for the parent: "R", key, seconds, unit key, unit seconds, target.
void Figure(const char *cle, double s, const char *unite = "", double u = 0, const char *cible = "")
{
    std::printf("R\t%s\t%.6f\t%s\t%.6f\t%s\n", cle, s, unite, u, cible);
    std::fflush(stdout);
}

// Texts of the lyrics search and their hit counts, nearest to each wanted count.
QStringList TextesRecherche(const Collection &c)
{
    const char16_t *mots[] = {u"soleil", u"dragon", u"lune", u"robot", u"trésor", u"magie",
                              u"vent",   u"mer",    u"et",   u"le",    u"la",     u"un",
                              u"des",    u"pour",   u"ciel", u"nuit"};
    const char16_t *seuls[] = {u"étoile",  u"rêve",    u"héros",  u"aventure", u"voyage",
                               u"lumière", u"jour",    u"ami",    u"force",    u"espace",
                               u"planète", u"galaxie", u"combat", u"liberté"};
    QStringList candidats;
    for (const char16_t *a : seuls)
        candidats << QString::fromUtf16(a);
    for (const char16_t *a : mots) {
        candidats << QString::fromUtf16(a);
        for (const char16_t *b : mots)
            candidats << QString::fromUtf16(a) + u' ' + QString::fromUtf16(b);
    }
    QStringList textes;
    for (int voulu : {1400, 3800, 10000}) {
        QString meilleur;
        qsizetype ecart = 1 << 30;
        for (const QString &t : candidats) {
            const qsizetype e = std::abs(
                Touches(c, QStringView(t), ModeParoles, SansProgression()).size() - voulu);
            if (e < ecart) {
                ecart = e;
                meilleur = t;
            }
        }
        textes << meilleur;
    }
    // A letter every lyric holds.
    textes << QStringLiteral("e");
    return textes;
}

std::unique_ptr<FrmMain> NouvelleFenetre()
{
    auto f = std::make_unique<FrmMain>();
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        std::fputs("the window was not shown\n", stderr);
    Peindre(*f);
    return f;
}

void Lister(FrmMain &f, const QString &texte)
{
    f.findChild<QComboBox *>(QStringLiteral("Recherche"))->setCurrentIndex(ModeParoles);
    auto *saisie = f.findChild<QLineEdit *>(QStringLiteral("txtRecherche"));
    saisie->setText(texte);
    QTest::keyClick(saisie, Qt::Key_Return);
}

void Accessibilite()
{
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        QAccessible::setActive(true);
}

// The threads of this process.
qsizetype Taches()
{
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

// Child process: the memory per step, "M", step, resident KiB, anonymous KiB,
// peak KiB. After the empty window, five rounds of: a load, then every view
// (the year, channel and genre views with the second level too), expand all
// and the listings, as a user goes through a collection.
int Memoire(const QString &chemin, const QStringList &textes)
{
    Accessibilite();
    const auto pas = [](const QByteArray &etape) {
        std::printf("M\t%s\t%ld\t%ld\t%ld\n", etape.constData(), banc::Kio("VmRSS:"),
                    banc::Kio("Anonymous:"), banc::Kio("VmHWM:"));
        std::fflush(stdout);
    };
    auto f = NouvelleFenetre();
    // After a load, the names are sorted on a thread of their own: the
    // window is measured once that thread is gone, with what it left.
    const qsizetype taches = Taches();
    const auto attendre = [taches] {
        QDeadlineTimer limite(10000);
        while (Taches() > taches && !limite.hasExpired())
            QTest::qWait(5);
    };
    pas("empty window");
    auto *visu = f->findChild<QComboBox *>(QStringLiteral("Visu"));
    auto *tri = f->findChild<QCheckBox *>(QStringLiteral("chkTri"));
    const auto vue = [&](int v) {
        visu->setCurrentIndex(v);
        emit visu->activated(v);
        Peindre(*f);
    };
    for (int i = 1; i <= 5; ++i) {
        f->ChargerFichierDemande(chemin);
        Peindre(*f);
        attendre();
        pas("load " + QByteArray::number(i));
        for (int v : {VueGenre, VueAnnee, VueChaine})
            vue(v);
        tri->click();
        Peindre(*f);
        for (int v : {VueGenre, VueAnnee})
            vue(v);
        tri->click();
        vue(VueAlphabetique);
        f->findChild<QPushButton *>(QStringLiteral("Expand"))->click();
        Peindre(*f);
        for (const QString &t : textes) {
            Lister(*f, t);
            Peindre(*f);
        }
        pas("views, expand all, listings " + QByteArray::number(i));
    }
    return 0;
}

int Mesurer(const QString &chemin, int repetitions)
{
    Accessibilite();
    QTemporaryDir dossier;

    // Headless: the units of the ratios.
    const double chargement = Secondes(
        [&] {
            Collection c;
            ChargerFichier(c, chemin, SansProgression());
        },
        repetitions);
    Figure("headless load", chargement);
    const double chargementVue = Secondes(
        [&] {
            Collection c;
            ChargerFichier(c, chemin, SansProgression());
            Arbre a;
            TrierArbre(a, c, VueAlphabetique, false, SansProgression());
            for (int r : a.Racines())
                a.Enfants(r);
        },
        repetitions);
    Figure("headless load + alphabetical view", chargementVue);

    // The window: each load into a window that has shown nothing yet.
    std::unique_ptr<FrmMain> f;
    const double fenetre = Secondes(
        [&] {
            f->ChargerFichierDemande(chemin);
            PeindreEtAttendre(*f);
        },
        repetitions, [&] { f = NouvelleFenetre(); });
    // The bridge connects to the accessibility bus once the event loop has run.
    std::printf("A\t%s\n", QAccessible::isActive() ? "on" : "off");
    Figure("window: load + alphabetical view", fenetre, "headless load + alphabetical view",
           chargementVue, "<= 1.5x");

    auto *deroule = f->findChild<QPushButton *>(QStringLiteral("Expand"));
    auto *contracte = f->findChild<QPushButton *>(QStringLiteral("Collapse"));
    Figure("window: expand all",
           Secondes(
               [&] {
                   deroule->click();
                   PeindreEtAttendre(*f);
               },
               repetitions,
               [&] {
                   contracte->click();
                   Peindre(*f);
               }),
           "headless load", chargement, "<= 1x");
    Figure("window: collapse all",
           Secondes(
               [&] {
                   contracte->click();
                   PeindreEtAttendre(*f);
               },
               repetitions,
               [&] {
                   deroule->click();
                   Peindre(*f);
               }),
           "headless load", chargement, "<= 1x");

    // Listing searches in the lyrics, against grep over the same lyrics.
    const Collection &c = f->Donnees();
    const QString paroles = dossier.filePath(QStringLiteral("paroles.txt"));
    banc::EcrireParoles(c, paroles);
    const QStringList textes = TextesRecherche(c);
    for (const QString &texte : textes)
        std::printf("T\t%s\n", texte.toUtf8().constData());
    auto *liste = f->findChild<QListView *>(QStringLiteral("ListGeneriques"));
    f->findChild<QComboBox *>(QStringLiteral("Recherche"))->setCurrentIndex(ModeParoles);
    // Enter in the search text, until the list is painted.
    const auto lister = [&] {
        QTest::keyClick(f->findChild<QLineEdit *>(QStringLiteral("txtRecherche")), Qt::Key_Return);
        PeindreEtAttendre(*f);
    };
    for (const QString &texte : textes) {
        const qsizetype touches =
            Touches(c, QStringView(texte), ModeParoles, SansProgression()).size();
        int lignes = 0;
        const double grep = banc::SecondesGrep(texte, paroles, repetitions, &lignes);
        const QByteArray nom = "listing \"" + texte.toUtf8() + "\" (" + QByteArray::number(touches)
                               + " hits)";
        const QByteArray nomGrep = "grep -c -i -F \"" + texte.toUtf8() + "\" ("
                                   + QByteArray::number(lignes) + " lines)";
        Figure(nomGrep.constData(), grep);
        Figure(("headless " + nom).constData(),
               Secondes(
                   [&] {
                       QStringList noms;
                       for (int i : Touches(c, QStringView(texte), ModeParoles, SansProgression()))
                           noms.append(*NomAffiche(c.Generiques[i].NomFichier));
                       TrierNoms(noms);
                   },
                   repetitions),
               nomGrep.constData(), grep);
        const char *cible = touches >= 32000 ? "<= 1.5x" : touches >= 3000 ? "<= 0.5x" : "";
        Figure(("window: " + nom).constData(),
               Secondes(lister, repetitions,
                        [&] {
                            // The tree back, then the text typed again.
                            auto *saisie = f->findChild<QLineEdit *>(
                                QStringLiteral("txtRecherche"));
                            saisie->clear();
                            saisie->setText(texte);
                            Peindre(*f);
                        }),
               nomGrep.constData(), grep, cible);
        if (liste->model()->rowCount() != touches) {
            // A wrong listing measures nothing worth printing.
            std::fprintf(stderr, "the list holds %d lines for %d hits\n",
                         int(liste->model()->rowCount()), int(touches));
            return 1;
        }
    }
    // The collection's names are sorted after each load, away from the
    // window: the first listing after a new load may wait for that sort.
    {
        const QString &texte = textes.constLast();
        int lignes = 0;
        const double grep = banc::SecondesGrep(texte, paroles, repetitions, &lignes);
        const qsizetype touches =
            Touches(c, QStringView(texte), ModeParoles, SansProgression()).size();
        const QByteArray nomGrep = "grep -c -i -F \"" + texte.toUtf8() + "\" ("
                                   + QByteArray::number(lignes) + " lines)";
        const QByteArray nom = "window: first listing \"" + texte.toUtf8() + "\" of a load ("
                               + QByteArray::number(touches) + " hits)";
        Figure(
            nom.constData(),
            Secondes(lister, repetitions,
                     [&] {
                         f->ChargerFichierDemande(chemin);
                         f->findChild<QComboBox *>(QStringLiteral("Recherche"))
                             ->setCurrentIndex(ModeParoles);
                         f->findChild<QLineEdit *>(QStringLiteral("txtRecherche"))->setText(texte);
                         Peindre(*f);
                     }),
            nomGrep.constData(), grep);
    }
    Figure("longest wait for input after a result was painted", g_attenteMax, "", 0, "<= 100 ms");
    return 0;
}

// The figures of one platform, by key, in the order they came.
struct Releve {
    QStringList cles;
    QMap<QString, QStringList> figures; // key -> seconds, unit, unit seconds, target
    QStringList textes;
    QString accessibilite; // "on" or "off"
    QList<QStringList> memoire; // step, resident, anonymous, peak
    QString erreur;
};

Releve Executer(const QString &programme, const QProcessEnvironment &env, const QStringList &args)
{
    Releve r;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setReadChannel(QProcess::StandardOutput);
    p.start(programme, args);
    p.waitForFinished(-1);
    const QByteArray erreurs = p.readAllStandardError();
    for (const QByteArray &l : erreurs.split('\n'))
        if (l.startsWith("the "))
            std::fprintf(stderr, "%s\n", l.constData());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        r.erreur = QStringLiteral("the measure failed: ")
                   + QString::fromLocal8Bit(erreurs.right(300));
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        QStringList champs = l.split(u'\t');
        const QString sorte = champs.takeFirst();
        if (sorte == u"R" && champs.size() == 5) {
            r.cles << champs[0];
            r.figures[champs[0]] = champs.mid(1);
        } else if (sorte == u"A" && champs.size() == 1) {
            r.accessibilite = champs[0];
        } else if (sorte == u"T" && champs.size() == 1) {
            r.textes << champs[0];
        } else if (sorte == u"M" && champs.size() == 4) {
            r.memoire << champs;
        }
    }
    return r;
}

void Imprimer(const QStringList &noms, const QList<Releve> &releves, qint64 taille)
{
    std::printf("%-56s", "");
    for (const QString &n : noms)
        std::printf(" %22s", n.toUtf8().constData());
    std::printf("\n");
    std::printf("%-56s", "accessibility");
    for (const Releve &r : releves)
        std::printf(" %22s", r.accessibilite.toUtf8().constData());
    std::printf("\n");
    for (const QString &cle : releves.first().cles) {
        std::printf("%-56s", cle.toUtf8().constData());
        QString unite, cible;
        for (const Releve &r : releves) {
            const QStringList v = r.figures.value(cle);
            if (v.isEmpty()) {
                std::printf(" %22s", "-");
                continue;
            }
            const double s = v[0].toDouble(), u = v[2].toDouble();
            unite = v[1];
            cible = v[3];
            if (u > 0)
                std::printf(" %10.2f ms %7.2fx", s * 1000, s / u);
            else
                std::printf(" %10.2f ms %8s", s * 1000, "");
        }
        if (!unite.isEmpty())
            std::printf("   / %s", unite.toUtf8().constData());
        if (!cible.isEmpty())
            std::printf("   target %s", cible.toUtf8().constData());
        std::printf("\n");
    }

    std::printf("\nmemory per step, MB: resident (anonymous) on each platform\n");
    for (int i = 0; i < releves.first().memoire.size(); ++i) {
        std::printf("%-56s", releves.first().memoire[i][0].toUtf8().constData());
        for (const Releve &r : releves) {
            if (i < r.memoire.size())
                std::printf(" %11.1f (%7.1f)", r.memoire[i][1].toDouble() * 1024 / 1e6,
                            r.memoire[i][2].toDouble() * 1024 / 1e6);
            else
                std::printf(" %22s", "-");
        }
        std::printf("\n");
    }
    const auto pic = [](const Releve &r) {
        return r.memoire.isEmpty() ? 0.0 : r.memoire.last()[3].toDouble() * 1024;
    };
    const auto fond = [](const Releve &r) {
        return r.memoire.isEmpty() ? 0.0 : r.memoire.first()[1].toDouble() * 1024;
    };
    // The resident size after a load, against the first load's.
    const auto apres = [](const Releve &r, int n) {
        const QString etape = QStringLiteral("load ") + QString::number(n);
        for (const QStringList &m : r.memoire)
            if (m[0] == etape)
                return m[1].toDouble();
        return 0.0;
    };
    std::printf("%-56s", "resident after load 5 / after load 1");
    for (const Releve &r : releves)
        std::printf(" %22.3f", apres(r, 1) > 0 ? apres(r, 5) / apres(r, 1) : 0.0);
    std::printf("   target within 5 %%\n");
    std::printf("%-56s", "peak resident, MB (x the file)");
    for (const Releve &r : releves)
        std::printf(" %11.1f %9.2fx", pic(r) / 1e6, pic(r) / taille);
    std::printf("   target <= 2x\n%-56s", "peak above the empty window, MB (x the file)");
    for (const Releve &r : releves)
        std::printf(" %11.1f %9.2fx", (pic(r) - fond(r)) / 1e6, (pic(r) - fond(r)) / taille);
    std::printf("\n");
}

// The starts on each X platform: the minimal window, the viewer without a
// file and with the collection, each the median of `fois` interleaved starts.
int Demarrages(const banc::ServeurX &serveur, const QString &chemin, int fois)
{
    const QString dossier = QCoreApplication::applicationDirPath();
    const QString tirlou = dossier + QStringLiteral("/tirlou");
    const QList<banc::Lance> programmes{
        {QStringLiteral("minimal Qt window"),
         dossier + QStringLiteral("/tirlou-bench-minimale"),
         {}},
        {QStringLiteral("tirlou, no file"), tirlou, {}},
        {QStringLiteral("tirlou ") + QFileInfo(chemin).fileName(), tirlou, {chemin}},
    };
    banc::Ecran ecran(serveur.Affichage());
    if (!ecran.Pret()) {
        std::fprintf(stderr, "%s\n", ecran.Erreur().toUtf8().constData());
        return 1;
    }
    QList<banc::Medianes> medianes;
    for (bool accessibilite : {false, true}) {
        medianes << banc::Comparer(ecran, programmes, serveur.Environnement(accessibilite), fois);
        if (!medianes.last().Erreur.isEmpty()) {
            std::fprintf(stderr, "%s\n", medianes.last().Erreur.toUtf8().constData());
            return 1;
        }
    }
    std::printf("start, from the exec to the screen settled: median of %d interleaved starts\n",
                fois);
    std::printf("%-56s %22s %22s\n", "", "X11", "X11 + accessibility");
    for (qsizetype i = 0; i < programmes.size(); ++i) {
        std::printf("%-56s", programmes[i].Nom.toUtf8().constData());
        for (const banc::Medianes &m : medianes) {
            if (i == 0)
                std::printf(" %10.2f ms %8s", m.Secondes[i] * 1000, "");
            else
                std::printf(" %10.2f ms %7.2fx", m.Secondes[i] * 1000,
                            m.Secondes[i] / m.Secondes[0]);
        }
        std::printf(i == 0 ? "\n" : "   / minimal Qt window%s\n",
                    i + 1 == programmes.size() ? "   target <= 2x" : "");
    }
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // As the viewer does.
    PreparerMemoire();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
    QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--memoire"))
        return Memoire(args[2], args.mid(3));
    if (args.size() == 4 && args[1] == QLatin1String("--mesurer"))
        return Mesurer(args[2], std::max(1, args[3].toInt()));
    if (args.size() == 3 && args[1] == QLatin1String("--write"))
        return banc::EcrireCollectionSynthetique(args[2]) ? 0 : 1;
    int repetitions = 5;
    const int r = int(args.indexOf(QStringLiteral("--repetitions")));
    if (r > 0 && r + 1 < args.size())
        repetitions = std::max(1, args[r + 1].toInt());
    const bool horsEcran = args.contains(QStringLiteral("--offscreen"));
    int demarrages = 7;
    const int d = int(args.indexOf(QStringLiteral("--starts")));
    if (d > 0 && d + 1 < args.size())
        demarrages = std::max(1, args[d + 1].toInt());
    const bool demarragesSeuls = args.contains(QStringLiteral("--starts-only"));

    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("synthese.wzk"));
    if (!banc::EcrireCollectionSynthetique(chemin))
        return 1;
    const qint64 taille = QFileInfo(chemin).size();
    std::printf("collection: %.1f MB, 32767 entries, 3000 titles; %d repetitions, best kept\n\n",
                taille / 1e6, repetitions);

    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QStringList noms{QStringLiteral("offscreen")};
    QList<QProcessEnvironment> envs{offscreen};
    banc::ServeurX serveur;
    if (!horsEcran) {
        if (!serveur.Demarrer()) {
            std::fprintf(stderr, "%s\n", serveur.Erreur().toUtf8().constData());
            return 1;
        }
        noms << QStringLiteral("X11") << QStringLiteral("X11 + accessibility");
        envs << serveur.Environnement(false) << serveur.Environnement(true);
        if (Demarrages(serveur, chemin, demarrages) != 0)
            return 1;
        if (demarragesSeuls)
            return 0;
    }

    QList<Releve> releves;
    int code = 0;
    for (const QProcessEnvironment &env : envs) {
        Releve rel = Executer(app.applicationFilePath(), env,
                              {QStringLiteral("--mesurer"), chemin, QString::number(repetitions)});
        const Releve mem = Executer(app.applicationFilePath(), env,
                                    QStringList{QStringLiteral("--memoire"), chemin} + rel.textes);
        rel.memoire = mem.memoire;
        for (const QString &e : {rel.erreur, mem.erreur})
            if (!e.isEmpty()) {
                std::fprintf(stderr, "%s\n", e.toUtf8().constData());
                code = 1;
            }
        releves << rel;
    }
    if (releves.first().cles.isEmpty())
        return 1;
    Imprimer(noms, releves, taille);
    return code;
}
