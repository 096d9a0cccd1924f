// The game's fonts on this system: faces that Debian does not ship are
// drawn in a look-alike, and sizes in points are fixed to the twips grid.
#pragma once

#include "shell/controls.h"

#include <QFont>
#include <QStringList>

namespace rollumo {

// A point is 20 twips, so P points are P * 4/3 logical pixels on every
// display. Heights are whole pixels, so text keeps the same lines and
// cuts on every display.
int fontPixelSize(Single points);

QFont toQFont(const Font& font);

// The look-alikes tried in turn for a face the system lacks.
QStringList substitutesFor(std::string_view face);

// Registers the look-alikes with Qt's font matching; once per process.
void installFontSubstitutions();

} // namespace rollumo
