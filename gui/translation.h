#pragma once

#include <QString>

namespace pw::gui {

// The languages the user interface speaks, as the "Language" setting names them:
// "System" follows the system's locale, "English" and "Deutsch" choose one.
inline constexpr char kLanguageSystem[] = "System";

// The locale name ("de", "en") of a setting's value; the system's for "System" and for
// values this version does not know.
QString languageOf(const QString &setting);

// Loads the program's translation and Qt's own (standard buttons and dialogs) for the
// "Language" setting, before any window is made. English needs none: its texts are the
// source texts. Returns the language installed ("en" when nothing was).
QString installTranslations(const QString &setting);

} // namespace pw::gui
