/*
 * Checks the theme lookup from several sides: the parser that turns an index.theme text into
 * directories with their sizes, scales, thresholds and types; the rule by which a directory
 * matches a size; the finder that names the one PNG Qt would draw, run over themes built in a
 * temporary folder and cached by gtk-update-icon-cache; and the cache reader against cut and
 * corrupted bytes. The ThemeFolders helpers must run in order: theme() writes the index and
 * pictures, cache() builds the cache, and age() backdates it. The last tests compare
 * extractFileIcon's pixels with Qt's own pixmaps, fitted to a square.
 */
#include "icons/IconFileParser.h"
#include "icons/IconProvider.h"
#include "icons/ThemeIconFinder.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace pw::platform;

namespace
{

TEST(ThemeIndex, ReadsTheDirectoriesTheThemeListsWithTheirSizes)
{
    // The text mixes LF and CRLF line ends, repeats a Size key and ends the Directories list with
    // a comma. It also lists "unlisted", which has no group of its own. Only the four names that
    // have a group are expected, in listed order, with the ScaledDirectories entry last.
    const QByteArray text = "# a comment\n"
                            "[Icon Theme]\n"
                            "Name=Test\n"
                            "Inherits=Parent, hicolor\n"
                            "Directories=48x48/apps,scalable/apps,unlisted,22x22/apps,\n"
                            "ScaledDirectories=48x48@2/apps\n"
                            "\n"
                            "[48x48/apps]\n"
                            "Size=48\n"
                            "Size=96\n"
                            "Type=Fixed\n"
                            "[scalable/apps]\r\n"
                            "Size=16\r\n"
                            "MinSize=8\r\n"
                            "MaxSize=512\r\n"
                            "Type=Scalable\r\n"
                            "[22x22/apps]\n"
                            "Size=22\n"
                            "[48x48@2/apps]\n"
                            "Size=48\n"
                            "Scale=2\n"
                            "Type=Fixed\n";
    const ThemeIndex index = parseThemeIndex(text);
    // Inherits is split at the commas, and the space after each comma is trimmed away.
    EXPECT_EQ(index.inherits, (QStringList{"Parent", "hicolor"}));
    ASSERT_EQ(index.directories.size(), 4);

    struct Expected {
        const char* path;
        int size, scale, minSize, maxSize, threshold;
        ThemeDirectory::Type type;
    };
    // Where no MinSize, MaxSize or Threshold is given, the expected values are the size itself for
    // both bounds and 2 for the threshold.
    const Expected expected[] = {
        // The first of a repeated key holds.
        {"48x48/apps", 48, 1, 48, 48, 2, ThemeDirectory::Type::Fixed},
        {"scalable/apps", 16, 1, 8, 512, 2, ThemeDirectory::Type::Scalable},
        // No type: a threshold of 2 around the size.
        {"22x22/apps", 22, 1, 22, 22, 2, ThemeDirectory::Type::Threshold},
        {"48x48@2/apps", 48, 2, 48, 48, 2, ThemeDirectory::Type::Fixed},
    };
    for (int i = 0; i < 4; ++i) {
        const ThemeDirectory& dir = index.directories.at(i);
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(dir.path, QString::fromLatin1(expected[i].path));
        EXPECT_EQ(dir.size, expected[i].size);
        EXPECT_EQ(dir.scale, expected[i].scale);
        EXPECT_EQ(dir.minSize, expected[i].minSize);
        EXPECT_EQ(dir.maxSize, expected[i].maxSize);
        EXPECT_EQ(dir.threshold, expected[i].threshold);
        EXPECT_EQ(dir.type, expected[i].type);
    }
    // An empty text gives no directories, and so does a text whose keys come before any [Icon
    // Theme] group, even when a matching directory group follows.
    EXPECT_TRUE(parseThemeIndex("").directories.isEmpty());
    EXPECT_TRUE(parseThemeIndex("Directories=a\n[a]\nSize=4\n").directories.isEmpty());
}

TEST(ThemeIndex, DirectoriesMatchSizesByTheirType)
{
    // Worked ranges: the threshold directory of 48 with threshold 3 accepts 45 to 51 and rejects
    // 44 and 52. The scalable one accepts 8 to 512 inclusive. The fixed ones accept only their
    // exact size, and only at their own scale, so "doubled" fails at scale 1.
    ThemeDirectory fixed{"f", 48, 1, 48, 48, 2, ThemeDirectory::Type::Fixed};
    ThemeDirectory scalable{"s", 16, 1, 8, 512, 2, ThemeDirectory::Type::Scalable};
    ThemeDirectory threshold{"t", 48, 1, 48, 48, 3, ThemeDirectory::Type::Threshold};
    ThemeDirectory doubled{"d", 48, 2, 48, 48, 2, ThemeDirectory::Type::Fixed};
    struct Case {
        const ThemeDirectory* dir;
        int size, scale;
        bool matches;
    };
    const Case cases[] = {
        {&fixed, 48, 1, true},     {&fixed, 47, 1, false},     {&fixed, 49, 1, false},
        {&fixed, 48, 2, false},    {&scalable, 8, 1, true},    {&scalable, 7, 1, false},
        {&scalable, 512, 1, true}, {&scalable, 513, 1, false}, {&threshold, 45, 1, true},
        {&threshold, 51, 1, true}, {&threshold, 44, 1, false}, {&threshold, 52, 1, false},
        {&doubled, 48, 2, true},   {&doubled, 48, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.dir->path.toStdString() << " at " << c.size << "@" << c.scale);
        EXPECT_EQ(directoryMatchesSize(*c.dir, c.size, c.scale), c.matches);
    }
}

// Themes in a temporary folder, with their icon caches made by the desktop's
// own tool.
class ThemeFolders : public ::testing::Test
{
protected:
    // Every helper writes under root_, so a temporary folder that could not be made stops the test
    // here.
    void SetUp() override { ASSERT_TRUE(root_.isValid()); }

    QString themes() const { return root_.filePath("icons"); }

    // Files ending in .png get an 8 by 8 red PNG and any other file a minimal SVG text. An empty
    // base puts the theme under themes(). A failed ASSERT inside this helper returns only from the
    // helper, not from the test.
    void theme(const QString& name, const QByteArray& index, const QStringList& files,
               const QString& base = {})
    {
        const QString folder = (base.isEmpty() ? themes() : base) + "/" + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        write(folder + "/index.theme", index);
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        for (const QString& file : files) {
            const QString path = folder + "/" + file;
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            if (file.endsWith(".png"))
                ASSERT_TRUE(picture.save(path, "PNG"));
            else
                write(path, "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>");
        }
    }

    // --force rebuilds the cache even when one exists. The test fails if the tool cannot run or
    // finish, exits with a nonzero code (its error output is shown), or leaves no icon-theme.cache
    // behind.
    void cache(const QString& folder)
    {
        QProcess tool;
        tool.start("gtk-update-icon-cache", {"--force", "--quiet", folder});
        ASSERT_TRUE(tool.waitForFinished()) << "gtk-update-icon-cache is needed for this test";
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        ASSERT_TRUE(QFileInfo::exists(folder + "/icon-theme.cache"));
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Moves a file's time back, so that its folder counts as newer.
    static void age(const QString& path)
    {
        // Setting the cache's modification time a day back leaves the theme folder newer than its
        // cache.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                     QFileDevice::FileModificationTime));
    }

    QTemporaryDir root_;
};

// Under the default threshold of 2, the 46 directory covers 44 to 48. So at 47 it is the only
// match for "two", while at 48 the fixed 48 directory matches too.
const QByteArray kChildIndex = "[Icon Theme]\nName=Child\nInherits=Parent\n"
                               "Directories=32x32/apps,46x46/apps,48x48/apps,scalable/apps\n"
                               "[32x32/apps]\nSize=32\nType=Fixed\n"
                               "[46x46/apps]\nSize=46\nType=Threshold\n"
                               "[48x48/apps]\nSize=48\nType=Fixed\n"
                               "[scalable/apps]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n";
const QByteArray kParentIndex = "[Icon Theme]\nName=Parent\nDirectories=48x48/apps\n"
                                "[48x48/apps]\nSize=48\nType=Fixed\n";

TEST_F(ThemeFolders, FindsTheOnePngThatQtWouldDraw)
{
    theme("Child", kChildIndex,
          {"32x32/apps/one.png", "48x48/apps/one.png", "48x48/apps/two.png", "46x46/apps/two.png",
           "scalable/apps/vector.svg", "48x48/apps/vector-doc.png", "32x32/apps/small.png",
           "48x48/apps/app.png"});
    theme("Parent", kParentIndex,
          {"48x48/apps/inherited.png", "48x48/apps/small.png", "48x48/apps/app-extra.png"});
    cache(themes() + "/Child");
    cache(themes() + "/Parent");
    // Only themes() is searched, with Child as the theme, and Parent is reached through Child's
    // Inherits line.
    ThemeIconFinder finder({themes()}, "Child");

    const QString child = themes() + "/Child/";
    struct Case {
        const char* name;
        int size;
        QString file; // empty: no certain answer
    };
    const Case cases[] = {
        {"one", 48, child + "48x48/apps/one.png"},
        {"one", 32, child + "32x32/apps/one.png"},
        // No PNG fits: Qt picks the nearest or scales a vector picture.
        {"one", 100, {}},
        {"one", 16, {}},
        // Two PNGs fit 47 (46 within its threshold, and 48 does not: Fixed).
        {"two", 47, child + "46x46/apps/two.png"},
        {"two", 48, {}},
        {"vector", 48, {}},
        {"inherited", 48, themes() + "/Parent/48x48/apps/inherited.png"},
        // The first theme that has the name at all decides, even at another size.
        {"small", 48, {}},
        // The child has a shorter form of the name, which Qt may prefer.
        {"app-extra", 48, {}},
        {"missing", 48, {}},
        {"", 48, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.size);
        const std::optional<QString> found = finder.pngFor(c.name, c.size);
        // gtest evaluates the streamed message only when the expectation fails, so *found is read
        // only when it holds a value.
        if (c.file.isEmpty())
            EXPECT_FALSE(found) << found->toStdString();
        else
            EXPECT_EQ(found.value_or("(none)"), c.file);
    }
}

TEST_F(ThemeFolders, AnswersNothingWithoutAFreshCacheOrWithTheThemeInTwoPlaces)
{
    theme("Child", kChildIndex, {"48x48/apps/one.png"});
    // A new finder is built for each step, so each answer reflects the files as they stand at that
    // point.
    EXPECT_FALSE(ThemeIconFinder({themes()}, "Child").pngFor("one", 48)) << "no cache";

    cache(themes() + "/Child");
    EXPECT_TRUE(ThemeIconFinder({themes()}, "Child").pngFor("one", 48));

    // Pictures added after the cache was made may change the answer.
    age(themes() + "/Child/icon-theme.cache");
    EXPECT_FALSE(ThemeIconFinder({themes()}, "Child").pngFor("one", 48)) << "stale cache";
    cache(themes() + "/Child");

    // A second search folder holding another Child theme makes the same theme name appear in two
    // places.
    const QString second = root_.filePath("more-icons");
    theme("Child", kChildIndex, {"48x48/apps/one.png"}, second);
    EXPECT_FALSE(ThemeIconFinder({themes(), second}, "Child").pngFor("one", 48)) << "two places";
}

TEST_F(ThemeFolders, DamagedCachesGiveNoEntriesAndNoCrash)
{
    theme("Child", kChildIndex, {"48x48/apps/one.png", "32x32/apps/one.png", "48x48/apps/two.png"});
    cache(themes() + "/Child");
    QFile file(themes() + "/Child/icon-theme.cache");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();

    // The untouched cache must parse. "one" has two entries, for the 32 and 48 folders, and its
    // first entry is marked as PNG, not SVG.
    const IconCacheReader reader(good);
    ASSERT_TRUE(reader.isValid());
    const auto one = reader.lookup("one");
    ASSERT_TRUE(one);
    ASSERT_EQ(one->size(), 2);
    EXPECT_TRUE(one->at(0).png && !one->at(0).svg);
    EXPECT_FALSE(reader.lookup("three"));

    // Every cut and every byte set to 0xff: whatever is read stays inside.
    for (qsizetype cut = 0; cut < good.size(); ++cut) {
        // Every prefix, from empty to one byte short, is read. The lookups only have to return
        // without crashing, so their results are not checked.
        const IconCacheReader damaged(good.left(cut));
        damaged.lookup("one");
        damaged.lookup("two");
    }
    // For each single byte set to 0xff, any image that is returned must point into the reader's
    // own directory list.
    for (qsizetype at = 0; at < good.size(); ++at) {
        QByteArray bytes = good;
        bytes[at] = char(0xff);
        const IconCacheReader damaged(bytes);
        for (const char* name : {"one", "two", "three"}) {
            for (const CachedImage& image : damaged.lookup(name).value_or(QList<CachedImage>{}))
                EXPECT_TRUE(damaged.directories().contains(image.directory));
        }
    }
}

// Pictures larger than the size asked for are made smaller as Qt makes them,
// opaque ones and translucent ones alike.
TEST_F(ThemeFolders, LargerPicturesShrinkAsQtShrinksThem)
{
    // With no Type line but a Threshold of 4, the 48 directory covers 44 to 52, so both 45 and 48
    // find these pictures.
    theme("Sizes",
          "[Icon Theme]\nName=Sizes\nDirectories=48x48/apps\n"
          "[48x48/apps]\nSize=48\nThreshold=4\n",
          {});
    const QString folder = themes() + "/Sizes/48x48/apps/";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const bool opaque : {true, false}) {
        // The 51 by 50 picture is larger than both sizes asked for and not square. Its channels
        // vary with position, so any scaling difference shows in the pixels. The alpha of the
        // translucent one runs from 40 to 240.
        QImage picture(51, 50, QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y,
                                 qRgba(x * 5, y * 5, (x * y) % 256, opaque ? 255 : 40 + x * 4));
        }
        ASSERT_TRUE(picture.save(folder + (opaque ? "opaque.png" : "clear.png"), "PNG"));
    }
    cache(themes() + "/Sizes");

    // Qt's theme search paths and name are global, so they are saved here and restored after the
    // loops.
    const QStringList paths = QIcon::themeSearchPaths();
    const QString name = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes()});
    QIcon::setThemeName("Sizes");
    const QString entry = root_.filePath("entry.desktop");
    for (const char* icon : {"opaque", "clear"}) {
        for (const int size : {45, 48}) {
            SCOPED_TRACE(testing::Message() << icon << " at " << size);
            // The finder must answer for this name and size, so each comparison covers a picture
            // the finder finds.
            ASSERT_TRUE(ThemeIconFinder({themes()}, "Sizes").pngFor(icon, size));
            // The desktop entry names the icon. extractFileIcon's result must equal Qt's pixmap at
            // device pixel ratio 1, fitted to a square of the same size.
            write(entry, QByteArray("[Desktop Entry]\nIcon=") + icon + "\n");
            const QPixmap qt = QIcon::fromTheme(icon).pixmap(QSize(size, size), 1.0);
            EXPECT_EQ(extractFileIcon(entry, size), iconfile::fitToSquare(qt.toImage(), size));
        }
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(name);
}

// The installed theme, read the quick way and through Qt: the same pixels.
TEST(InstalledTheme, QuickPicturesEqualQtsPixelForPixel)
{
    QTemporaryDir dir;
    const QString entry = dir.filePath("entry.desktop");
    // Each call overwrites the one entry file with the given icon name before extracting.
    const auto iconOf = [&entry](const QString& name, int size) {
        QFile file(entry);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Desktop Entry]\nIcon=" + name.toUtf8() + "\n");
        file.close();
        return extractFileIcon(entry, size);
    };
    // Sets up the theme as the dock does.
    iconOf("text-x-generic", 48);
    // The test depends on an icon theme being installed, and that theme must be set after the
    // first extraction.
    ASSERT_FALSE(QIcon::themeName().isEmpty());

    // The base names of the PNGs under each search path's 48x48 folder of the current theme are
    // collected. Duplicates are removed, the list is sorted and cut to the first 120, and at least
    // 20 must remain.
    QStringList names;
    for (const QString& path : QIcon::themeSearchPaths()) {
        QDirIterator it(path + "/" + QIcon::themeName() + "/48x48", {"*.png"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names.append(QFileInfo(it.next()).completeBaseName());
    }
    names.removeDuplicates();
    names.sort();
    names = names.mid(0, 120);
    ASSERT_GE(names.size(), 20) << "the installed theme has few 48-pixel pictures";

    ThemeIconFinder finder(QIcon::themeSearchPaths(), QIcon::themeName());
    // quick counts the names the finder answers at 48, and at least half of the names must be
    // answered.
    int quick = 0;
    for (const QString& name : std::as_const(names)) {
        // Each name is compared at sizes below and above 48, with Qt's pixmap at device pixel
        // ratio 1.
        for (const int size : {16, 24, 32, 48, 64, 100}) {
            SCOPED_TRACE(testing::Message() << name.toStdString() << " at " << size);
            if (size == 48 && finder.pngFor(name, size))
                ++quick;
            const QPixmap qt = QIcon::fromTheme(name).pixmap(QSize(size, size), 1.0);
            ASSERT_FALSE(qt.isNull());
            EXPECT_EQ(iconOf(name, size), iconfile::fitToSquare(qt.toImage(), size));
        }
    }
    EXPECT_GE(quick, names.size() / 2) << "the quick way answered for few names";

    // A picture read the quick way is read once: every file of a type shares it.
    for (const QString& name : std::as_const(names)) {
        if (finder.pngFor(name, 48)) {
            // Two extractions with the same cacheKey share their image data. Checking the first
            // name the finder answers is enough, so the loop stops there.
            EXPECT_EQ(iconOf(name, 48).cacheKey(), iconOf(name, 48).cacheKey());
            break;
        }
    }
}

} // namespace
