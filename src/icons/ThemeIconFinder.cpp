#include "icons/ThemeIconFinder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace pw::platform
{

namespace
{

// Index files and icon caches are small; anything larger is not one.
constexpr qint64 kMaxIndexBytes = 4 * 1024 * 1024;
constexpr qint64 kMaxCacheBytes = 64 * 1024 * 1024;
constexpr quint32 kNoEntry = 0xFFFFFFFFu;
// Picture kinds an icon cache records per directory.
constexpr quint16 kHasPng = 4;
constexpr quint16 kHasSvg = 2;

QByteArray readFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > limit)
        return {};
    return file.readAll();
}

int toInt(const QByteArray& value, int fallback)
{
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    return ok ? number : fallback;
}

QStringList splitList(const QByteArray& value)
{
    QStringList items;
    for (const QByteArray& item : value.split(',')) {
        const QByteArray trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items.append(QString::fromUtf8(trimmed));
    }
    return items;
}

// The name hash of icon caches: h = h * 31 + c over the name's bytes, taken
// as signed chars.
quint32 cacheHash(const QByteArray& name)
{
    if (name.isEmpty())
        return 0;
    quint32 h = quint32(qint32(static_cast<signed char>(name.at(0))));
    for (qsizetype i = 1; i < name.size(); ++i)
        h = (h << 5) - h + quint32(qint32(static_cast<signed char>(name.at(i))));
    return h;
}

} // namespace

ThemeIndex parseThemeIndex(const QByteArray& text)
{
    // One pass over the lines, keeping only the keys that matter, per group.
    struct Group {
        QByteArray size, scale, minSize, maxSize, threshold, type;
    };
    QHash<QByteArray, Group> groups;
    QByteArray inherits, directories, scaledDirectories;
    QByteArray group;
    Group* current = nullptr;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = QByteArrayView(text).sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            group = line.sliced(1, line.size() - 2).toByteArray();
            current = group == "Icon Theme" ? nullptr : &groups[group];
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0 || group.isEmpty())
            continue;
        const QByteArrayView key = line.first(equals).trimmed();
        const QByteArrayView value = line.sliced(equals + 1).trimmed();
        // The first of a repeated key holds, as in the desktop's readers.
        const auto keep = [&value](QByteArray& field) {
            if (field.isNull())
                field = value.isEmpty() ? QByteArray("") : value.toByteArray();
        };
        if (!current) {
            if (key == "Inherits")
                keep(inherits);
            else if (key == "Directories")
                keep(directories);
            else if (key == "ScaledDirectories")
                keep(scaledDirectories);
        } else if (key == "Size") {
            keep(current->size);
        } else if (key == "Scale") {
            keep(current->scale);
        } else if (key == "MinSize") {
            keep(current->minSize);
        } else if (key == "MaxSize") {
            keep(current->maxSize);
        } else if (key == "Threshold") {
            keep(current->threshold);
        } else if (key == "Type") {
            keep(current->type);
        }
    }

    ThemeIndex index;
    index.inherits = splitList(inherits);
    const QStringList listed = splitList(directories) + splitList(scaledDirectories);
    for (const QString& path : listed) {
        const auto found = groups.constFind(path.toUtf8());
        if (found == groups.cend())
            continue;
        ThemeDirectory dir;
        dir.path = path;
        dir.size = toInt(found->size, 0);
        dir.scale = toInt(found->scale, 1);
        dir.minSize = toInt(found->minSize, dir.size);
        dir.maxSize = toInt(found->maxSize, dir.size);
        dir.threshold = toInt(found->threshold, 2);
        dir.type = found->type == "Fixed"      ? ThemeDirectory::Type::Fixed
                   : found->type == "Scalable" ? ThemeDirectory::Type::Scalable
                                               : ThemeDirectory::Type::Threshold;
        index.directories.append(dir);
    }
    return index;
}

bool directoryMatchesSize(const ThemeDirectory& dir, int size, int scale)
{
    if (dir.scale != scale)
        return false;
    switch (dir.type) {
    case ThemeDirectory::Type::Fixed:
        return size == dir.size;
    case ThemeDirectory::Type::Scalable:
        return size >= dir.minSize && size <= dir.maxSize;
    case ThemeDirectory::Type::Threshold:
        return size >= dir.size - dir.threshold && size <= dir.size + dir.threshold;
    }
    return false;
}

// ---- the icon cache ----------------------------------------------------------
// Layout (all numbers big-endian): a header of major and minor version (16
// bits each), the offset of the hash table and the offset of the directory
// list (32 bits each). The directory list is a count and that many offsets of
// NUL-terminated names. The hash table is a bucket count and that many
// offsets of chains of icons; an icon is the offset of the next in its chain,
// the offset of its name and the offset of its image list; an image list is
// a count and per image a directory index and flags (16 bits each) and the
// offset of extra data.

IconCacheReader::IconCacheReader(QByteArray data) : data_(std::move(data))
{
    bool ok = true;
    if (data_.size() < 12 || read16(0, ok) != 1)
        return;
    const quint32 list = read32(8, ok);
    const quint32 count = read32(list, ok);
    // Each entry takes 4 bytes, so a count beyond the data is damage.
    if (!ok || qint64(count) * 4 > data_.size())
        return;
    QStringList directories;
    directories.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const std::optional<QByteArray> name = string(read32(list + 4 + 4 * i, ok));
        if (!ok || !name)
            return;
        directories.append(QString::fromUtf8(*name));
    }
    // A damaged list leaves the reader invalid and empty, never half read.
    directories_ = std::move(directories);
    valid_ = true;
}

quint32 IconCacheReader::read32(quint32 offset, bool& ok) const
{
    if (qint64(offset) + 4 > data_.size()) {
        ok = false;
        return 0;
    }
    const auto* p = reinterpret_cast<const uchar*>(data_.constData()) + offset;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 IconCacheReader::read16(quint32 offset, bool& ok) const
{
    if (qint64(offset) + 2 > data_.size()) {
        ok = false;
        return 0;
    }
    const auto* p = reinterpret_cast<const uchar*>(data_.constData()) + offset;
    return quint16((p[0] << 8) | p[1]);
}

std::optional<QByteArray> IconCacheReader::string(quint32 offset) const
{
    if (qint64(offset) >= data_.size())
        return std::nullopt;
    const qsizetype end = data_.indexOf('\0', offset);
    if (end < 0)
        return std::nullopt;
    return data_.mid(offset, end - offset);
}

std::optional<QList<CachedImage>> IconCacheReader::lookup(const QString& name) const
{
    if (!valid_)
        return std::nullopt;
    const QByteArray key = name.toUtf8();
    bool ok = true;
    const quint32 hash = read32(4, ok);
    const quint32 buckets = read32(hash, ok);
    if (!ok || buckets == 0)
        return std::nullopt;
    quint32 icon = read32(hash + 4 + 4 * (cacheHash(key) % buckets), ok);
    const QStringList& dirs = directories_;
    // A chain longer than the data could hold icons is a loop.
    for (qint64 steps = 0; ok && icon != kNoEntry && steps * 12 <= data_.size(); ++steps) {
        const std::optional<QByteArray> iconName = string(read32(icon + 4, ok));
        if (ok && iconName && *iconName == key) {
            const quint32 images = read32(icon + 8, ok);
            const quint32 count = read32(images, ok);
            if (!ok || qint64(count) * 8 > data_.size())
                return std::nullopt;
            QList<CachedImage> found;
            for (quint32 i = 0; i < count; ++i) {
                const quint16 dir = read16(images + 4 + 8 * i, ok);
                const quint16 flags = read16(images + 6 + 8 * i, ok);
                if (!ok || dir >= dirs.size())
                    return std::nullopt;
                found.append({dirs.at(dir), (flags & kHasPng) != 0, (flags & kHasSvg) != 0});
            }
            return found;
        }
        icon = read32(icon, ok);
    }
    return std::nullopt;
}

// ---- the finder ----------------------------------------------------------------

ThemeIconFinder::ThemeIconFinder(QStringList searchPaths, QString theme)
    : searchPaths_(std::move(searchPaths)), theme_(std::move(theme))
{
}

ThemeIconFinder::Theme ThemeIconFinder::loadTheme(const QString& name) const
{
    Theme theme;
    // Qt draws on every search path's folder of the theme; one alone keeps
    // the answer certain.
    for (const QString& path : searchPaths_) {
        const QString folder = path + QLatin1Char('/') + name;
        if (QFileInfo(folder).isDir()) {
            if (!theme.folder.isEmpty())
                return {};
            theme.folder = folder;
        }
    }
    if (theme.folder.isEmpty())
        return {};

    // Without a cache nothing is certain: the index is not even read then.
    // A cache older than its theme folder or any folder it lists may miss
    // pictures added since.
    const QString cachePath = theme.folder + QStringLiteral("/icon-theme.cache");
    const QFileInfo cacheInfo(cachePath);
    if (!cacheInfo.isFile())
        return {};
    const QDateTime cacheTime = cacheInfo.lastModified();
    auto cacheFile = std::make_shared<QFile>(cachePath);
    if (!cacheFile->open(QIODevice::ReadOnly) || cacheFile->size() > kMaxCacheBytes)
        return {};
    const uchar* mapped = cacheFile->map(0, cacheFile->size());
    if (!mapped)
        return {};
    IconCacheReader cache(
        QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), cacheFile->size()));
    if (!cache.isValid() || QFileInfo(theme.folder).lastModified() > cacheTime)
        return {};
    for (const QString& dir : cache.directories()) {
        if (QFileInfo(theme.folder + QLatin1Char('/') + dir).lastModified() > cacheTime)
            return {};
    }

    const QString indexPath = theme.folder + QStringLiteral("/index.theme");
    const ThemeIndex index = parseThemeIndex(readFile(indexPath, kMaxIndexBytes));
    if (index.directories.isEmpty())
        return {};
    theme.inherits = index.inherits;
    for (const ThemeDirectory& dir : index.directories)
        theme.directories.insert(dir.path, dir);
    theme.cacheFile = std::move(cacheFile);
    theme.cache = std::move(cache);
    theme.usable = true;
    return theme;
}

const ThemeIconFinder::Theme& ThemeIconFinder::theme(const QString& name)
{
    auto found = themes_.find(name);
    if (found == themes_.end())
        found = themes_.insert(name, loadTheme(name));
    return *found;
}

ThemeIconFinder::Outcome ThemeIconFinder::search(const QString& themeName, const QString& name,
                                                 int size, QStringList& visited, QString& file)
{
    visited.append(themeName);
    const Theme& current = theme(themeName);
    if (!current.usable)
        return Outcome::Unsure;

    // The name's pictures in this theme, in directories its index knows.
    const auto images = [&current](const QString& key) {
        QList<CachedImage> known;
        for (const CachedImage& image : current.cache->lookup(key).value_or(QList<CachedImage>{})) {
            if ((image.png || image.svg) && current.directories.contains(image.directory))
                known.append(image);
        }
        return known;
    };

    const QList<CachedImage> pictures = images(name);
    if (!pictures.isEmpty()) {
        // A PNG that fits the size comes before every other picture.
        QString match;
        for (const CachedImage& image : pictures) {
            if (!image.png ||
                !directoryMatchesSize(current.directories.value(image.directory), size, 1))
                continue;
            if (!match.isEmpty())
                return Outcome::Unsure;
            match = image.directory;
        }
        if (match.isEmpty())
            return Outcome::Unsure;
        file = current.folder + QLatin1Char('/') + match + QLatin1Char('/') + name +
               QStringLiteral(".png");
        return Outcome::Found;
    }
    // A shorter name (up to a dash) found here may be preferred to the whole
    // name in an inherited theme.
    for (qsizetype dash = name.lastIndexOf(QLatin1Char('-')); dash > 0;
         dash = name.lastIndexOf(QLatin1Char('-'), dash - 1)) {
        if (!images(name.left(dash)).isEmpty())
            return Outcome::Unsure;
    }
    const QStringList parents = current.inherits;
    for (const QString& parent : parents) {
        if (visited.contains(parent))
            continue;
        const Outcome outcome = search(parent, name, size, visited, file);
        if (outcome != Outcome::Absent)
            return outcome;
    }
    return Outcome::Absent;
}

std::optional<QString> ThemeIconFinder::pngFor(const QString& name, int size)
{
    if (name.isEmpty() || theme_.isEmpty() || size < 1)
        return std::nullopt;
    QStringList visited;
    QString file;
    if (search(theme_, name, size, visited, file) != Outcome::Found)
        return std::nullopt;
    return file;
}

} // namespace pw::platform
