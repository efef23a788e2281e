/*
 * Shows message boxes and questions through QMessageBox or, on the offscreen and minimal
 * platforms, writes them to standard error instead. Every text shown is added to a list that tests
 * read and clear. An answer set by setNextAnswer is used by the next call only and is dropped by
 * any message or question. The caption falls back to the application's display name while no title
 * is set.
 */
#include "prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

#include <optional>

namespace pw::gui {

namespace {

QStringList shownTexts;
QString boxTitle;
// Reset by the next error, information or confirm, whether or not a box is shown; a box on screen
// ignores it.
std::optional<Prompt::Answer> nextAnswer;
std::function<void(const QString &)> logger;

} // namespace

bool Prompt::headless()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen")
           || QGuiApplication::platformName() == QLatin1String("minimal");
}

void Prompt::setTitle(const QString &title)
{
    boxTitle = title;
}

QString Prompt::title()
{
    return boxTitle.isEmpty() ? QGuiApplication::applicationDisplayName() : boxTitle;
}

void Prompt::setNextAnswer(Answer answer)
{
    nextAnswer = answer;
}

const QStringList &Prompt::shown()
{
    return shownTexts;
}

void Prompt::clearShown()
{
    shownTexts.clear();
}

void Prompt::setLogger(std::function<void(const QString &)> log)
{
    logger = std::move(log);
}

void Prompt::error(QWidget *parent, const QString &text)
{
    show(parent, text, true);
}

void Prompt::information(QWidget *parent, const QString &text)
{
    show(parent, text, false);
}

Prompt::Answer Prompt::confirm(QWidget *parent, const QString &text, Buttons buttons)
{
    shownTexts.append(text);
    // With no preset, an offscreen question answers its first button: Ok for OkCancel, Yes for
    // YesNo and YesNoCancel.
    const Answer first = buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
    const Answer preset = nextAnswer.value_or(first);
    nextAnswer.reset();
    if (headless()) {
        // Unlike messages, questions are not passed to the logger.
        QTextStream(stderr) << title() << ": " << text << Qt::endl;
        return preset;
    }
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case Buttons::YesNo:
        set = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case Buttons::OkCancel:
        set = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    }
    switch (QMessageBox::question(parent, title(), text, set)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    // Any other result, Cancel among them, maps to Cancel.
    default:
        return Answer::Cancel;
    }
}

void Prompt::show(QWidget *parent, const QString &text, bool isError)
{
    shownTexts.append(text);
    nextAnswer.reset();
    if (headless()) {
        QTextStream(stderr) << title() << ": " << text << Qt::endl;
        // The logger is optional; unset, the text goes to standard error only.
        if (logger)
            logger(text);
        return;
    }
    QMessageBox box(isError ? QMessageBox::Critical : QMessageBox::Information, title(), text, QMessageBox::Ok, parent);
    // A message may name an address or a file the user wants to copy.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

} // namespace pw::gui
