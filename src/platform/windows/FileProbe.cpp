/*
 * Tells, for each path and in the same order, whether it is an existing file; a path given twice
 * is checked on disk once and its answer reused.
 */
#include "platform/FileProbe.h"

#include <QFileInfo>
#include <QHash>

namespace pw::platform
{
QList<bool> filesExist(const QList<QStringView>& paths)
{
    QList<bool> exists;
    exists.reserve(paths.size());
    QHash<QStringView, bool> seen;
    for (const QStringView path : paths) {
        auto it = seen.constFind(path);
        if (it == seen.cend())
            it = seen.insert(path, QFileInfo(path.toString()).isFile());
        exists << *it;
    }
    return exists;
}
} // namespace pw::platform
