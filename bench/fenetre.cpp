// Speed and memory of the window on the largest collection the format allows.
//
//   tirlou-bench-fenetre [--repetitions N]
//
// Writes the same synthetic collection as tirlou-bench, then, in a fresh
// child process on the offscreen platform, times what the user waits for in
// the real window, each against the headless core doing the same work in
// the same run (the best of N runs each):
//   - loading the file and showing its alphabetical view (the view laid out
//     and painted) against loading and building the view headless;
//   - expand all and collapse all, painted, against the headless load;
//   - a listing search in the lyrics, every hit listed, sorted and painted,
//     against the headless search for the same text.
// A third process measures the peak memory of the window with the
// collection loaded and its view expanded.
#include <chrono>
#include <cstdio>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "bench/synthese.h"
#include "model/lecture.h"
#include "model/progression.h"
#include "search/recherche.h"
#include "tree/vues.h"
#include "window/fenetre.h"
#include "window/polices.h"

using namespace tirlou;

namespace {

double Secondes(const std::function<void()> &avant, const std::function<void()> &f, int repetitions)
{
    double meilleur = 1e30;
    for (int r = 0; r < repetitions; ++r) {
        avant();
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        meilleur = std::min(meilleur, std::chrono::duration<double>(t1 - t0).count());
    }
    return meilleur;
}

void Ligne(const char *nom, double s, double unite, const char *unit, const char *cible)
{
    std::printf("%-52s %9.2f ms  %6.2fx %s   target %s\n", nom, s * 1000, s / unite, unit, cible);
}

void Ligne(const char *nom, double s)
{
    std::printf("%-52s %9.2f ms\n", nom, s * 1000);
}

// What the user sees once the event loop has run: the view laid out and painted.
void Peindre(FrmMain &f)
{
    QCoreApplication::processEvents();
    for (const char *nom : {"TreeGeneriques", "ListGeneriques"}) {
        auto *v = f.findChild<QAbstractItemView *>(QString::fromLatin1(nom));
        if (v->isVisible())
            v->viewport()->repaint();
    }
}

int Touches(const Collection &c, const QString &texte)
{
    int n = 0;
    for (int i = Rechercher(c, QStringView(texte), -1, ModeParoles, SansProgression()); i >= 0;
         i = Rechercher(c, QStringView(texte), i, ModeParoles, SansProgression()))
        ++n;
    return n;
}

// Two words side by side in about one entry's lyrics in eight.
QString TexteUnSurHuit(const Collection &c)
{
    const char16_t *mots[] = {u"soleil", u"dragon", u"lune", u"robot", u"trésor", u"magie", u"vent",
                              u"mer", u"et", u"le", u"la", u"un", u"des", u"pour", u"ciel", u"nuit"};
    const double cible = (c.DernierGenerique + 1) / 8.0;
    QString meilleur;
    double ecart = 1e30;
    for (const char16_t *a : mots)
        for (const char16_t *b : mots) {
            const QString t = QString::fromUtf16(a) + u' ' + QString::fromUtf16(b);
            const double e = std::abs(Touches(c, t) - cible);
            if (e < ecart) {
                ecart = e;
                meilleur = t;
            }
        }
    return meilleur;
}

int Memoire(const QString &chemin)
{
    FrmMain f;
    f.show();
    if (!QTest::qWaitForWindowExposed(&f))
        return 1;
    Peindre(f);
    const long avant = banc::Kio("VmRSS:");
    f.ChargerFichierDemande(chemin);
    Peindre(f);
    f.findChild<QPushButton *>(QStringLiteral("Expand"))->click();
    Peindre(f);
    std::printf("%ld\n", banc::Kio("VmHWM:") - avant);
    return 0;
}

int Mesurer(const QString &chemin, int repetitions)
{
    const qint64 taille = QFileInfo(chemin).size();
    std::printf("collection: %.1f MB, 32767 entries, 3000 titles; %d repetitions, best kept; "
                "offscreen platform\n\n", taille / 1e6, repetitions);
    const auto rien = [] {};

    // Headless: the unit of each ratio.
    const double chargement = Secondes(rien, [&] {
        Collection c;
        ChargerFichier(c, chemin, SansProgression());
    }, repetitions);
    Ligne("headless load", chargement);
    const double chargementVue = Secondes(rien, [&] {
        Collection c;
        ChargerFichier(c, chemin, SansProgression());
        Arbre a;
        TrierArbre(a, c, VueAlphabetique, false, SansProgression());
        for (int r : a.Racines())
            a.Enfants(r);
    }, repetitions);
    Ligne("headless load + alphabetical view", chargementVue);

    // The window: each load into a window that has shown nothing yet.
    std::unique_ptr<FrmMain> f;
    const double fenetre = Secondes([&] {
        f = std::make_unique<FrmMain>();
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get()))
            std::fputs("the window was not shown\n", stderr);
        Peindre(*f);
    }, [&] {
        f->ChargerFichierDemande(chemin);
        Peindre(*f);
    }, repetitions);
    Ligne("window: load + alphabetical view, painted", fenetre, chargementVue,
          "headless load + view", "<= 3x");

    auto *deroule = f->findChild<QPushButton *>(QStringLiteral("Expand"));
    auto *contracte = f->findChild<QPushButton *>(QStringLiteral("Collapse"));
    const double deroulement = Secondes([&] { contracte->click(); Peindre(*f); },
                                        [&] { deroule->click(); Peindre(*f); }, repetitions);
    Ligne("window: expand all, painted", deroulement, chargement, "headless load", "<= 1x");
    const double contraction = Secondes([&] { deroule->click(); Peindre(*f); },
                                        [&] { contracte->click(); Peindre(*f); }, repetitions);
    Ligne("window: collapse all, painted", contraction, chargement, "headless load", "<= 1x");

    // A listing search in the lyrics.
    const QString texte = TexteUnSurHuit(f->Donnees());
    const int touches = Touches(f->Donnees(), texte);
    const double seule = Secondes(rien, [&] {
        QStringList noms;
        for (int i = Rechercher(f->Donnees(), QStringView(texte), -1, ModeParoles, SansProgression());
             i >= 0; i = Rechercher(f->Donnees(), QStringView(texte), i, ModeParoles, SansProgression()))
            noms.append(*NomAffiche(f->Donnees().Generiques[i].NomFichier));
    }, repetitions);
    const QByteArray nom = "headless search \"" + texte.toUtf8() + "\" in lyrics ("
                           + QByteArray::number(touches) + " hits)";
    Ligne(nom.constData(), seule);
    auto *champ = f->findChild<QComboBox *>(QStringLiteral("Recherche"));
    champ->setCurrentIndex(ModeParoles);
    auto *saisie = f->findChild<QLineEdit *>(QStringLiteral("txtRecherche"));
    auto *liste = f->findChild<QListWidget *>(QStringLiteral("ListGeneriques"));
    const double recherche = Secondes([&] {
        saisie->setText(texte);
        Peindre(*f);
    }, [&] {
        QTest::keyClick(saisie, Qt::Key_Return);
        Peindre(*f);
    }, repetitions);
    if (liste->count() != touches)
        std::printf("the list holds %d lines for %d hits\n", int(liste->count()), touches);
    Ligne("window: the same search, every hit listed, sorted, painted", recherche, seule,
          "headless search", "<= 3x");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    SubstituerPolices();
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--memoire"))
        return Memoire(args[2]);
    if (args.size() == 4 && args[1] == QLatin1String("--mesurer"))
        return Mesurer(args[2], std::max(1, args[3].toInt()));
    int repetitions = 5;
    if (args.size() == 3 && args[1] == QLatin1String("--repetitions"))
        repetitions = std::max(1, args[2].toInt());

    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("synthese.wzk"));
    if (!banc::EcrireCollectionSynthetique(chemin))
        return 1;
    const qint64 taille = QFileInfo(chemin).size();
    QProcess mesure;
    mesure.setProcessChannelMode(QProcess::ForwardedChannels);
    mesure.start(app.applicationFilePath(), {QStringLiteral("--mesurer"), chemin, QString::number(repetitions)});
    mesure.waitForFinished(-1);

    QProcess enfant;
    enfant.start(app.applicationFilePath(), {QStringLiteral("--memoire"), chemin});
    enfant.waitForFinished(-1);
    const double kio = enfant.readAllStandardOutput().trimmed().toDouble();
    std::printf("\npeak memory of the window with the collection loaded and expanded: %.1f MB, "
                "%.2fx the file (target <= 2.5x)\n", kio * 1024 / 1e6, kio * 1024 / taille);
    return mesure.exitCode();
}
