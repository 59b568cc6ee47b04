// Addresses chosen when the program is built (see the CMake cache variables
// TIRLOU_ADRESSE_SITE and TIRLOU_ADRESSE_AUTEUR).
#pragma once

#include <QString>

namespace tirlou {

// The collection's web site, printed on every entry sheet and opened by the banner.
QString AdresseSite();
// The author's mail address, for the mail link of the help box.
QString AdresseAuteur();

} // namespace tirlou
