// Values chosen when the program is built: the two addresses (the CMake cache
// variables TIRLOU_ADRESSE_SITE and TIRLOU_ADRESSE_AUTEUR) and the version
// numbers of the project.
#pragma once

#include <QString>

namespace tirlou {

// The collection's web site, printed on every entry sheet and opened by the banner.
QString AdresseSite();
// The author's mail address, for the mail link.
QString AdresseAuteur();

struct VersionProgramme {
    int Majeure;
    int Mineure;
    int Revision;
};
VersionProgramme Version();

} // namespace tirlou
