/*
 * Looks up the winning routes kept as resources, one per difficulty word, and words the message
 * for a difficulty without one. A missing resource and an empty one both count as no route. The
 * shorter noDemoRouteLine() tries demoRoute() on each of demoDifficulties() and hands the words
 * that have one to the longer overload, which joins them with wordsOr().
 */
#include "qt/replay/demo_routes.h"

#include "shell/difficulty.h"

#include <QFile>

#include <algorithm>

namespace rollumo {

std::vector<std::string> demoDifficulties()
{
    std::vector<std::string> out(kDifficulties.size());
    std::transform(kDifficulties.begin(), kDifficulties.end(), out.begin(),
                   [](const Difficulty& row) { return std::string(row.word); });
    return out;
}

std::optional<std::string> demoRoute(std::string_view difficulty)
{
    // The build writes an empty file where no route wins.
    QFile file(":/demo/" + QString::fromUtf8(difficulty.data(), static_cast<qsizetype>(difficulty.size())) + ".sim");
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) return std::nullopt;
    return bytes.toStdString();
}

std::string wordsOr(const std::vector<std::string>& words)
{
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Only the last word gets "or": of three, the second (i = 1) follows ", " and the third (i
        // + 1 == 3) follows " or ".
        if (i > 0) out += i + 1 == words.size() ? " or " : ", ";
        out += words[i];
    }
    return out;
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
    for (std::string& word : demoDifficulties())
        if (demoRoute(word)) withRoute.push_back(std::move(word));
    return noDemoRouteLine(difficulty, withRoute);
}

} // namespace rollumo
