// tirlou-dump: prints what the viewer shows of a collection, for scripts and
// checks. Everything it prints comes from the same code as the window.
//
//   tirlou-dump FILE                      version, total, then i TAB key TAB display name
//   tirlou-dump FILE --sheet N            the sheet of entry N (CR LF line ends)
//   tirlou-dump FILE --search MODE TEXT   every hit of TEXT in field MODE (0..6)
//   tirlou-dump FILE --view V [--second-sort]   the tree of view V (0..3), every node
//   tirlou-dump FILE --news               the tree of the news view
//   tirlou-dump FILE --export json|csv    the whole collection as JSON, or CSV
//   (trees: one node a line, depth TAB key TAB text, in the order shown)
//
// Exit status: 0 done (a damaged file is read as the viewer reads it, with a
// warning on standard error), 1 the file cannot be opened (standard error
// says why: "introuvable", "accès refusé", "pas un fichier ordinaire"...),
// 2 bad arguments. FILE is opened by the bytes it is given.
#include <cstdio>
#include <optional>

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include "model/cp1252.h"
#include "model/lecture.h"
#include "search/recherche.h"
#include "sheet/fiche.h"
#include "tree/arbre.h"
#include "tree/vues.h"
#include "model/etiquettes.h"
#include "export/exportation.h"
#include "model/progression.h"

using namespace tirlou;

namespace {

void Ecrire(FILE *f, const QString &s)
{
    const QByteArray o = s.toUtf8();
    std::fwrite(o.constData(), 1, size_t(o.size()), f);
}

int Usage(const char *message = nullptr)
{
    if (message)
        std::fprintf(stderr, "tirlou-dump: %s\n", message);
    std::fputs("usage: tirlou-dump FICHIER\n"
               "       tirlou-dump FICHIER --sheet N\n"
               "       tirlou-dump FICHIER --search MODE TEXTE   (MODE 0..6)\n"
               "       tirlou-dump FICHIER --view VUE [--second-sort]   (VUE 0..3)\n"
               "       tirlou-dump FICHIER --news\n"
               "       tirlou-dump FICHIER --export json|csv\n",
               stderr);
    return 2;
}

std::optional<int> Entier(const QString &s)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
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
        Noeuds(arbre, arbre.Enfants(n), profondeur + 1, s);
    }
}

void Arborescence(const Arbre &arbre)
{
    QString s;
    Noeuds(arbre, arbre.Racines(), 0, s);
    Ecrire(stdout, s);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromUtf8(argv[i]);

    if (args.isEmpty() || args[0].startsWith(QLatin1String("--")))
        return Usage();
    // The file by the very bytes it was named with: a name that is not
    // valid UTF-8 has no QString that gives it back.
    const QByteArray nomLocal(argv[1]);
    args.removeFirst();

    enum { Tout, Fiche, Recherche, Vue, Infos, Export } quoi = Tout;
    int numero = 0;
    bool secondTri = false;
    QString texte;
    if (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--sheet") && args.size() == 1 && Entier(args[0])) {
            quoi = Fiche;
            numero = *Entier(args[0]);
        } else if (option == QLatin1String("--search") && args.size() == 2 && Entier(args[0])) {
            quoi = Recherche;
            numero = *Entier(args[0]);
            texte = args[1];
            if (numero < 0 || numero > ModeEditeur)
                return Usage("MODE doit être entre 0 et 6");
            if (texte.isEmpty())
                return Usage("le texte cherché est vide");
        } else if (option == QLatin1String("--view") && !args.isEmpty() && Entier(args[0])
                   && (args.size() == 1
                       || (args.size() == 2 && args[1] == QLatin1String("--second-sort")))) {
            quoi = Vue;
            numero = *Entier(args[0]);
            secondTri = args.size() == 2;
            if (numero < VueAlphabetique || numero > VueChaine)
                return Usage("VUE doit être entre 0 et 3");
        } else if (option == QLatin1String("--news") && args.isEmpty()) {
            quoi = Infos;
        } else if (option == QLatin1String("--export") && args.size() == 1
                   && (args[0] == QLatin1String("json") || args[0] == QLatin1String("csv"))) {
            quoi = Export;
            texte = args[0];
        } else {
            return Usage();
        }
    }

    Collection c;
    const RapportLecture r = ChargerFichierLocal(c, nomLocal, SansProgression());
    if (!r.Ouvert) {
        Ecrire(stderr, QStringLiteral(u"tirlou-dump: impossible d'ouvrir « %1 » : %2\n")
                           .arg(QFile::decodeName(nomLocal), TexteEchec(r.Raison)));
        return 1;
    }
    Avertir(r);

    switch (quoi) {
    case Tout: Liste(c); break;
    case Fiche:
        if (numero < 0 || numero > c.DernierGenerique())
            return Usage("N hors des entrées de la collection");
        Ecrire(stdout, FicheTexte(c, numero));
        break;
    case Recherche: Recherches(c, texte, numero); break;
    case Vue:
    case Infos: {
        Arbre arbre;
        if (quoi == Vue)
            TrierArbre(arbre, c, numero, secondTri, SansProgression());
        else
            AfficherInformations(arbre, c);
        Arborescence(arbre);
        break;
    }
    case Export: {
        const auto ecrire = [](QByteArrayView bloc) {
            std::fwrite(bloc.data(), 1, size_t(bloc.size()), stdout);
        };
        if (texte == QLatin1String("json"))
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
