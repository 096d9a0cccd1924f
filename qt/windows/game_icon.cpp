#include "qt/windows/game_icon.h"

#include <QDir>

namespace rollumo {

QIcon gameIcon()
{
    // The build renders the drawing into :/icons at each size.
    QIcon icon;
    const QDir dir(QStringLiteral(":/icons"));
    for (const QString& file : dir.entryList(QDir::Files)) icon.addFile(dir.filePath(file));
    return icon;
}

} // namespace rollumo
