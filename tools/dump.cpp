// tirlou-dump: prints what the viewer shows of a collection, for scripts and
// checks, or exports it. Everything it prints comes from the same code as
// the window. Usage() below says what it does; the manual page says more.
//
// Exit status: 0 done (a damaged file is read as the viewer reads it, with a
// warning on standard error), 1 the file cannot be opened (standard error
// says why: "introuvable", "accès refusé", "pas un fichier ordinaire"...) or
// the output cannot be written, 2 bad arguments. FILE is opened by the bytes
// it is given.
#include <csignal>
#include <cstdio>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include "export/basesqlite.h"
#include "export/exportation.h"
#include "model/cp1252.h"
#include "model/etiquettes.h"
#include "model/lecture.h"
#include "model/lignecommande.h"
#include "model/progression.h"
#include "model/reglages.h"
#include "search/recherche.h"
#include "sheet/fiche.h"
#include "tree/arbre.h"
#include "tree/vues.h"

using namespace tirlou;

namespace {

// The search fields and the views by name, in the order of their numbers.
const char *const kModes[] = {"fichier", "titre",       "paroles", "interprete",
                              "auteur",  "compositeur", "editeur"};
const char *const kVues[] = {"alphabetique", "genre", "annee", "chaine"};

void Ecrire(FILE *f, const QString &s)
{
    const QByteArray o = s.toUtf8();
    std::fwrite(o.constData(), 1, size_t(o.size()), f);
}

// A long listing goes out a block at a time, so that it is never held
// whole beside the collection (some 5 MB for the largest).
void EcrireSiPlein(QString &s)
{
    if (s.size() < 64 * 1024)
        return;
    Ecrire(stdout, s);
    s.resize(0);
}

QString Usage()
{
    return QStringLiteral(
        u"Usage : tirlou-dump [OPTION] [--] FICHIER [TEXTE | BASE]\n"
        u"\n"
        u"Affiche ce que la visionneuse Tirlou montre de la collection FICHIER (un\n"
        u"fichier .wzk), ou l'exporte. Sans option : la version et le total, puis une\n"
        u"ligne par entrée : son index, sa clé et son nom affiché, séparés par des\n"
        u"tabulations. Les arbres : un nœud par ligne, profondeur, clé et texte.\n"
        u"\n"
        u"Options :\n"
        u"  --sheet N                la fiche de l'entrée N (à partir de 0)\n"
        u"  --search MODE TEXTE      l'index de chaque entrée dont le champ MODE\n"
        u"                           contient TEXTE\n"
        u"  --view VUE               l'arbre de la vue VUE, chaque nœud\n"
        u"  --second-sort            avec --view genre, annee ou chaine : un niveau\n"
        u"                           de lettres sous chaque groupe\n"
        u"  --news                   l'arbre des nouveautés et des corrections\n"
        u"  --export json|csv        toute la collection en JSON, ou une ligne CSV par\n"
        u"                           entrée, sur la sortie standard\n"
        u"  --export sqlite BASE     toute la collection dans la base SQLite BASE,\n"
        u"                           remplacée entière si elle existe\n"
        u"  -h, --help               affiche cette aide\n"
        u"  -v, --version            affiche la version\n"
        u"\n"
        u"MODE, par son nom ou son numéro :\n"
        u"  0 fichier, 1 titre, 2 paroles, 3 interprete, 4 auteur, 5 compositeur,\n"
        u"  6 editeur\n"
        u"VUE, par son nom ou son numéro :\n"
        u"  0 alphabetique, 1 genre, 2 annee, 3 chaine\n"
        u"\n"
        u"« -- » termine les options : ce qui suit est le nom du fichier.\n"
        u"Code de sortie : 0 fait, 1 fichier illisible ou sortie impossible à écrire,\n"
        u"2 mauvais arguments. Les formats de l'export sont décrits dans export.md\n"
        u"(share/doc/tirlou/) ; voir aussi tirlou-dump(1).\n");
}

int Mauvais(const QString &message)
{
    Ecrire(stderr, QStringLiteral(u"tirlou-dump: %1\n\n").arg(message) + Usage());
    return 2;
}

std::optional<int> Entier(const QString &s)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Lower case, accents left out: "Interprète" is "interprete".
QString Replie(const QString &s)
{
    QString r;
    for (QChar ch : s.normalized(QString::NormalizationForm_D))
        if (ch.category() != QChar::Mark_NonSpacing)
            r += ch.toLower();
    return r;
}

// A number, or the name of one of `noms`: its index; -1 for a name of none,
// the number itself when it is one (the caller checks its range).
template <std::size_t N> std::optional<int> Choix(const QString &s, const char *const (&noms)[N])
{
    if (const auto n = Entier(s))
        return n;
    const QString r = Replie(s);
    for (std::size_t i = 0; i < N; ++i)
        if (r == QLatin1String(noms[i]))
            return int(i);
    return std::nullopt;
}

void Avertir(const RapportLecture &r)
{
    if (r.Cause == Arret::FinPrematuree)
        std::fprintf(stderr,
                     "tirlou-dump: avertissement : le fichier se termine avant la fin "
                     "annoncée, à l'octet %lld ; la suite est lue vide\n",
                     static_cast<long long>(r.Position));
    else if (r.Cause == Arret::Illisible)
        std::fprintf(stderr,
                     "tirlou-dump: avertissement : donnée illisible à l'octet %lld ; "
                     "la suite est lue vide\n",
                     static_cast<long long>(r.Position));
}

void Liste(const Collection &c)
{
    QString s = TexteVersion(c.VersionBase, c.LaDate) + u'\n' + TexteTotal(c.DernierGenerique())
                + u'\n';
    for (int i = 0; i <= c.DernierGenerique(); ++i) {
        const Generique &g = c.Generiques[i];
        s += QString::number(i) + u'\t' + Decoder1252(g.NomFichier) + u'\t'
             + NomAffiche(g.NomFichier).value_or(QString()) + u'\n';
        EcrireSiPlein(s);
    }
    Ecrire(stdout, s);
}

void Recherches(const Collection &c, const QString &texte, int mode)
{
    // The search panel lower-cases what the user typed.
    const QString chaine = Minuscules(texte);
    QString s;
    for (int i : Touches(c, chaine, mode, SansProgression()))
        s += QString::number(i) + u'\n';
    Ecrire(stdout, s);
}

void Noeuds(const Arbre &arbre, const QVector<int> &noeuds, int profondeur, QString &s)
{
    for (int n : noeuds) {
        s += QString::number(profondeur) + u'\t' + arbre[n].Key + u'\t' + arbre[n].Text + u'\n';
        EcrireSiPlein(s);
        Noeuds(arbre, arbre.Enfants(n), profondeur + 1, s);
    }
}

void Arborescence(const Arbre &arbre)
{
    QString s;
    Noeuds(arbre, arbre.Racines(), 0, s);
    Ecrire(stdout, s);
}

// An interrupted export takes its temporary file with it, then ends as the
// signal would have ended it.
void Interrompu(int signal)
{
    EffacerBasesEnCours();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

enum class Action { Tout, Fiche, Recherche, Arbre, Infos, Export };

struct Demande {
    Action quoi = Action::Tout;
    int numero = 0;
    bool secondTri = false;
    QString texte; // the searched text, or the export's format
    QByteArray fichier, base;
};

// The options of the command line; -h and -v are read first.
struct Options {
    QCommandLineOption aide{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
    QCommandLineOption fiche{QStringLiteral("sheet"), QString(), QStringLiteral("N")};
    QCommandLineOption recherche{QStringLiteral("search"), QString(), QStringLiteral("MODE")};
    QCommandLineOption vue{QStringLiteral("view"), QString(), QStringLiteral("VUE")};
    QCommandLineOption second{QStringLiteral("second-sort")};
    QCommandLineOption infos{QStringLiteral("news")};
    QCommandLineOption format{QStringLiteral("export"), QString(), QStringLiteral("FORMAT")};

    explicit Options(QCommandLineParser &lecteur)
    {
        lecteur.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        for (const auto *o : {&aide, &version, &fiche, &recherche, &vue, &second, &infos, &format})
            lecteur.addOption(*o);
    }
};

// The command line, parsed, read into `d`; an error in French, or an empty
// text.
QString Lire(const QCommandLineParser &lecteur, const Options &op, Demande &d)
{
    const auto valeur = [&](const QCommandLineOption &o) {
        return QString::fromUtf8(lecteur.value(o).toLatin1());
    };
    int actions = 0;
    const std::pair<const QCommandLineOption *, Action> parActions[] = {
        {&op.fiche, Action::Fiche},
        {&op.recherche, Action::Recherche},
        {&op.vue, Action::Arbre},
        {&op.infos, Action::Infos},
        {&op.format, Action::Export}};
    for (const auto &[o, a] : parActions) {
        if (!lecteur.isSet(*o))
            continue;
        if (lecteur.values(*o).size() > 1 || ++actions > 1)
            return QStringLiteral(u"une seule action à la fois");
        d.quoi = a;
    }
    if (lecteur.isSet(op.second) && d.quoi != Action::Arbre)
        return QStringLiteral("--second-sort ne va qu'avec --view");
    d.secondTri = lecteur.isSet(op.second);

    QStringList restes = lecteur.positionalArguments();
    if (restes.isEmpty())
        return QStringLiteral("FICHIER manque");
    d.fichier = restes.takeFirst().toLatin1();
    QString attendu; // what the action takes after FICHIER
    switch (d.quoi) {
    case Action::Fiche:
        if (!Entier(valeur(op.fiche)))
            return QStringLiteral(u"N doit être un nombre entier");
        d.numero = *Entier(valeur(op.fiche));
        break;
    case Action::Recherche: {
        attendu = QStringLiteral("TEXTE");
        const auto mode = Choix(valeur(op.recherche), kModes);
        if (!mode)
            return QStringLiteral(u"MODE inconnu « %1 »").arg(valeur(op.recherche));
        if (*mode < ModeFichier || *mode > ModeEditeur)
            return QStringLiteral(u"MODE doit être entre 0 et 6");
        d.numero = *mode;
        break;
    }
    case Action::Arbre: {
        const auto v = Choix(valeur(op.vue), kVues);
        if (!v)
            return QStringLiteral(u"VUE inconnue « %1 »").arg(valeur(op.vue));
        if (*v < VueAlphabetique || *v > VueChaine)
            return QStringLiteral(u"VUE doit être entre 0 et 3");
        d.numero = *v;
        break;
    }
    case Action::Export:
        d.texte = valeur(op.format);
        if (d.texte == QLatin1String("sqlite"))
            attendu = QStringLiteral("BASE");
        else if (d.texte != QLatin1String("json") && d.texte != QLatin1String("csv"))
            return QStringLiteral(u"format inconnu « %1 » : json, csv ou sqlite").arg(d.texte);
        break;
    case Action::Tout:
    case Action::Infos: break;
    }
    if (!attendu.isEmpty()) {
        if (restes.isEmpty())
            return QStringLiteral("%1 manque").arg(attendu);
        const QString reste = restes.takeFirst();
        if (d.quoi == Action::Recherche) {
            d.texte = QString::fromUtf8(reste.toLatin1());
            if (d.texte.isEmpty())
                return QStringLiteral(u"le texte cherché est vide");
        } else {
            d.base = reste.toLatin1();
        }
    }
    if (!restes.isEmpty())
        return QStringLiteral(u"argument en trop « %1 »")
            .arg(QFile::decodeName(restes.constFirst().toLatin1()));
    return {};
}

// Whether two names are one file.
bool MemeFichier(const QByteArray &a, const QByteArray &b)
{
    struct stat sa, sb;
    return ::stat(a.constData(), &sa) == 0 && ::stat(b.constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The database: never over the collection it comes from, which it would
// lose.
int Base(const Collection &c, const RapportLecture &r, const Demande &d)
{
    if (MemeFichier(d.fichier, d.base)) {
        Ecrire(stderr, QStringLiteral(u"tirlou-dump: « %1 » est la collection lue : la base ne "
                                      u"la remplacera pas\n")
                           .arg(QFile::decodeName(d.base)));
        return 1;
    }
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        std::signal(s, Interrompu);
    if (const QString echec = ExporterSqlite(c, r, d.base); !echec.isEmpty()) {
        Ecrire(stderr, QStringLiteral("tirlou-dump: %1\n").arg(echec));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser lecteur;
    const Options options(lecteur);
    QString erreur = LireLigne(lecteur, MotsDeLaLigne(argc, argv));
    if (erreur.isEmpty() && lecteur.isSet(options.aide)) {
        Ecrire(stdout, Usage());
        return 0;
    }
    if (erreur.isEmpty() && lecteur.isSet(options.version)) {
        const VersionProgramme v = tirlou::Version();
        std::printf("tirlou-dump %d.%d.%d\n", v.Majeure, v.Mineure, v.Revision);
        return 0;
    }
    Demande d;
    if (erreur.isEmpty())
        erreur = Lire(lecteur, options, d);
    if (!erreur.isEmpty())
        return Mauvais(erreur);

    Collection c;
    const RapportLecture r = ChargerFichierLocal(c, d.fichier, SansProgression());
    if (!r.Ouvert) {
        Ecrire(stderr, QStringLiteral(u"tirlou-dump: impossible d'ouvrir « %1 » : %2\n")
                           .arg(QFile::decodeName(d.fichier), TexteEchec(r.Raison)));
        return 1;
    }
    Avertir(r);

    switch (d.quoi) {
    case Action::Tout: Liste(c); break;
    case Action::Fiche:
        if (d.numero < 0 || d.numero > c.DernierGenerique())
            return Mauvais(QStringLiteral(u"N hors des entrées de la collection"));
        Ecrire(stdout, FicheTexte(c, d.numero));
        break;
    case Action::Recherche: Recherches(c, d.texte, d.numero); break;
    case Action::Arbre:
    case Action::Infos: {
        Arbre arbre;
        if (d.quoi == Action::Arbre)
            TrierArbre(arbre, c, d.numero, d.secondTri, SansProgression());
        else
            AfficherInformations(arbre, c);
        Arborescence(arbre);
        break;
    }
    case Action::Export: {
        if (d.texte == QLatin1String("sqlite"))
            return Base(c, r, d);
        const auto ecrire = [](QByteArrayView bloc) {
            std::fwrite(bloc.data(), 1, size_t(bloc.size()), stdout);
        };
        if (d.texte == QLatin1String("json"))
            ExporterJson(c, r, ecrire);
        else
            ExporterCsv(c, ecrire);
        break;
    }
    }
    // What was printed must have reached its end: a full disk is no success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("tirlou-dump: impossible d'écrire la sortie\n", stderr);
        return 1;
    }
    return 0;
}
