#include "window/ouverture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextDocument>
#include <QToolTip>

namespace tirlou {

namespace {

// The open dialog, showing the names it gets as they stand. Qt's own file
// dialog takes a text that looks like markup for rich text in two places:
// the box that says a typed name names no file, and the tool tips of its
// lists (a folder's path in the side bar, for one). Rich text opens the
// pictures it names: a folder named "<img src=...>" would have it open a
// FIFO, /dev/zero or any file. Both are shown here as plain text. No
// Q_OBJECT: a subclass with a meta-object of its own would never be
// replaced by the desktop's native dialog.
class DialogueOuverture : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void setVisible(bool visible) override
    {
        QFileDialog::setVisible(visible);
        if (!visible)
            return;
        // The lists of the choice lists are made when first asked for; the
        // name's completion shows its list in a window of its own.
        for (QComboBox *c : findChildren<QComboBox *>())
            c->view();
        QList<QAbstractItemView *> vues = findChildren<QAbstractItemView *>();
        for (QLineEdit *l : findChildren<QLineEdit *>())
            if (l->completer())
                vues.append(l->completer()->popup());
        for (QAbstractItemView *v : vues)
            v->viewport()->installEventFilter(this);
    }

    void accept() override
    {
        for (const QString &f : selectedFiles()) {
            // As Qt's test: the name, or a variable "$NAME" that holds one.
            if (QFileInfo::exists(f)
                || (f.size() > 1 && f.startsWith(u'$')
                    && QFileInfo::exists(qEnvironmentVariable(qPrintable(f.mid(1))))))
                continue;
            QMessageBox boite(QMessageBox::Warning, windowTitle(),
                              QStringLiteral(u"%1\nFichier introuvable.\nVérifiez le nom donné.")
                                  .arg(QFileInfo(f).fileName()),
                              QMessageBox::Ok, this);
            boite.setTextFormat(Qt::PlainText);
            boite.exec();
            return;
        }
        QFileDialog::accept();
    }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        auto *vue = qobject_cast<QAbstractItemView *>(objet->parent());
        if (evenement->type() != QEvent::ToolTip || !vue || objet != vue->viewport())
            return QFileDialog::eventFilter(objet, evenement);
        const auto *aide = static_cast<QHelpEvent *>(evenement);
        const QModelIndex i = vue->indexAt(aide->pos());
        const QString texte = i.data(Qt::ToolTipRole).toString();
        if (texte.isEmpty())
            QToolTip::hideText();
        else // markup that shows the text as it stands
            QToolTip::showText(aide->globalPos(), Qt::convertFromPlainText(texte), vue->viewport(),
                               vue->visualRect(i));
        return true;
    }
};

std::optional<QString> DialogueReel(QWidget *parent, const DemandeFichier &demande)
{
    DialogueOuverture dialogue(parent, demande.Titre, demande.Dossier, demande.Filtre);
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    // The viewer writes nothing: no new folder, no renaming, no deleting
    // (whose boxes would show a file's name as rich text too).
    dialogue.setOption(QFileDialog::ReadOnly);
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

} // namespace tirlou
