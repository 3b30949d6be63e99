/*
 * Lists the translations bundled in the resource folder and installs one into the application,
 * replacing the one installed before. install() keeps the loaded translator in a function-local
 * static so it stays alive while installed, and installForUser() picks a language from the locale
 * facts and the available codes.
 */
#include "app/Translation.h"

#include "core/LanguageChoice.h"
#include "platform/SystemLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <memory>

namespace pw::translation
{

namespace
{

constexpr auto kFolder = ":/i18n/";
constexpr auto kPrefix = "pondwillow_";

// Owns the installed translator, since the application only holds a pointer to it.
std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

QStringList available()
{
    QStringList codes;
    const QString prefix = QLatin1String(kPrefix);
    const QString suffix = QStringLiteral(".qm");
    // Matched by hand: a name filter would be a regular expression, whose
    // engine alone takes about 0.4 MiB of a dock that never needs it again.
    const QStringList files = QDir(QLatin1String(kFolder)).entryList(QDir::Files);
    for (const QString& file : files) {
        // For example, "pondwillow_de.qm" gives the code "de".
        if (file.startsWith(prefix) && file.endsWith(suffix))
            codes << file.mid(prefix.size()).chopped(suffix.size());
    }
    return codes;
}

bool install(const QString& language)
{
    // The old translator is removed before it is deleted.
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    // An empty language leaves no translation installed.
    if (language.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>();
    // On a failed load the previous translator is already gone.
    if (!translator->load(QLatin1String(kFolder) + QLatin1String(kPrefix) + language +
                          QStringLiteral(".qm")))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed() = std::move(translator);
    return true;
}

QString installForUser()
{
    const QString language = chooseTranslation(platform::localeFacts(), available());
    // Returns an empty string both when no language was chosen and when loading failed.
    return install(language) ? language : QString();
}

} // namespace pw::translation
