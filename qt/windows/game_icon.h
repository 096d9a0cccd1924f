// Rollumo's icon, embedded in the program at every size it is drawn at,
// so that each window shows it without an installed icon theme.
#pragma once

#include <QIcon>

namespace rollumo {

QIcon gameIcon();

} // namespace rollumo
