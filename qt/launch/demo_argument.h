// --demo [DIFFICULTY]: an option whose word may follow it or be left out,
// which QCommandLineParser has no form for. It is taken out of the
// arguments before they are parsed: --demo=WORD and --demo WORD (a word
// that is not an option) lose their word, and --demo stays for the parser.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace rollumo {

struct DemoArgument {
    bool hasWord = false; // false: --demo alone
    QString word;
};

// What --demo was given with; nullopt when there is no --demo. `takesValue` holds the names (without dashes)
// of the options that take the next argument as their value, so that a
// value that reads "--demo" is not taken for the option.
std::optional<DemoArgument> takeDemoArgument(QStringList& arguments, const QStringList& takesValue);

} // namespace rollumo
