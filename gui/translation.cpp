/*
 * Turns the "Language" setting into a locale code and installs the translators for the program and
 * for Qt. English installs nothing and is also the answer whenever the program's own translation
 * cannot be loaded. installConfiguredTranslations reads the setting from the Defaults group of the
 * settings file.
 */
#include "translation.h"

#include "store/paths.h"
#include "store/settings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace pw::gui {

QString languageOf(const QString &setting)
{
    if (setting == u"English")
        return u"en"_s;
    if (setting == u"Deutsch")
        return u"de"_s;
    // The first system UI language that starts with "de" or "en" decides: ["fr-FR", "de-AT",
    // "en-US"] gives "de"; a list with neither gives "en".
    const QStringList system = QLocale::system().uiLanguages();
    for (const QString &name : system) {
        if (name.startsWith(u"de"))
            return u"de"_s;
        if (name.startsWith(u"en"))
            return u"en"_s;
    }
    return u"en"_s;
}

QString installTranslations(const QString &setting)
{
    const QString language = languageOf(setting);
    if (language == u"en")
        return language;
    // Owned by the application: they live as long as the program.
    auto *own = new QTranslator(QCoreApplication::instance());
    // Without the program's translation nothing is installed and "en" is returned, even if Qt's
    // own would load.
    if (!own->load(u"pagewarden_"_s + language, paths::installDir() + u"translations"_s)) {
        delete own;
        return u"en"_s;
    }
    QCoreApplication::installTranslator(own);
    auto *qt = new QTranslator(QCoreApplication::instance());
    // Qt's translation is optional: without it the program's texts are still translated.
    if (qt->load(u"qtbase_"_s + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return language;
}

QString installConfiguredTranslations()
{
    auto store = paths::openSettings();
    store->beginGroup(u"Defaults"_s);
    return installTranslations(settings::readText(*store, settings::kLanguage));
}

} // namespace pw::gui
