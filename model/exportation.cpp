#include "model/exportation.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>

#include "model/cp1252.h"

namespace tirlou {

namespace {

QString T(QByteArrayView octets) { return Decoder1252(octets); }

// A number and the name the program gives it; the name is null when the
// number names nothing (a damaged file).
QJsonObject Nomme(int numero, const QString *nom)
{
    return {{QStringLiteral("numero"), numero},
            {QStringLiteral("texte"), nom ? QJsonValue(*nom) : QJsonValue()}};
}

template <std::size_t N>
const QString *Dans(const std::array<QString, N> &noms, int i)
{
    return i >= 0 && i < int(N) ? &noms[i] : nullptr;
}

const QString *NomEtat(int etat)
{
    static const QString kNouveau = QStringLiteral(u"Nouveauté");
    static const QString kCorrige = QStringLiteral("Correction");
    return etat == 1 ? &kNouveau : etat == 2 ? &kCorrige : nullptr;
}

const QString *NomTypeEmission(int type)
{
    static const std::array<QString, 3> kTypes = {
        QStringLiteral(u"Dessin Animé"), QStringLiteral(u"Émission"), QStringLiteral(u"Série")};
    return Dans(kTypes, type);
}

const QString *NomLettre(int lettre)
{
    static const std::array<QString, 26> kLettres = [] {
        std::array<QString, 26> l;
        for (int i = 0; i < 26; ++i)
            l[i] = QString(QChar(u'A' + i));
        return l;
    }();
    return Dans(kLettres, lettre);
}

// A date as ISO 8601: the day alone, or with its time when it has one.
std::optional<QString> DateIso(const Variant &v)
{
    const auto jour = JourDe(v);
    if (!jour)
        return std::nullopt;
    QString s = jour->toString(Qt::ISODate);
    const double fraction = std::fabs(v.Nombre - std::trunc(v.Nombre));
    const qint64 ms = std::min<qint64>(std::llround(fraction * 86400000.0), 86399999);
    if (ms != 0) {
        const QTime t = QTime::fromMSecsSinceStartOfDay(int(ms));
        s += u'T' + t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    }
    return s;
}

// What a variant holds, as a JSON value: a date as ISO 8601 where it is one.
QJsonValue ValeurDe(const Variant &v)
{
    switch (v.Type) {
    case VarVide:
    case VarNull: return QJsonValue();
    case VarTexte: return T(v.Texte);
    case VarDate:
        if (const auto iso = DateIso(v))
            return *iso;
        break;
    default: break;
    }
    // Not a number JSON can write (an infinite or undefined real): null.
    return std::isfinite(v.Nombre) ? QJsonValue(v.Nombre) : QJsonValue();
}

QJsonObject VariantJson(const Variant &v)
{
    QJsonObject o{{QStringLiteral("type"), v.Type}, {QStringLiteral("valeur"), ValeurDe(v)}};
    if (v.Type == VarDate && std::isfinite(v.Nombre))
        o.insert(QStringLiteral("jours"), v.Nombre);
    if (v.Type == VarMonnaie)
        o.insert(QStringLiteral("monnaie"), QString::number(v.Monnaie));
    return o;
}

// The main channel names NomsChaines(v), a further one NomsChaines(v + 1);
// the single 255 (or an empty list) is none.
QStringList NomsAutresChaines(const QByteArray &autres)
{
    QStringList noms;
    if (autres.isEmpty() || (autres.size() == 1 && quint8(autres[0]) == 255))
        return noms;
    for (char v : autres)
        if (const QString *nom = Dans(NomsChaines, quint8(v) + 1))
            noms << *nom;
    return noms;
}

// The show title an entry belongs to: IndexTitre counts from 1, 0 is none.
std::optional<QString> NomTitre(const Collection &c, int indexTitre)
{
    if (indexTitre < 1 || indexTitre - 1 >= c.Titres.Stockes())
        return std::nullopt;
    return T(c.Titres[indexTitre - 1].Nom);
}

QJsonObject GeneriqueJson(const Collection &c, const Generique &g, int index)
{
    const ParolesExportees paroles = ExporterParoles(g.Paroles);
    const std::optional<QString> titre = NomTitre(c, g.IndexTitre);
    const CreditsEmission &cr = g.Credits;
    QJsonArray valeurs;
    for (char v : cr.AutresChaines)
        valeurs.append(int(quint8(v)));
    const QJsonObject credits{
        {QStringLiteral("TypeEmission"), Nomme(cr.TypeEmission, NomTypeEmission(cr.TypeEmission))},
        {QStringLiteral("NomOriginal"), T(cr.NomOriginal)},
        {QStringLiteral("Jour"), cr.Jour},
        {QStringLiteral("Mois"), cr.Mois},
        {QStringLiteral("Annee"), cr.Annee},
        {QStringLiteral("AnneeDiffusion"), cr.Annee != 0 ? QJsonValue(cr.Annee + 1959) : QJsonValue()},
        {QStringLiteral("NumChaine"), Nomme(cr.NumChaine, Dans(NomsChaines, cr.NumChaine))},
        {QStringLiteral("AutresChaines"),
         QJsonObject{{QStringLiteral("valeurs"), valeurs},
                     {QStringLiteral("noms"), QJsonArray::fromStringList(NomsAutresChaines(cr.AutresChaines))}}},
        {QStringLiteral("Origine"), T(cr.Origine)},
        {QStringLiteral("NbEpisodes"), cr.NbEpisodes},
        {QStringLiteral("Duree"), cr.Duree},
    };
    const QJsonObject auteurs{
        {QStringLiteral("Interpretes"), T(g.Auteurs.Interpretes)},
        {QStringLiteral("Parolier"), T(g.Auteurs.Parolier)},
        {QStringLiteral("Compositeur"), T(g.Auteurs.Compositeur)},
        {QStringLiteral("Editeur"), T(g.Auteurs.Editeur)},
    };
    QJsonArray annexes;
    for (const Annexe &a : g.Annexes)
        annexes.append(QJsonObject{{QStringLiteral("Valeur"), a.Valeur},
                                   {QStringLiteral("Texte1"), T(a.Texte1)},
                                   {QStringLiteral("Texte2"), T(a.Texte2)},
                                   {QStringLiteral("Texte3"), T(a.Texte3)}});
    return {
        {QStringLiteral("index"), index},
        {QStringLiteral("NomFichier"), T(g.NomFichier)},
        {QStringLiteral("DateFiche"), VariantJson(g.DateFiche)},
        {QStringLiteral("Divers1"), T(g.Divers1)},
        {QStringLiteral("Lettre"), Nomme(g.Lettre, NomLettre(g.Lettre))},
        {QStringLiteral("Genre"), Nomme(g.Genre, Dans(NomsGenres, g.Genre))},
        {QStringLiteral("Etat"), Nomme(g.Etat, NomEtat(g.Etat))},
        {QStringLiteral("Intitule"), T(g.Intitule)},
        {QStringLiteral("Paroles"), paroles.Texte},
        {QStringLiteral("ParolesCrlf"), paroles.Crlf},
        {QStringLiteral("Complement"), T(g.Complement)},
        {QStringLiteral("AvecCredits"), g.AvecCredits},
        {QStringLiteral("Credits"), credits},
        {QStringLiteral("AvecGenerique"), g.AvecGenerique},
        {QStringLiteral("Auteurs"), auteurs},
        {QStringLiteral("Divers2"), g.Divers2},
        {QStringLiteral("IndexTitre"), Nomme(g.IndexTitre, titre ? &*titre : nullptr)},
        {QStringLiteral("DansCollection"), g.DansCollection},
        {QStringLiteral("Volume"), QJsonObject{{QStringLiteral("Numero"), g.Volume.Numero},
                                               {QStringLiteral("Divers3"), T(g.Volume.Divers3)}}},
        {QStringLiteral("Divers4"), g.Divers4},
        {QStringLiteral("Divers5"), T(g.Divers5)},
        {QStringLiteral("Divers6"), g.Divers6},
        {QStringLiteral("Divers7"), T(g.Divers7)},
        {QStringLiteral("Annexes"), annexes},
    };
}

QJsonValue CauseArret(const RapportLecture &r)
{
    switch (r.Cause) {
    case Arret::Aucun: return QJsonValue();
    case Arret::FinPrematuree: return QStringLiteral(u"fin prématurée");
    case Arret::Illisible: return QStringLiteral(u"donnée illisible");
    }
    return QJsonValue();
}

// One CSV field: quoted when it holds a comma, a quote or a line end.
void Champ(QString &ligne, const QString &valeur)
{
    if (!ligne.isEmpty() && !ligne.endsWith(u'\n'))
        ligne += u',';
    static const QString kSpeciaux = QStringLiteral(",\"\r\n");
    bool quoter = false;
    for (QChar ch : valeur)
        if (kSpeciaux.contains(ch)) {
            quoter = true;
            break;
        }
    if (!quoter) {
        ligne += valeur;
        return;
    }
    ligne += u'"';
    for (QChar ch : valeur) {
        if (ch == u'"')
            ligne += u'"';
        ligne += ch;
    }
    ligne += u'"';
}

QString Nom(const QString *n) { return n ? *n : QString(); }

QString TexteVariant(const Variant &v)
{
    const QJsonValue j = ValeurDe(v);
    if (j.isString())
        return j.toString();
    if (j.isDouble())
        return QString::number(j.toDouble(), 'g', 17);
    return {};
}

} // namespace

ParolesExportees ExporterParoles(QByteArrayView paroles)
{
    // All line ends CR LF: every CR starts a pair, every LF ends one.
    bool crlf = true;
    for (qsizetype i = 0; i < paroles.size() && crlf; ++i) {
        if (paroles[i] == '\r')
            crlf = i + 1 < paroles.size() && paroles[i + 1] == '\n';
        else if (paroles[i] == '\n')
            crlf = i > 0 && paroles[i - 1] == '\r';
    }
    QString texte = Decoder1252(paroles);
    if (crlf)
        texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return {texte, crlf};
}

bool ReprendreParoles(const ParolesExportees &p, QByteArray &sortie)
{
    if (!p.Crlf)
        return Encoder1252(p.Texte, sortie);
    QString texte = p.Texte;
    texte.replace(u'\n', QStringLiteral("\r\n"));
    return Encoder1252(texte, sortie);
}

QByteArray ExporterJson(const Collection &c, const RapportLecture &r)
{
    QJsonArray titres;
    for (qsizetype i = 0; i < c.Titres.Stockes(); ++i)
        titres.append(QJsonObject{{QStringLiteral("Nom"), T(c.Titres[i].Nom)},
                                  {QStringLiteral("Divers"), T(c.Titres[i].Divers)}});
    QJsonArray generiques;
    for (qsizetype i = 0; i < c.Generiques.Stockes(); ++i)
        generiques.append(GeneriqueJson(c, c.Generiques[i], int(i)));
    const QJsonObject entete{
        {QStringLiteral("version"), c.VersionBase},
        {QStringLiteral("date"), VariantJson(c.LaDate)},
        {QStringLiteral("dernierGenerique"), c.DernierGenerique},
        {QStringLiteral("dernierTitre"), c.DernierTitre},
    };
    const QJsonObject lecture{
        {QStringLiteral("complete"), r.Cause == Arret::Aucun},
        {QStringLiteral("arret"), CauseArret(r)},
        {QStringLiteral("octet"), double(r.Position)},
        {QStringLiteral("titresLus"), double(c.Titres.Stockes())},
        {QStringLiteral("generiquesLus"), double(c.Generiques.Stockes())},
    };
    const QJsonObject document{
        {QStringLiteral("entete"), entete},
        {QStringLiteral("lecture"), lecture},
        {QStringLiteral("titres"), titres},
        {QStringLiteral("generiques"), generiques},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

QByteArray ExporterCsv(const Collection &c)
{
    static const char *const kColonnes[] = {
        "index", "NomFichier", "DateFiche", "Lettre", "Genre", "GenreTexte", "Etat", "EtatTexte",
        "IndexTitre", "Titre", "Intitule", "Paroles", "ParolesCrlf", "Complement", "AvecCredits",
        "TypeEmission", "TypeEmissionTexte", "NomOriginal", "Jour", "Mois", "Annee",
        "AnneeDiffusion", "NumChaine", "Chaine", "AutresChaines", "AutresChainesTextes", "Origine",
        "NbEpisodes", "Duree", "AvecGenerique", "Interpretes", "Parolier", "Compositeur", "Editeur",
        "DansCollection", "Volume",
    };
    QString s;
    for (const char *nom : kColonnes)
        Champ(s, QString::fromLatin1(nom));
    s += QStringLiteral("\r\n");
    const auto n = [](qint64 v) { return QString::number(v); };
    for (qsizetype i = 0; i < c.Generiques.Stockes(); ++i) {
        const Generique &g = c.Generiques[i];
        const CreditsEmission &cr = g.Credits;
        const ParolesExportees paroles = ExporterParoles(g.Paroles);
        QStringList autres;
        for (char v : cr.AutresChaines)
            autres << n(quint8(v));
        const QString champs[] = {
            n(i), T(g.NomFichier), TexteVariant(g.DateFiche), Nom(NomLettre(g.Lettre)), n(g.Genre),
            Nom(Dans(NomsGenres, g.Genre)), n(g.Etat), Nom(NomEtat(g.Etat)), n(g.IndexTitre),
            NomTitre(c, g.IndexTitre).value_or(QString()), T(g.Intitule), paroles.Texte,
            paroles.Crlf ? QStringLiteral("1") : QStringLiteral("0"), T(g.Complement),
            n(g.AvecCredits), n(cr.TypeEmission), Nom(NomTypeEmission(cr.TypeEmission)),
            T(cr.NomOriginal), n(cr.Jour), n(cr.Mois), n(cr.Annee),
            cr.Annee != 0 ? n(cr.Annee + 1959) : QString(), n(cr.NumChaine),
            Nom(Dans(NomsChaines, cr.NumChaine)), autres.join(u' '),
            NomsAutresChaines(cr.AutresChaines).join(QStringLiteral(", ")), T(cr.Origine),
            n(cr.NbEpisodes), n(cr.Duree), n(g.AvecGenerique), T(g.Auteurs.Interpretes),
            T(g.Auteurs.Parolier), T(g.Auteurs.Compositeur), T(g.Auteurs.Editeur),
            n(g.DansCollection), n(g.Volume.Numero + 1),
        };
        static_assert(std::size(champs) == std::size(kColonnes));
        QString ligne;
        for (const QString &champ : champs)
            Champ(ligne, champ);
        s += ligne + QStringLiteral("\r\n");
    }
    return s.toUtf8();
}

} // namespace tirlou
