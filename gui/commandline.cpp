/*
 * Builds a QCommandLineParser that knows the program's own --help and --version and Qt's own
 * options, so arguments can be checked before any application object exists. The constructor
 * registers the fixed options; addOption adds the program's own and has to come before parse.
 * parse turns the result into an exit status: 2 with a short usage on standard error for a parse
 * error or a positional argument, 0 after printing help or the version, and nothing when the
 * program is to run. The help text gets the program's name and a list of the installation's
 * folders.
 */
#include "commandline.h"

#include "version.h"

#include "store/paths.h"

#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace pw::gui {

namespace {

// The options QGuiApplication and QApplication take themselves, with and without a value.
constexpr const char *qtValueOptions[] = {
    "platform",   "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "geometry", "qwindowtitle",
    "title",      "qwindowicon",        "icon",          "session", "display",         "name",     "style",
    "stylesheet", "qmljsdebugger",      "dialogs"};
constexpr const char *qtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

} // namespace

CommandLine::CommandLine(const QString &program, const QString &description)
    : m_program(program)
    , m_help({u"h"_s, u"help"_s}, u"Show this help and exit."_s)
    , m_version({u"v"_s, u"version"_s}, u"Show the version and exit."_s)
{
    // Qt's options are written with one dash ("-platform offscreen"), so a word after one
    // dash is one option, never a run of letters.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.setApplicationDescription(description);
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
    // Registered but hidden so the parser accepts them instead of failing on an unknown option; a
    // value option also takes the next word, so "-style fusion" leaves no stray positional
    // argument.
    for (const char *name : qtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), u"value"_s);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        m_parser.addOption(option);
    }
    for (const char *name : qtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        m_parser.addOption(option);
    }
}

void CommandLine::addOption(const QCommandLineOption &option)
{
    m_parser.addOption(option);
}

std::optional<int> CommandLine::parse(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // The first problem wins: a parse error is reported before any stray argument, and after
    // either one --help and --version are not looked at.
    QString problem;
    if (!m_parser.parse(arguments))
        problem = m_parser.errorText();
    else if (!m_parser.positionalArguments().isEmpty())
        problem = u"Unexpected argument '%1'."_s.arg(m_parser.positionalArguments().constFirst());
    // Example: "prog foo" writes "prog: Unexpected argument 'foo'." and then "Usage: prog
    // [options]; try 'prog --help'." and returns 2.
    if (!problem.isEmpty()) {
        err << m_program << u": "_s << problem << u'\n' << u"Usage: "_s << m_program << u" [options]; try '"_s
            << m_program << u" --help'.\n"_s;
        err.flush();
        return 2;
    }
    // Help is checked before the version, so "-h -v" prints only the help.
    if (m_parser.isSet(m_help)) {
        out << helpText();
        out.flush();
        return 0;
    }
    if (m_parser.isSet(m_version)) {
        out << m_program << u' ' << versionText() << u'\n';
        out.flush();
        return 0;
    }
    return std::nullopt;
}

std::optional<int> CommandLine::parse(int argc, char **argv)
{
    // argv holds bytes in the locale's encoding, hence fromLocal8Bit; argv[0] stays first, as the
    // parser expects.
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    // The streams live only for this call; parse flushes whatever it writes before it returns.
    QTextStream out(stdout);
    QTextStream err(stderr);
    return parse(arguments, out, err);
}

QString CommandLine::helpText() const
{
    // Without an application object the parser cannot know the program's name.
    QString text = m_parser.helpText();
    text.replace(u"<executable_name>"_s, m_program);
    return text + u'\n' + locationsText();
}

QString CommandLine::locationsText()
{
    const paths::InstallLayout layout = paths::installLayout();
    // layout.resources is joined to "help/" with no separator, so it is taken to end in a slash.
    return u"Files:\n"_s + u"  Programs:   "_s + layout.programs + u'\n' + u"  Help pages: "_s + layout.resources
           + u"help/\n"_s + u"  Data:       "_s + paths::dataHome(layout) + u'\n' + u"  Settings:   "_s
           + paths::settingsFile() + u'\n';
}

} // namespace pw::gui
