#include "model/lignecommande.h"

#include <QFile>

namespace tirlou {

namespace {

// The option `nom` as the user wrote it: "-x", "--x" or "--x=1".
QString TelleQueDonnee(const QStringList &mots, const QString &nom)
{
    for (const QString &m : mots.mid(1)) {
        if (m == QLatin1String("--"))
            break;
        QString sans = m;
        while (sans.startsWith(u'-'))
            sans.remove(0, 1);
        if (sans.section(u'=', 0, 0) == nom)
            return m;
    }
    return QStringLiteral("--") + nom;
}

// The parser's other errors, which it words in English before any
// translation can be loaded: a value missing after an option, or given to
// one that takes none.
QString EnFrancais(const QString &erreur)
{
    const QString option = erreur.section(u'\'', 1, 1);
    if (erreur.startsWith(QLatin1String("Missing value after")))
        return QStringLiteral(u"valeur manquante après « %1 »")
            .arg(QFile::decodeName(option.toLatin1()));
    if (erreur.startsWith(QLatin1String("Unexpected value after")))
        return QStringLiteral(u"valeur inattendue après « %1 »")
            .arg(QFile::decodeName(option.toLatin1()));
    return erreur;
}

} // namespace

QStringList MotsDeLaLigne(int argc, char **argv)
{
    QStringList mots;
    for (int i = 0; i < argc; ++i)
        mots << QString::fromLatin1(argv[i]);
    return mots;
}

QString LireLigne(QCommandLineParser &lecteur, const QStringList &mots)
{
    if (lecteur.parse(mots))
        return {};
    const QStringList inconnues = lecteur.unknownOptionNames();
    if (inconnues.isEmpty())
        return EnFrancais(lecteur.errorText());
    return QStringLiteral(u"option inconnue « %1 »")
        .arg(QFile::decodeName(TelleQueDonnee(mots, inconnues.constFirst()).toLatin1()));
}

} // namespace tirlou
