#include "qt/game_icon.h"

#include <QDir>

#include <algorithm>

namespace rollumo {

QIcon gameIcon()
{
    // The build renders the drawing into :/icons as SIZE.png. They go in
    // smallest first: at 2x, with a large one first, X11 windows were left
    // with no icon at all.
    const QDir dir(QStringLiteral(":/icons"));
    QStringList files = dir.entryList(QDir::Files);
    std::sort(files.begin(), files.end(),
              [](const QString& a, const QString& b) { return a.section(u'.', 0, 0).toInt() < b.section(u'.', 0, 0).toInt(); });
    QIcon icon;
    for (const QString& file : files) icon.addFile(dir.filePath(file));
    return icon;
}

} // namespace rollumo
