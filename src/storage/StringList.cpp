#include "storage/StringList.h"

#include "core/Errors.h"
#include "storage/AtomicFile.h"
#include "storage/TextCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace pw::platform
{

namespace
{

const QByteArray kBomUtf8("\xEF\xBB\xBF", 3);
const QByteArray kBomUtf16LE("\xFF\xFE", 2);
const QByteArray kBomUtf16BE("\xFE\xFF", 2);

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // The file's mark has been taken off already: a U+FEFF after it is text.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless |
                                         QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray encodeWith(QStringConverter::Encoding encoding, const QString& text)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

} // namespace

TextEncoding encodingOf(QByteArrayView bytes)
{
    if (bytes.startsWith(kBomUtf8))
        return TextEncoding::Utf8;
    if (bytes.startsWith(kBomUtf16LE))
        return TextEncoding::Utf16LE;
    if (bytes.startsWith(kBomUtf16BE))
        return TextEncoding::Utf16BE;
    return TextEncoding::Ansi;
}

QByteArray byteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return kBomUtf8;
    case TextEncoding::Utf16LE:
        return kBomUtf16LE;
    case TextEncoding::Utf16BE:
        return kBomUtf16BE;
    case TextEncoding::Ansi:
        break;
    }
    return {};
}

QString decodeLine(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return decodeWith(QStringConverter::Utf8, bytes);
    case TextEncoding::Utf16LE:
        return decodeWith(QStringConverter::Utf16LE, bytes);
    case TextEncoding::Utf16BE:
        return decodeWith(QStringConverter::Utf16BE, bytes);
    case TextEncoding::Ansi:
        break;
    }
    return decodeAnsi(bytes);
}

QByteArray encodeLine(const QString& text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf16LE:
        return encodeWith(QStringConverter::Utf16LE, text);
    case TextEncoding::Utf16BE:
        return encodeWith(QStringConverter::Utf16BE, text);
    case TextEncoding::Ansi:
        break;
    }
    return encodeAnsi(text);
}

std::optional<QByteArray> encodeLineExactly(const QString& text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Ansi)
        return encodeAnsiExactly(text);
    return encodeLine(text, encoding);
}

QList<RawLine> splitRawLines(QByteArrayView file, TextEncoding encoding)
{
    const QByteArrayView body = file.sliced(byteOrderMark(encoding).size());
    // CR and LF are whole code units: one byte in UTF-8 and the ANSI encodings
    // (no multibyte character holds those bytes), two bytes in UTF-16.
    const qsizetype unit =
        encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE ? 2 : 1;
    const qsizetype low = encoding == TextEncoding::Utf16BE ? 1 : 0;
    const auto codeAt = [&](qsizetype i) -> int {
        if (unit == 1)
            return static_cast<unsigned char>(body[i]);
        if (body[i + 1 - low] != 0)
            return -1;
        return static_cast<unsigned char>(body[i + low]);
    };
    QList<RawLine> lines;
    qsizetype start = 0;
    const qsizetype units = body.size() - body.size() % unit;
    for (qsizetype i = 0; i < units; i += unit) {
        const int c = codeAt(i);
        if (c != '\r' && c != '\n')
            continue;
        qsizetype breakEnd = i + unit;
        if (c == '\r' && breakEnd < units && codeAt(breakEnd) == '\n')
            breakEnd += unit;
        lines.append(RawLine{body.sliced(start, i - start).toByteArray(),
                             body.sliced(i, breakEnd - i).toByteArray()});
        start = breakEnd;
        i = breakEnd - unit;
    }
    if (start < body.size())
        lines.append(RawLine{body.sliced(start).toByteArray(), QByteArray()});
    return lines;
}

QString decodeText(const QByteArray& bytes, TextEncoding* encoding)
{
    const TextEncoding found = encodingOf(bytes);
    if (encoding)
        *encoding = found;
    return decodeLine(QByteArrayView(bytes).sliced(byteOrderMark(found).size()), found);
}

QByteArray encodeText(const QString& text, TextEncoding encoding)
{
    return byteOrderMark(encoding) + encodeLine(text, encoding);
}

namespace
{

qsizetype indexIn(QStringView text, char c, qsizetype from)
{
    return text.indexOf(QLatin1Char(c), from);
}

qsizetype indexIn(QByteArrayView bytes, char c, qsizetype from)
{
    return bytes.indexOf(c, from);
}

// Calls line(start, end) for each line of `text`, a QStringView or a
// QByteArrayView, as splitLines() splits it, until line() returns false;
// false then.
template <typename View, typename Line> bool forEachLine(View text, Line line)
{
    const qsizetype size = text.size();
    // The next CR and the next LF (size: none), each looked for again only
    // once the lines have passed it, so that the text is scanned once for
    // each, whatever line ends it uses.
    qsizetype cr = -1;
    qsizetype lf = -1;
    const auto next = [&](char c, qsizetype& at, qsizetype start) {
        if (at < start) {
            at = indexIn(text, c, start);
            if (at < 0)
                at = size;
        }
        return at;
    };
    qsizetype start = 0;
    while (start < size) {
        const qsizetype end = std::min(next('\r', cr, start), next('\n', lf, start));
        if (!line(start, end))
            return false;
        start = end + 1;
        // A CR followed by an LF: one break.
        if (end == cr && lf == start && start < size)
            ++start;
    }
    return true;
}

} // namespace

QStringList splitLines(QStringView text)
{
    QStringList lines;
    forEachLine(text, [&](qsizetype start, qsizetype end) {
        lines.append(text.sliced(start, end - start).toString());
        return true;
    });
    return lines;
}

QStringList decodeLines(const QByteArray& bytes)
{
    const TextEncoding encoding = encodingOf(bytes);
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE)
        return splitLines(decodeText(bytes));
    // In UTF-8 and the ANSI encodings a CR or LF byte is always the
    // character. Where the bytes either side of every break are ASCII, no
    // character runs into a break and no line starts with bytes that a
    // decoder reads as a mark: each line decodes on its own as it does in
    // the whole text, which is then never held as one more copy of the file.
    // Otherwise the text is decoded whole.
    const QByteArrayView body = QByteArrayView(bytes).sliced(byteOrderMark(encoding).size());
    const auto isAscii = [&](qsizetype i) { return static_cast<unsigned char>(body[i]) < 0x80; };
    QStringList lines;
    const bool eachAlone = forEachLine(body, [&](qsizetype start, qsizetype end) {
        if ((start > 0 && !isAscii(start)) ||
            (end < body.size() && end > start && !isAscii(end - 1)))
            return false;
        lines.append(decodeLine(body.sliced(start, end - start), encoding));
        return true;
    });
    return eachAlone ? lines : splitLines(decodeText(bytes));
}

QString joinLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

} // namespace pw::platform

bool TStringList::LoadFromFile(const QString& fileName)
{
    clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    QStringList::operator=(pw::platform::decodeLines(bytes));
    return true;
}

void TStringList::SaveToFile(const QString& fileName) const
{
    const QString text = pw::platform::joinLines(*this);
    std::optional<QByteArray> bytes = pw::platform::encodeAnsiExactly(text);
    if (!bytes)
        bytes = pw::platform::encodeText(text, pw::platform::TextEncoding::Utf8);
    const QString reason = pw::platform::writeFileAtomically(fileName, *bytes);
    if (!reason.isEmpty()) {
        throw pw::Error(
            QCoreApplication::translate("TStringList", "ファイル %1 を作成できません: %2")
                .arg(QFileInfo(fileName).absoluteFilePath(), reason));
    }
}
