// The opening of a collection file for a load, shared by the open command,
// the command line and the drop. It goes through a function that a test can
// replace, so that tests hand a file's bytes over as slowly as a network
// folder would.
#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

#include "model/lecture.h"

namespace tirlou {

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
