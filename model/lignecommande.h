// The command lines of the programs, read by QCommandLineParser with its
// errors in French. Each byte of argv is one Latin-1 character, so that a
// file's name goes back to the very bytes it was given.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace tirlou {

// argv as the parser takes it: each byte one Latin-1 character.
QStringList MotsDeLaLigne(int argc, char **argv);

// Parses `mots`; on an error, returns it in French ("option inconnue
// « --x »"), else an empty text.
QString LireLigne(QCommandLineParser &lecteur, const QStringList &mots);

} // namespace tirlou
