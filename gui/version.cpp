/*
 * Gives the version the build sets and its first two dot-separated parts.
 */
#include "version.h"

namespace pw::gui {

QString versionText()
{
    return QStringLiteral(PW_VERSION);
}

QString shortVersionText()
{
    const QString full = versionText();
    // A version with no dot, such as "2", comes back whole.
    return full.section(u'.', 0, 1);
}

} // namespace pw::gui
