/*
 * Checks names typed for URL Lists. listNameError runs its checks in a fixed order and returns the
 * first message that applies. invalidNameMessage builds the text for a refused name, naming the
 * offending characters or why the whole name cannot be used. All texts are translated under one
 * context.
 */
#include "listnamecheck.h"

#include "store/webboxeslist.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// The blank and the printable punctuation except the apostrophe, comma, hyphen, full
// stop and underscore.
bool isForbidden(QChar c)
{
    // Compared as UTF-16 code units, so every character outside these ranges passes, letters of
    // any script included.
    const char16_t u = c.unicode();
    return (u >= 0x20 && u <= 0x26) || (u >= 0x28 && u <= 0x2B) || u == 0x2F || (u >= 0x3A && u <= 0x40)
           || (u >= 0x5B && u <= 0x5E) || u == 0x60 || (u >= 0x7B && u <= 0x7E);
}

} // namespace

QString invalidNameMessage(const QString &name)
{
    QStringList found;
    bool control = false;
    for (const QChar c : name) {
        // Control characters cannot be shown between quotes, so they are summed up once at the
        // end.
        if (c.category() == QChar::Other_Control) {
            control = true;
            continue;
        }
        // `shown` is both the displayed text and the key against repeats: "a&b&c" lists "&" once,
        // and a space is named in words.
        const QString shown =
            c == u' ' ? QCoreApplication::translate("pw::client::ListNameCheck", "the space") : u"\""_s + c + u'"';
        if ((isForbidden(c) || c == u'\\') && !found.contains(shown))
            found.append(shown);
    }
    if (control)
        found.append(QCoreApplication::translate("pw::client::ListNameCheck", "control characters"));
    QString message =
        QCoreApplication::translate("pw::client::ListNameCheck", "%1 contains invalid characters. Please re-enter.")
            .arg(name);
    // With no character to list, the name was refused as a whole: a name of only dots gets its own
    // text, and any other case gets the file-name text.
    if (!found.isEmpty())
        message += QCoreApplication::translate("pw::client::ListNameCheck", " Not allowed in a name: %1.")
                       .arg(found.join(u", "_s));
    else if (std::all_of(name.begin(), name.end(), [](QChar c) { return c == u'.'; }))
        message += QCoreApplication::translate("pw::client::ListNameCheck", " A name cannot be only dots.");
    else
        message += QCoreApplication::translate("pw::client::ListNameCheck", " The program's own files have that name.");
    return message;
}

QString listNameError(const QString &name, const QStringList &nodeTexts)
{
    // A name also names a folder and files: only dots, the data directory's own files
    // and control characters are refused like any other bad character.
    if (!name.isEmpty() && (std::any_of(name.begin(), name.end(), isForbidden) || !isSafeListName(name)))
        return invalidNameMessage(name);
    // An empty name skipped the character checks above, so it gets this message and not
    // invalidNameMessage.
    if (name.isEmpty())
        return QCoreApplication::translate("pw::client::ListNameCheck", "You must enter a name in this field.");
    // Compared without case against folders as well as lists, so a list cannot take a folder's
    // name.
    if (nodeTexts.contains(name, Qt::CaseInsensitive))
        return QCoreApplication::translate("pw::client::ListNameCheck",
                                           "A WebBox or folder by that name already exists.");
    return {};
}

} // namespace pw::client
