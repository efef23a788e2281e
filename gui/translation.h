#pragma once

#include <QString>

namespace pw::gui {

// The locale name ("de", "en") of a value of the "Language" setting: "English" and
// "Deutsch" choose one; "System", and any value this version does not know, follow the
// system's locale.
QString languageOf(const QString &setting);

// Loads the program's translation and Qt's own (standard buttons and dialogs) for the
// "Language" setting, before any window is made. English needs none: its texts are the
// source texts. Returns the language installed ("en" when nothing was).
QString installTranslations(const QString &setting);
// The same for the "Language" setting in the settings file; both programs call it at start.
QString installConfiguredTranslations();

} // namespace pw::gui
