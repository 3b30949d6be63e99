// The ANSI code page on Windows: the system's active code page (Win32Text.cpp).
#include "storage/TextCodec.h"

#include "win32/Win32.h"

#include <string>
#include <string_view>

namespace pw::platform::detail
{

namespace
{

// Copies the string's bytes by its explicit size, so zero bytes inside the encoded text are kept.
QByteArray toByteArray(const std::string& bytes)
{
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

// Hands the view's data and length to win32::decodeCodePage as a std::string_view and builds the
// QString from the wide string it returns.
QString decodeHostAnsi(QByteArrayView bytes)
{
    return QString::fromStdWString(
        win32::decodeCodePage(std::string_view(bytes.data(), std::size_t(bytes.size()))));
}

QByteArray encodeHostAnsi(const QString& text)
{
    return toByteArray(win32::encodeCodePage(text.toStdWString()));
}

// A nullopt from encodeCodePageExactly passes straight through; otherwise the bytes are copied
// into a QByteArray.
std::optional<QByteArray> encodeHostAnsiExactly(const QString& text)
{
    const std::optional<std::string> bytes = win32::encodeCodePageExactly(text.toStdWString());
    if (!bytes)
        return std::nullopt;
    return toByteArray(*bytes);
}

} // namespace pw::platform::detail
