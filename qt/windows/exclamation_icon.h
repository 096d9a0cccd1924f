// The warning box's exclamation mark, drawn for the size it is asked at,
// in device pixels, so it is sharp at every scale.
#pragma once

#include <QIcon>

namespace rollumo {

QIcon exclamationIcon();

} // namespace rollumo
