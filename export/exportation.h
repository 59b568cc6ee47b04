// A loaded collection written out to open formats: one JSON document, or one
// CSV line per entry, both UTF-8. docs/export.md describes both.
//
// Every text is decoded from Windows-1252 as it stands; encoded back, it is
// the file's bytes. Lyrics whose line ends are all CR LF are written with LF
// alone (and say so), any others exactly as stored.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "model/collection.h"
#include "model/lecture.h"
#include "export/sortieutf8.h"

namespace tirlou {

// The lyrics as exported: their text, and whether each LF of it stands for
// a CR LF of the file.
struct ParolesExportees {
    QString Texte;
    bool Crlf = false;
};
ParolesExportees ExporterParoles(QByteArrayView paroles);
// The file's bytes of exported lyrics; false when a character has no byte in
// Windows-1252.
bool ReprendreParoles(const ParolesExportees &p, QByteArray &sortie);

// The whole collection: the header, how reading went, the titles and every
// entry read, each field with its value (the genre, state, kind of show and
// channels with their names too).
void ExporterJson(const Collection &c, const RapportLecture &r, const Ecriture &ecrire);
QByteArray ExporterJson(const Collection &c, const RapportLecture &r);

// A header row, then one line per entry read: the fields a spreadsheet
// wants, RFC 4180 (CR LF between lines, a field quoted when it holds a
// comma, a quote or a line end, quotes doubled).
void ExporterCsv(const Collection &c, const Ecriture &ecrire);
QByteArray ExporterCsv(const Collection &c);

} // namespace tirlou
