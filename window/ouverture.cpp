#include "window/ouverture.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>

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

} // namespace tirlou
