#pragma once

#include <QString>

namespace pw::gui {

// The project's version, as the build sets it: "1.1.0".
QString versionText();
// Its major and minor numbers, as windows show them: "1.1".
QString shortVersionText();

} // namespace pw::gui
