/*
 * Turns the host's callbacks into lines of text on `out_`, prefixed `event: ` or, for an error,
 * `fatal: `.
 */
#include "script/headless_host.h"

#include "script/value_text.h"
#include "shell/screen.h"

namespace rollumo {

void HeadlessHost::screenLoaded(Screen& screen) { out_ << "event: load " << screen.name() << '\n'; }

void HeadlessHost::screenShown(Screen& screen) { out_ << "event: show " << screen.name() << '\n'; }

void HeadlessHost::screenUnloaded(Screen& screen) { out_ << "event: unload " << screen.name() << '\n'; }

void HeadlessHost::messageBox(std::string_view text, std::string_view title, int style)
{
    out_ << "event: msgbox " << quoted(text) << ' ' << quoted(title) << ' ' << style << '\n';
}

void HeadlessHost::programEnded() { out_ << "event: end\n"; }

void HeadlessHost::fatalError(std::string_view message)
{
    // An empty message still gives words after the prefix: the line reads `fatal: fatal error`.
    out_ << "fatal: " << (message.empty() ? std::string_view("fatal error") : message) << '\n';
}

} // namespace rollumo
