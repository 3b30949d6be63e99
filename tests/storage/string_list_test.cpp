/*
 * Tests that TStringList reads a text file by taking off one leading UTF-8, UTF-16LE or UTF-16BE
 * mark and splitting at CR LF, CR or LF, and writes every line ending in CR LF with no mark. Each
 * test writes bytes into the fixture's folder dir_, then calls LoadFromFile or SaveToFile and
 * compares lines, bytes and the folder's listing from entries(). A failed load returns false and
 * empties the list, while a failed save throws pw::Error and touches no other file. decodeLines is
 * checked against splitting the fully decoded text, under both the host's code page and
 * Windows-1252.
 */
#include "FileTestSupport.h"
#include "core/Errors.h"
#include "storage/StringList.h"
#include "storage/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

using namespace Qt::StringLiterals;

namespace
{

using pw::test::readBytes;
using pw::test::writeBytes;

QByteArray encoded(QStringConverter::Encoding encoding, const QString& text)
{
    // An encoder built from only an encoding writes no byte order mark, so the cases below put
    // each mark in front themselves.
    QStringEncoder encoder(encoding);
    return encoder(text);
}

class StringListTest : public pw::test::TempDirTest
{
protected:
    // The default name is the one the entries() checks expect to be the only thing left in the
    // folder.
    QString path(const QString& name = u"PondwillowPath0.txt"_s) const
    {
        return dir_.filePath(name);
    }
};

TEST_F(StringListTest, LoadSplitsLinesAtAnyBreak)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    // A final break ends the last line without adding an empty one. CR LF counts as one break, but
    // LF then CR counts as two, so "a\n\rb" gives a, "" and b. An empty file, or one holding only
    // a mark, gives no lines, while a lone break gives one empty line.
    const Case cases[] = {
        {"CR LF", "a,b,\r\nc,,\r\n", {u"a,b,"_s, u"c,,"_s}},
        {"CR", "a,b,\rc,,\r", {u"a,b,"_s, u"c,,"_s}},
        {"LF", "a,b,\nc,,\n", {u"a,b,"_s, u"c,,"_s}},
        {"no final break", "a,b,\r\nc,,", {u"a,b,"_s, u"c,,"_s}},
        {"two breaks make an empty line", "a\r\n\r\nb\r\n", {u"a"_s, u""_s, u"b"_s}},
        {"LF then CR LF", "a\n\r\nb", {u"a"_s, u""_s, u"b"_s}},
        {"LF then CR", "a\n\rb", {u"a"_s, u""_s, u"b"_s}},
        {"a break alone", "\r\n", {u""_s}},
        {"empty file", "", {}},
        {"spaces kept", " a \t\r\n", {u" a \t"_s}},
        {"UTF-8 mark",
         "\xEF\xBB\xBF" + u"C:\\メモ.txt,,\r\nx"_s.toUtf8(),
         {u"C:\\メモ.txt,,"_s, u"x"_s}},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", {}},
        {"UTF-16LE mark",
         "\xFF\xFE" + encoded(QStringConverter::Utf16LE, u"C:\\メモ.txt,,\r\nx\n"_s),
         {u"C:\\メモ.txt,,"_s, u"x"_s}},
        {"UTF-16BE mark",
         "\xFE\xFF" + encoded(QStringConverter::Utf16BE, u"C:\\メモ.txt,,\ry"_s),
         {u"C:\\メモ.txt,,"_s, u"y"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(), c.bytes);
        // Starting from "stale" shows that a load replaces the list rather than appending to it.
        TStringList list{u"stale"_s};
        EXPECT_TRUE(list.LoadFromFile(path()));
        EXPECT_EQ(list, c.lines);
    }
}

TEST_F(StringListTest, LoadOfAMissingFileOrADirectoryFails)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir(u"folder"_s));
    // A missing path and a directory must both fail the same way, leaving the list empty.
    for (const QString& name : {u"missing.txt"_s, u"folder"_s}) {
        SCOPED_TRACE(name.toStdString());
        TStringList list{u"stale"_s};
        EXPECT_FALSE(list.LoadFromFile(path(name)));
        EXPECT_TRUE(list.isEmpty());
    }
    // A failed load creates nothing in the folder.
    EXPECT_EQ(entries(), QStringList{u"folder"_s});
}

TEST_F(StringListTest, SaveEndsEveryLineWithCrLfWithoutAMark)
{
    struct Case {
        const char* name;
        TStringList lines;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"lines",
         {u"C:\\a.exe,,"_s, u""_s, u"C:\\b.exe,-x,Tool"_s},
         "C:\\a.exe,,\r\n\r\nC:\\b.exe,-x,Tool\r\n"},
        {"one empty line", {u""_s}, "\r\n"},
        {"no lines", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Longer old content shows that a save truncates, so no leftover bytes follow the new
        // text.
        writeBytes(path(), "an older and much longer content\r\nthat must go\r\n");
        c.lines.SaveToFile(path());
        EXPECT_EQ(readBytes(path()), c.bytes);
        TStringList back;
        // Reading the saved file back must give the same lines, including empty ones.
        EXPECT_TRUE(back.LoadFromFile(path()));
        EXPECT_EQ(back, c.lines);
    }
    EXPECT_EQ(entries(), QStringList{u"PondwillowPath0.txt"_s});
}

TEST_F(StringListTest, SaveOfAnEmptyListCreatesAZeroByteFile)
{
    // Even with no lines to write, the file must exist afterwards with size zero.
    TStringList().SaveToFile(path());
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(QFile(path()).size(), 0);
}

TEST_F(StringListTest, FailedSaveRaisesAnErrorNamingTheFile)
{
    // "plain" is a file, so nothing can be created under it, and PondwillowPath1.txt is a
    // directory, so it cannot be opened for writing.
    writeBytes(path(u"plain"_s), "x");
    ASSERT_TRUE(QDir(dir_.path()).mkdir(u"PondwillowPath1.txt"_s));
    const TStringList list{u"a,,"_s};
    for (const QString& target :
         {path(u"plain/PondwillowPath0.txt"_s), path(u"PondwillowPath1.txt"_s)}) {
        SCOPED_TRACE(target.toStdString());
        try {
            list.SaveToFile(target);
            ADD_FAILURE() << "no error raised";
        } catch (const pw::Error& e) {
            // The message must start with the fixed text around the full target path, whatever
            // reason follows it.
            EXPECT_TRUE(e.message().startsWith(u"ファイル "_s + target + u" を作成できません: "_s))
                << e.message().toStdString();
        }
    }
    // After a failure the list, the blocking file and the folder's contents all stay as they were.
    EXPECT_EQ(list, QStringList{u"a,,"_s});
    EXPECT_EQ(readBytes(path(u"plain"_s)), "x");
    EXPECT_EQ(entries(), (QStringList{u"PondwillowPath1.txt"_s, u"plain"_s}));
}

TEST_F(StringListTest, FailedWriteLeavesTheOldFileWhole)
{
#ifdef Q_OS_UNIX
    const QByteArray before = "C:\\a.exe,,\r\nC:\\b.exe,,\r\n";
    writeBytes(path(), before);
    TStringList list;
    // 2000 lines of about 50 bytes each make roughly 100 KB, far past the 4096-byte limit, so the
    // write must fail partway.
    for (int i = 0; i < 2000; ++i)
        list.append(u"C:\\Program Files\\Tool %1\\tool.exe,--verbose,Tool"_s.arg(i));
    {
        // The limit is scoped so that it is lifted before the old file is read back.
        pw::test::FileSizeLimit limit(4096);
        EXPECT_THROW(list.SaveToFile(path()), pw::Error);
    }
    // The old bytes must survive whole, so a save may not truncate the target before the new text
    // is fully written.
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(entries(), QStringList{u"PondwillowPath0.txt"_s});
#else
    GTEST_SKIP() << "needs a file size limit";
#endif
}

TEST(DecodeLines, GivesTheLinesOfTheWholeDecodedText)
{
    // Lines are decoded one by one where that is safe; the result must be
    // what splitting the whole decoded text gives, for broken text as well,
    // and in a narrow code page as in the host's.
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"ASCII, every break", "/a.sh,,A\r\n/b.sh,-v,B\n/c.sh,,C\r/d.sh,,\n\r\n"},
        {"wide characters inside lines", "/home/\xE3\x83\xA1\xE3\x83\xA2.txt,,x\r\ny\xC3\xA9z"},
        {"a wide character ends a line", "/a.sh,,\xE3\x83\xA1\r\n/b.sh,,B\r\n"},
        {"a character cut by a break", "/a.sh,,\xE3\x83\r\n\xA1/b.sh\r\n"},
        {"a stray byte before a break", "a\x81\nb\xFF\rc"},
        {"a broken byte inside a line", "a\xFF"
                                        "b\r\nc\xC3(d\r\n"},
        {"a mark's bytes start a later line", "a\r\n\xEF\xBB\xBF"
                                              "b\r\n"},
        {"UTF-8 mark, then a mark character", "\xEF\xBB\xBF"
                                              "a\n\xEF\xBB\xBF"
                                              "b\n"},
        {"UTF-8 mark, a character cut by a break", "\xEF\xBB\xBF"
                                                   "a\xE3\x83\nb"},
        {"UTF-16LE mark", QByteArray("\xFF\xFE"
                                     "a\0\r\0\n\0b\0",
                                     10)},
        {"breaks only", "\r\n\n\r\r"},
        {"no final break", "a\r\nb"},
        {"empty", ""},
    };
    // Every case runs once with the host's code page and once with Windows-1252 as the narrow one.
    for (const bool narrow : {false, true}) {
        pw::platform::useWindows1252AsAnsiForTesting(narrow);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (narrow ? " (Windows-1252)" : ""));
            EXPECT_EQ(pw::platform::decodeLines(c.bytes),
                      pw::platform::splitLines(pw::platform::decodeText(c.bytes)));
        }
    }
    // The narrow code page is reset to the host's so later tests are unaffected.
    pw::platform::useWindows1252AsAnsiForTesting(false);
}

TEST_F(StringListTest, TextThatBeginsWithAByteOrderMarkCharacterKeepsIt)
{
    // Only the file's own mark is taken off; a second one is text.
    const QString text = u"\uFEFFA"_s;
    // Each buffer holds a mark twice and then "A": UTF-16BE, UTF-16LE, then UTF-8. Only the first
    // mark is removed, and the second decodes to U+FEFF.
    for (const QByteArray& bytes : {QByteArray("\xFE\xFF\xFE\xFF\0A", 6),
                                    QByteArray("\xFF\xFE\xFF\xFE"
                                               "A\0",
                                               6),
                                    QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                               "A")}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(pw::platform::decodeText(bytes), text);
    }
}

} // namespace
