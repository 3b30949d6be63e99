/*
 * Table-driven tests of the entry-line grammar and the file-name helpers: pw::splitEntryLine,
 * pw::composeEntryLine, pw::entryFromLine, pw::plainFileLength, pw::fileNamePart and
 * pw::GetFileTitle. Each test runs a list of cases through one or more of these calls, and
 * SCOPED_TRACE puts the case's input into any failure message. The compose and plain-line tests
 * also check that the calls agree with one another: a composed line splits back into the entry it
 * came from, and a line judged plain composes back to itself.
 */
#include "core/EntryLine.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace Qt::StringLiterals;

// googletest looks for a PrintTo overload to show a value in a failure message; this one puts the
// QString's text between double quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Shows a TRec as its fname, param and hint fields between braces, separated by " | ".
inline void PrintTo(const TRec& r, std::ostream* os)
{
    *os << "{" << r.fname.toStdString() << " | " << r.param.toStdString() << " | "
        << r.hint.toStdString() << "}";
}

namespace
{

// One input line and the exact list of fields splitEntryLine must return for it.
struct SplitCase {
    const char16_t* line;
    QStringList fields;
};

// Each comma outside quotes ends a field, so n commas give n + 1 fields: ",," gives three empty
// fields, while an empty line gives no field at all.
TEST(EntryLine, SplitFollowsTheLineGrammar)
{
    const SplitCase cases[] = {
        {u"C:\\Tools\\edit.exe", {u"C:\\Tools\\edit.exe"_s}},
        {u",,", {u""_s, u""_s, u""_s}},
        {u",", {u""_s, u""_s}},
        {u"C:\\a.exe,-x,", {u"C:\\a.exe"_s, u"-x"_s, u""_s}},
        {u"C:\\a.exe,,Editor", {u"C:\\a.exe"_s, u""_s, u"Editor"_s}},
        // A quoted field keeps its comma; "" inside stands for one quote.
        {u"\"C:\\a,b.exe\",p,h", {u"C:\\a,b.exe"_s, u"p"_s, u"h"_s}},
        {u"\"say \"\"hi\"\"\",p", {u"say \"hi\""_s, u"p"_s}},
        {u"\"\"", {u""_s}},
        {u"\"a\",", {u"a"_s, u""_s}},
        // Without a closing quote the field runs to the end of the line.
        {u"\"C:\\open,end", {u"C:\\open,end"_s}},
        {u"\"ab\"\"", {u"ab\""_s}},
        // Text after a closing quote starts a further field.
        {u"\"C:\\Program Files\\a.exe\" /s,hint",
         {u"C:\\Program Files\\a.exe"_s, u" /s"_s, u"hint"_s}},
        {u"\"a\"\"b\"c", {u"a\"b"_s, u"c"_s}},
        {u"\"a\"\"\"\"b\"", {u"a\"\"b"_s}},
        // A quote inside an unquoted field is an ordinary character.
        {u"a\"b,c", {u"a\"b"_s, u"c"_s}},
        // Nothing is trimmed.
        {u" a , b ,\tc ", {u" a "_s, u" b "_s, u"\tc "_s}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        EXPECT_EQ(pw::splitEntryLine(QString::fromUtf16(c.line)), c.fields);
    }
}

// An entry and the exact line composeEntryLine must make of it.
struct ComposeCase {
    TRec entry;
    const char16_t* line;
};

// For the param "C:\My Docs\b.txt" /s, which starts with a quote, the field is wrapped in quotes
// and each quote inside it is doubled.
TEST(EntryLine, ComposeQuotesOnlyWhatWouldNotSplitBack)
{
    const ComposeCase cases[] = {
        // Plain fields: plain concatenation.
        {{u"C:\\a.exe"_s, u"-x"_s, u"Editor"_s}, u"C:\\a.exe,-x,Editor"},
        {{u"C:\\a.exe"_s, {}, {}}, u"C:\\a.exe,,"},
        {{{}, {}, {}}, u",,"},
        {{u"C:\\a.exe"_s, u"say \"hi\""_s, u" spaced "_s}, u"C:\\a.exe,say \"hi\", spaced "},
        // A comma anywhere, or a leading quote, makes the field quoted.
        {{u"C:\\a.exe"_s, {}, u"My, tool"_s}, u"C:\\a.exe,,\"My, tool\""},
        {{u"C:\\x,y\\b.exe"_s, {}, {}}, u"\"C:\\x,y\\b.exe\",,"},
        {{u"C:\\a.exe"_s, u"\"C:\\My Docs\\b.txt\" /s"_s, {}},
         u"C:\\a.exe,\"\"\"C:\\My Docs\\b.txt\"\" /s\","},
        {{u"C:\\a.exe"_s, {}, u"\""_s}, u"C:\\a.exe,,\"\"\"\""},
    };
    for (const auto& c : cases) {
        const QString expected = QString::fromUtf16(c.line);
        SCOPED_TRACE(expected.toStdString());
        const QString line = pw::composeEntryLine(c.entry);
        EXPECT_EQ(line, expected);
        const QStringList fields = pw::splitEntryLine(line);
        // ASSERT_EQ ends the test when the count is not 3, so fields[0] to fields[2] below are
        // never read out of range.
        ASSERT_EQ(fields.size(), 3);
        EXPECT_EQ((TRec{fields[0], fields[1], fields[2]}), c.entry);
        EXPECT_EQ(pw::entryFromLine(line), c.entry);
    }
}

// An empty line gives nullopt; a line with fewer than three fields leaves the rest empty; commas
// after the second field stay in the hint, so "My, own, tool" is kept whole.
TEST(EntryLine, EntryFromLineFillsMissingFieldsAndKeepsExtraInHint)
{
    struct Case {
        const char16_t* line;
        std::optional<TRec> entry;
    };
    const Case cases[] = {
        {u"", std::nullopt},
        {u"C:\\a.exe", TRec{u"C:\\a.exe"_s, {}, {}}},
        {u"C:\\a.exe,-x", TRec{u"C:\\a.exe"_s, u"-x"_s, {}}},
        {u"C:\\a.exe,-x,Editor", TRec{u"C:\\a.exe"_s, u"-x"_s, u"Editor"_s}},
        {u"C:\\a.exe,-x,My, own, tool", TRec{u"C:\\a.exe"_s, u"-x"_s, u"My, own, tool"_s}},
        {u"\"C:\\a,b.exe\",,", TRec{u"C:\\a,b.exe"_s, {}, {}}},
        {u"\"C:\\a.exe\" /s,hint", TRec{u"C:\\a.exe"_s, u" /s"_s, u"hint"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        EXPECT_EQ(pw::entryFromLine(QString::fromUtf16(c.line)), c.entry);
    }
}

// plainFileLength gives the length of the first field, such as 8 for "C:\a.exe", or -1 when the
// line is not plain.
TEST(EntryLine, PlainLineGivesItsFileWithoutSplitting)
{
    // A line told plain is its entry composed again, and its first field is
    // the entry's file; any other line is left to the full grammar.
    struct Case {
        const char16_t* line;
        qsizetype fileLength;
    };
    const Case cases[] = {
        {u"C:\\a.exe,-x,Editor", 8},
        {u"/home/u/run.sh,,", 14},
        {u",,", 0},
        {u"a, b ,\tc ", 1},
        {u"", -1},
        {u"C:\\a.exe", -1},
        {u"C:\\a.exe,-x", -1},
        // A fourth field belongs to the hint, which is then written quoted.
        {u"C:\\a.exe,-x,My, tool", -1},
        {u"C:\\a.exe,,,", -1},
        // A quote anywhere: quoted fields, or one that is written quoted.
        {u"\"C:\\a.exe\",,", -1},
        {u"C:\\a.exe,,\"hint", -1},
        {u"C:\\a.exe,say \"hi\",", -1},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        SCOPED_TRACE(line.toStdString());
        const qsizetype n = pw::plainFileLength(line);
        EXPECT_EQ(n, c.fileLength);
        // Only for a plain line: its first n characters are the entry's file, and composing the
        // entry gives back the very same line.
        if (n >= 0) {
            const std::optional<TRec> entry = pw::entryFromLine(line);
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->fname, line.left(n));
            EXPECT_EQ(pw::composeEntryLine(*entry), line);
        }
    }
}

// The name is what follows the last \, / or drive colon; the title drops the name's last dot and
// what follows, so ".profile" has an empty title and the dot in "user.d" is not used.
TEST(EntryLine, FileNameAndTitle)
{
    struct Case {
        const char16_t* path;
        const char16_t* name;
        const char16_t* title;
    };
    const Case cases[] = {
        {u"C:\\Docs\\report.final.txt", u"report.final.txt", u"report.final"},
        {u"C:\\Docs\\.profile", u".profile", u""},
        {u"C:\\Docs\\Notes", u"Notes", u"Notes"},
        {u"C:notes.txt", u"notes.txt", u"notes"},
        {u"/home/user/bin/run.sh", u"run.sh", u"run"},
        {u"/home/user.d/tool", u"tool", u"tool"},
        {u"plain.exe", u"plain.exe", u"plain"},
        {u"C:\\Docs\\", u"", u""},
        {u"", u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.path).toStdString());
        EXPECT_EQ(pw::fileNamePart(QString::fromUtf16(c.path)), QString::fromUtf16(c.name));
        EXPECT_EQ(pw::GetFileTitle(QString::fromUtf16(c.path)), QString::fromUtf16(c.title));
    }
}

} // namespace
