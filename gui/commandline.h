#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace pw::gui {

// A program's command line, read before the application object exists, so that --help and
// --version answer without a display. Qt's own options (-platform, -style, -session that
// a session manager adds, ...) are accepted and left for QApplication to take.
class CommandLine
{
public:
    CommandLine(const QString &program, const QString &description);

    void addOption(const QCommandLineOption &option);

    // Reads the arguments (the program's path first). Returns the exit status when the
    // program is to end now: 0 after --help or --version (on `out`), 2 after an unknown
    // option or a stray argument (a short usage on `err`). Nothing when it is to run.
    std::optional<int> parse(const QStringList &arguments, QTextStream &out, QTextStream &err);
    // The same on the process's argv, standard output and standard error.
    std::optional<int> parse(int argc, char **argv);

    bool isSet(const QCommandLineOption &option) const { return m_parser.isSet(option); }
    QString value(const QCommandLineOption &option) const { return m_parser.value(option); }

    // What --help shows below the options: where this installation's resources, the data
    // and the settings are.
    static QString locationsText();

private:
    QString helpText() const;

    QString m_program;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
};

} // namespace pw::gui
