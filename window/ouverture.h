// The places where the window hands over to the desktop and the system: the
// file-open dialog, the opening of an address and the opening of a
// collection file. Each goes through a function that a test can replace, so
// that tests answer the dialog, record the addresses and hand a file's bytes
// over as slowly as a network folder would, without a desktop.
#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "model/lecture.h"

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

// The drop's test, which the command line applies too: the last 4
// characters of the name are ".wzk", in any case.
bool NomDeCollection(const QByteArray &nom);

// Opens the collection file of a load, by its local name (any bytes):
// regular files only, never waiting.
using OuvertureCollection = std::function<FichierOuvert(const QByteArray &nomLocal)>;
FichierOuvert OuvrirCollection(const QByteArray &nomLocal);
void RemplacerOuvertureCollection(OuvertureCollection ouverture);

// A file named to the open command or on the command line, opened once to
// decide: the file, opened, to load; or nothing, and why it is not loaded
// ("introuvable", "pas un fichier ordinaire", "fichier vide"...). A file
// of 0 bytes is not loaded; one whose size merely reads 0 and that holds
// bytes (the files under /proc and /sys) is.
struct FichierDemande {
    std::optional<FichierOuvert> Fichier;
    QString Refus;
};
FichierDemande OuvrirPourCharger(const QByteArray &nomLocal);

} // namespace tirlou
