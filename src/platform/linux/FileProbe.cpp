#include "platform/FileProbe.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <dirent.h>
#include <sys/stat.h>

namespace pw::platform
{
namespace
{
// A folder is read when it holds at least this many of the paths...
constexpr qsizetype kReadFrom = 8;
// ...and, by its size, at most this many entries for each of them: reading a
// large folder for a few of its files would cost more than looking them up.
constexpr qint64 kEntriesPerPath = 16;
// A folder's size for each entry it holds, at the least: file systems count
// a folder's size in blocks of entries (ext4) or bytes of names (tmpfs, btrfs).
constexpr qint64 kBytesPerEntry = 24;

bool isFile(QStringView path)
{
    return QFileInfo(path.toString()).isFile();
}

// Whether `path` is absolute with no ".", ".." or empty part: then its name
// in its folder is the part after the last slash.
bool isPlain(QStringView path)
{
    if (!path.startsWith(u'/'))
        return false;
    qsizetype partStart = 1;
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'/')
            continue;
        const QStringView part = path.sliced(partStart, i - partStart);
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
        partStart = i + 1;
    }
    return true;
}

bool worthReading(QStringView folder, qsizetype paths)
{
    if (paths < kReadFrom)
        return false;
    struct stat st {
    };
    if (stat(QFile::encodeName(folder.toString()).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return st.st_size / kBytesPerEntry <= kEntriesPerPath * paths;
}

// A folder entry's name as QFile::decodeName gives it, into `name`, whose
// buffer is reused: a folder of many files costs no allocation per file.
void decodeName(const char* bytes, QString& name)
{
    const qsizetype size = qsizetype(qstrlen(bytes));
    for (qsizetype i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            name = QFile::decodeName(QByteArray(bytes, size));
            return;
        }
    }
    name.resize(size);
    QChar* out = name.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QLatin1Char(bytes[i]);
}

// The plain paths of one folder: each distinct name with the first index
// that names it, plus one.
struct Folder {
    QStringView path;
    QHash<QStringView, qsizetype> names;
};

// Answers the paths of `folder` from one read of it, or false when it
// cannot be read.
bool readFolder(const Folder& folder, const QList<QStringView>& paths, QList<bool>& exists)
{
    DIR* dir = opendir(QFile::encodeName(folder.path.toString()).constData());
    if (!dir)
        return false;
    QString name;
    while (const dirent* e = readdir(dir)) {
        // Links and entries whose kind the file system does not tell may be
        // files; other kinds are not.
        if (e->d_type != DT_REG && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
            continue;
        decodeName(e->d_name, name);
        const auto it = folder.names.constFind(QStringView(name));
        if (it == folder.names.cend())
            continue;
        const qsizetype i = *it - 1;
        exists[i] = e->d_type == DT_REG || isFile(paths.at(i));
    }
    closedir(dir);
    return true;
}
} // namespace

QList<bool> filesExist(const QList<QStringView>& paths)
{
    QList<bool> exists(paths.size(), false);
    // For a path named before, the index that named it first; -1 otherwise.
    QList<qsizetype> sameAs(paths.size(), -1);
    // The plain paths by folder, found by their folder; the others are
    // looked up on their own.
    QList<Folder> folders;
    QHash<QStringView, qsizetype> folderIndex;
    // Distinct paths and names are kept with the first index that names
    // them, plus one, so that a new entry's 0 tells it new.
    QHash<QStringView, qsizetype> others;
    qsizetype last = -1;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QStringView path = paths.at(i);
        QHash<QStringView, qsizetype>* names = &others;
        QStringView name = path;
        if (isPlain(path)) {
            const qsizetype slash = path.lastIndexOf(u'/');
            const QStringView folder = path.first(std::max<qsizetype>(1, slash));
            name = path.sliced(slash + 1);
            // The paths of a group mostly come folder by folder.
            if (last < 0 || folders.at(last).path != folder) {
                qsizetype& index = folderIndex[folder];
                if (index == 0) {
                    folders.append(Folder{folder, {}});
                    index = folders.size();
                }
                last = index - 1;
            }
            names = &folders[last].names;
        }
        qsizetype& first = (*names)[name];
        if (first == 0)
            first = i + 1;
        else
            sameAs[i] = first - 1;
    }
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        exists[*it - 1] = isFile(paths.at(*it - 1));
    for (const Folder& folder : std::as_const(folders)) {
        if (worthReading(folder.path, folder.names.size()) && readFolder(folder, paths, exists))
            continue;
        for (const qsizetype first : folder.names)
            exists[first - 1] = isFile(paths.at(first - 1));
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (sameAs.at(i) >= 0)
            exists[i] = exists.at(sameAs.at(i));
    }
    return exists;
}
} // namespace pw::platform
