#include "model/ouverturecollection.h"

#include <unistd.h>

#include <QFileDevice>

namespace tirlou {

namespace {

OuvertureCollection &OuvertureFichier()
{
    static OuvertureCollection ouverture;
    return ouverture;
}

// Whether an opened file holds no byte. A file that says 0 may hold bytes
// all the same: its first byte is read where it is, the file's own
// position left alone. A device that gives no size is read as it comes.
bool Vide(QIODevice &flux, qint64 taille)
{
    if (taille > 0)
        return false;
    auto *fichier = qobject_cast<QFileDevice *>(&flux);
    if (!fichier || fichier->handle() < 0 || fichier->size() != 0)
        return false;
    char octet;
    return ::pread(fichier->handle(), &octet, 1, 0) == 0;
}

} // namespace

bool NomDeCollection(const QByteArray &nom)
{
    return nom.size() >= 4 && nom.right(4).toLower() == QByteArrayLiteral(".wzk");
}

FichierOuvert OuvrirCollection(const QByteArray &nomLocal)
{
    return OuvertureFichier() ? OuvertureFichier()(nomLocal) : OuvrirFichier(nomLocal);
}

void RemplacerOuvertureCollection(OuvertureCollection ouverture)
{
    OuvertureFichier() = std::move(ouverture);
}

FichierDemande OuvrirPourCharger(const QByteArray &nomLocal)
{
    FichierOuvert f = OuvrirCollection(nomLocal);
    if (!f.Flux)
        return {std::nullopt, TexteEchec(f.Raison == Echec::Aucun ? Echec::Systeme : f.Raison)};
    if (Vide(*f.Flux, f.Taille))
        return {std::nullopt, QStringLiteral("fichier vide")};
    return {std::move(f), QString()};
}

} // namespace tirlou
