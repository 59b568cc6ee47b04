#include "window/ouverture.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace tirlou {

namespace {

std::optional<QString> DialogueReel(QWidget *parent, const DemandeFichier &demande)
{
    QFileDialog dialogue(parent, demande.Titre, demande.Dossier, demande.Filtre);
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    // The extension in any case, as a drop accepts it.
    dialogue.setFilter(dialogue.filter() & ~QDir::CaseSensitive);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogue.selectedFiles().constFirst();
}

ChoixFichier &Choix()
{
    static ChoixFichier choix;
    return choix;
}

OuvertureAdresse &Ouverture()
{
    static OuvertureAdresse ouverture;
    return ouverture;
}

OuvertureCollection &OuvertureFichier()
{
    static OuvertureCollection ouverture;
    return ouverture;
}

} // namespace

std::optional<QString> ChoisirFichier(QWidget *parent, const DemandeFichier &demande)
{
    return Choix() ? Choix()(parent, demande) : DialogueReel(parent, demande);
}

void RemplacerChoixFichier(ChoixFichier choix) { Choix() = std::move(choix); }

void OuvrirAdresse(const QUrl &adresse)
{
    if (Ouverture())
        Ouverture()(adresse);
    else
        QDesktopServices::openUrl(adresse);
}

void RemplacerOuvertureAdresse(OuvertureAdresse ouverture) { Ouverture() = std::move(ouverture); }

bool NomDeCollection(const QByteArray &nom)
{
    return nom.size() >= 4 && nom.right(4).toLower() == QByteArrayLiteral(".wzk");
}

QString DossierDeDepart(const QString &dossierProgramme)
{
    const QDir programme(dossierProgramme);
    // Name filters match in any case unless told otherwise.
    if (!programme.entryList({QStringLiteral("*.wzk")}, QDir::Files | QDir::Readable).isEmpty())
        return dossierProgramme;
    // Installed, the program is in PREFIX/bin and the sample in PREFIX/share/tirlou.
    const QString exemple = QDir::cleanPath(programme.filePath(QStringLiteral("../share/tirlou")));
    if (QFileInfo(exemple).isDir())
        return exemple;
    return QDir::homePath();
}

FichierOuvert OuvrirCollection(const QByteArray &nomLocal)
{
    return OuvertureFichier() ? OuvertureFichier()(nomLocal) : OuvrirFichier(nomLocal);
}

void RemplacerOuvertureCollection(OuvertureCollection ouverture)
{
    OuvertureFichier() = std::move(ouverture);
}

} // namespace tirlou
