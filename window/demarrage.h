// What the viewer sets up once: before anything, how its memory is given
// back; after the application object is made and before the first widget,
// its style, its names, Qt's own texts in French, the fonts.
#pragma once

#include <QString>

namespace tirlou {

// Large blocks (a collection's pieces, the largest tables) are mapped each on
// its own and go back to the system when released. Left to itself, glibc
// raises that threshold when the first such block is released, and every
// later collection lands in its heap, where what a load frees is kept and
// fragments: five loads then held several megabytes more than one.
void PreparerMemoire();

// `idBureau` names the desktop entry (the window's WM_CLASS and the
// desktop's association of the window with it). No display name is set: a
// window manager would append it to every title.
void PreparerApplication(const QString &idBureau);

// Loads Qt's own French texts (file dialog, message boxes, context menus)
// from Qt's translations folder, whatever the system's language; nothing
// when they are not installed.
void TraduireQt();

} // namespace tirlou
