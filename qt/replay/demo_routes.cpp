#include "qt/replay/demo_routes.h"

#include "shell/difficulty.h"

#include <QFile>

namespace rollumo {

std::optional<std::string> demoRoute(std::string_view difficulty)
{
    // The build writes an empty file where no route wins.
    QFile file(":/demo/" + QString::fromUtf8(difficulty.data(), static_cast<qsizetype>(difficulty.size())) + ".sim");
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) return std::nullopt;
    return bytes.toStdString();
}

std::string noDemoRouteLine(std::string_view difficulty, const std::vector<std::string>& withRoute)
{
    std::string line = "rollumo: --demo " + std::string(difficulty) + ": the game has no winning route at " +
                       std::string(difficulty);
    if (withRoute.empty()) return line + ", nor at any other difficulty";
    return line + " (it has one at " + wordsOr(withRoute) + ")";
}

std::string noDemoRouteLine(std::string_view difficulty)
{
    std::vector<std::string> withRoute;
    for (const Difficulty& row : kDifficulties)
        if (demoRoute(row.word)) withRoute.emplace_back(row.word);
    return noDemoRouteLine(difficulty, withRoute);
}

} // namespace rollumo
