/*
 * Walks the arguments once and edits them in place, so that the parser later sees --demo as a
 * plain flag; a second --demo overwrites the first one's word, and the caller refuses the pair.
 */
#include "qt/launch/demo_argument.h"

#include "shell/difficulty.h"

namespace rollumo {

namespace {
// A difficulty is named in any case; it goes on as the table spells it.
QString tableWord(const QString& word)
{
    // An unknown word passes through unchanged, so the caller can report it as typed.
    const std::optional<std::size_t> row = difficultyOf(word.toStdString());
    if (!row) return word;
    const std::string_view name = kDifficulties[*row].word;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}
} // namespace

std::optional<DemoArgument> takeDemoArgument(QStringList& arguments, const QStringList& takesValue)
{
    std::optional<DemoArgument> demo;
    // Qt's options take one dash as well as two.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString arg = arguments[i];
        if (arg == "--") break;
        if (!arg.startsWith('-') || arg == "-") continue;
        const QString bare = arg.mid(arg.startsWith("--") ? 2 : 1);
        const qsizetype equals = bare.indexOf('=');
        const QString name = bare.left(equals);
        if (name != "demo") {
            // Steps over the value: in '--record --demo' the second word is a file name.
            if (equals < 0 && takesValue.contains(name)) ++i;
            continue;
        }
        if (equals >= 0) {
            demo = DemoArgument{true, tableWord(bare.mid(equals + 1))};
            // Cutting the original argument keeps its dashes: '-demo=hard' becomes '-demo'.
            arguments[i] = arg.left(arg.indexOf('='));
        } else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith('-')) {
            demo = DemoArgument{true, tableWord(arguments[i + 1])};
            arguments.removeAt(i + 1);
        } else {
            demo = DemoArgument{};
        }
    }
    return demo;
}

} // namespace rollumo
