// How long Qt waits on Wayland for the compositor's frame callbacks.
#pragma once

namespace rollumo {

// Once, before the first window is made. Off Wayland it changes nothing.
void keepCoveredWindowsShown();

} // namespace rollumo
