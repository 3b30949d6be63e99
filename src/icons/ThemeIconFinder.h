#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QFile;

// A quick way to the picture file of a named theme icon, for the common case:
// a theme that ships the icon as a PNG of the size asked for. It reads the
// themes' index files and their icon caches (icon-theme.cache, the table of
// which directories hold which names that the desktop's tools keep beside
// every installed theme), so that finding an icon costs a hash lookup instead
// of a file test per directory, and the picture can be read as the PNG it is
// without asking every image format plugin about it.
//
// It answers only where the answer is certain to be the file that Qt's own
// theme lookup draws at that size: a theme in one folder, with a cache as new
// as its folders, and exactly one PNG matching the size among the name's
// pictures in the first theme of the chain that has the name at all. In every
// other case (no cache, a theme spread over several folders, two PNGs that
// fit, only a vector picture, a name found only by shortening it at a dash)
// it gives no answer and the caller asks Qt.
namespace pw::platform
{

// One picture directory of a theme, as its index file describes it.
struct ThemeDirectory {
    enum class Type { Fixed, Scalable, Threshold };
    QString path;
    int size = 0;
    int scale = 1;
    int minSize = 0;
    int maxSize = 0;
    int threshold = 2;
    Type type = Type::Threshold;
};

// The part of a theme's index.theme that choosing a picture needs.
struct ThemeIndex {
    QStringList inherits;
    QList<ThemeDirectory> directories;
};

// Parses the text of an index.theme. Directories listed without a group of
// their own are left out; a missing Size counts as 0.
ThemeIndex parseThemeIndex(const QByteArray& text);

// Whether pictures of dir are meant for size x size at scale.
bool directoryMatchesSize(const ThemeDirectory& dir, int size, int scale);

// An icon cache's entry for one name: each directory that holds a picture of
// it, with the file kinds found there.
struct CachedImage {
    QString directory;
    bool png = false;
    bool svg = false;
};

// Reads an icon-theme.cache. Every offset is checked against the data, so a
// damaged cache gives no entries rather than a crash.
class IconCacheReader
{
public:
    // data must stay as it is while the reader is used.
    explicit IconCacheReader(QByteArray data);
    bool isValid() const { return valid_; }
    QStringList directories() const { return directories_; }
    // Null when the cache does not list the name.
    std::optional<QList<CachedImage>> lookup(const QString& name) const;

private:
    quint32 read32(quint32 offset, bool& ok) const;
    quint16 read16(quint32 offset, bool& ok) const;
    std::optional<QByteArray> string(quint32 offset) const;

    QByteArray data_;
    QStringList directories_;
    bool valid_ = false;
};

class ThemeIconFinder
{
public:
    // searchPaths: the folders that hold themes, in Qt's order; theme: the
    // theme Qt looks in first.
    ThemeIconFinder(QStringList searchPaths, QString theme);

    // The PNG file that Qt's theme lookup would draw for name at size x size
    // and scale 1, where that is certain; null otherwise.
    std::optional<QString> pngFor(const QString& name, int size);

private:
    struct Theme {
        bool usable = false;
        QString folder;
        QStringList inherits;
        QHash<QString, ThemeDirectory> directories;
        // The cache is read where it lies, mapped: only the pages a lookup
        // touches take memory.
        std::shared_ptr<QFile> cacheFile;
        std::optional<IconCacheReader> cache;
    };
    enum class Outcome { Found, Absent, Unsure };

    const Theme& theme(const QString& name);
    Theme loadTheme(const QString& name) const;
    Outcome search(const QString& themeName, const QString& name, int size, QStringList& visited,
                   QString& file);

    QStringList searchPaths_;
    QString theme_;
    QHash<QString, Theme> themes_;
};

} // namespace pw::platform
