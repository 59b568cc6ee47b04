// The places where the window hands over to the desktop: the file-open
// dialog and the opening of an address. Each goes through a function that a
// test can replace, so that tests answer the dialog and record the addresses
// without a desktop. Collection files are opened by
// model/ouverturecollection.h.
#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "model/ouverturecollection.h"

class QWidget;

namespace tirlou {

// What the open command asks of the dialog.
struct DemandeFichier {
    QString Titre; // the dialog's title
    QString Filtre; // one file type, in the dialog's "name (*.ext)" form
    QString Dossier; // the folder it starts in
};

// The chosen file's full path; nothing when the user cancels. Only an
// existing file in an existing folder can be chosen.
using ChoixFichier = std::function<std::optional<QString>(QWidget *parent, const DemandeFichier &)>;
std::optional<QString> ChoisirFichier(QWidget *parent, const DemandeFichier &demande);
// Replaces the dialog; an empty function puts the real one back.
void RemplacerChoixFichier(ChoixFichier choix);

// Opens an address with the user's default program for it (a browser for
// http, a mail program for mailto). The result is not used: nothing is shown
// when no program can open it.
using OuvertureAdresse = std::function<void(const QUrl &)>;
void OuvrirAdresse(const QUrl &adresse);
void RemplacerOuvertureAdresse(OuvertureAdresse ouverture);

// The folder the file dialog starts in, for a program in `dossierProgramme`:
// that folder when it holds a collection (the sample beside the program in
// a build), else the installed sample's folder `../share/tirlou` beside it,
// else the user's home.
QString DossierDeDepart(const QString &dossierProgramme);

} // namespace tirlou
