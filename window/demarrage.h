// What the viewer sets up once, after the application object is made and
// before the first widget: its style, its names, Qt's own texts in French,
// the fonts.
#pragma once

#include <QString>

namespace tirlou {

// `idBureau` names the desktop entry (the window's WM_CLASS and the
// desktop's association of the window with it). No display name is set: a
// window manager would append it to every title.
void PreparerApplication(const QString &idBureau);

// Loads Qt's own French texts (file dialog, message boxes, context menus)
// from Qt's translations folder, whatever the system's language; nothing
// when they are not installed.
void TraduireQt();

} // namespace tirlou
