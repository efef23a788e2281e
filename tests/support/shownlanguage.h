#pragma once

// What the interface says, for the tests of its translations.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

namespace pwtest {

using namespace Qt::StringLiterals;

// Every text a widget shows the user: captions, buttons, labels, titles, tabs, column
// heads, list choices, hints, tool tips, and its commands.
inline QStringList shownTexts(QWidget *widget)
{
    QStringList texts{widget->windowTitle(), widget->toolTip()};
    if (auto *label = qobject_cast<QLabel *>(widget))
        texts << label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        texts << button->text();
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        texts << group->title();
    if (auto *field = qobject_cast<QLineEdit *>(widget))
        texts << field->placeholderText();
    if (auto *field = qobject_cast<QPlainTextEdit *>(widget))
        texts << field->placeholderText();
    if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i) << tabs->tabToolTip(i);
    }
    if (auto *tree = qobject_cast<QTreeWidget *>(widget)) {
        for (int i = 0; i < tree->columnCount(); ++i)
            texts << tree->headerItem()->text(i) << tree->headerItem()->toolTip(i);
    }
    if (auto *choices = qobject_cast<QComboBox *>(widget)) {
        for (int i = 0; i < choices->count(); ++i)
            texts << choices->itemText(i);
    }
    for (const QAction *action : widget->actions())
        texts << action->text() << action->toolTip();
    return texts;
}

// Texts that read as English: they hold words German never uses. Names, addresses and
// the choices that stay in their own language (user agents, language names) pass.
inline QStringList englishTexts(const QList<QWidget *> &widgets)
{
    static const QRegularExpression english(
        uR"(\b(the|a|you|your|please|must|click|select|enter|with|this|that|and|not|of|to|is|are|will|)"
        uR"(from|for|all|new|open|show|save|delete|retrieve|retrieval|page|pages|list|file|files|help|)"
        uR"(window|cancel|close|add|edit|when|only|each|been|has|have|can|could|there|here|which|what|)"
        uR"(yes|no|none|at|by|on|off|or|it|its|into|out|than|then|after|before|settings|default)\b)"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ownLanguage(uR"(^(Mozilla/|English$|Deutsch$))"_s);
    static const QRegularExpression markup(uR"(<[^>]*>)"_s);
    QStringList found;
    for (QWidget *widget : widgets) {
        for (QString text : shownTexts(widget)) {
            text.remove(u'&').remove(markup);
            if (text.contains(english) && !text.contains(ownLanguage) && !found.contains(text))
                found.append(text);
        }
    }
    return found;
}

} // namespace pwtest
