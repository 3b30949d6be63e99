// Icon themes' own files, as the quick theme lookup reads them: index.theme
// text and icon-theme.cache tables. Any bytes parse without reading outside
// them; every directory a cache entry names is one the cache lists; every
// directory an index gives has a path.
//
// Input: the file's bytes, read both as an index and as a cache.
#include "FuzzSupport.h"
#include "icons/ThemeIconFinder.h"

namespace
{

using pw::platform::CachedImage;
using pw::platform::IconCacheReader;
using pw::platform::parseThemeIndex;
using pw::platform::ThemeDirectory;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = pw::fuzz::bytesOf(data, size);

    for (const ThemeDirectory& dir : parseThemeIndex(bytes).directories)
        PW_FUZZ_CHECK(!dir.path.isEmpty());

    const IconCacheReader cache(bytes);
    const QStringList directories = cache.directories();
    PW_FUZZ_CHECK(cache.isValid() || directories.isEmpty());
    // The names of the seeds, and one taken from the input itself.
    QStringList names{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("app-extra")};
    names.append(QString::fromLatin1(bytes.left(12)));
    for (const QString& name : std::as_const(names)) {
        for (const CachedImage& image : cache.lookup(name).value_or(QList<CachedImage>{}))
            PW_FUZZ_CHECK(directories.contains(image.directory));
    }
    return 0;
}
