/*
 * Runs the test SMTP server script under python3 as a child process on a free loopback port, with
 * each accepted message saved as a .eml file in a private temporary directory. The constructor
 * does all the setup and waits for the script to announce itself; isReady tells whether that
 * worked. messages reads the saved files back in name order, and the destructor closes the
 * script's input, waits up to three seconds, then kills it.
 */
#pragma once

#include "freeport.h"
#include "testhome.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace pwtest {

// Debian's aiosmtpd on a free loopback port, keeping every message it accepts as a file.
// `mode` is one of smtpServer.py's: "drop-after-first", "slow", "delay=SECONDS".
class SmtpServer
{
public:
    explicit SmtpServer(const QString &mode = {})
    {
        m_port = freeLoopbackPort();
        QStringList args{QStringLiteral(PW_TESTS_DIR "/support/smtpserver.py"), QString::number(m_port), m_dir.path()};
        if (!mode.isEmpty())
            args.append(mode);
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        // Ready only if the process starts, writes within 15 seconds, and its first line trims to
        // exactly "ready"; any other first line leaves it false.
        m_ready = m_process.waitForStarted() && m_process.waitForReadyRead(15000)
                  && m_process.readLine().trimmed() == "ready";
    }
    ~SmtpServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished();
    }
    bool isReady() const { return m_ready; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QList<QByteArray> messages() const
    {
        QList<QByteArray> out;
        const QStringList files = QDir(m_dir.path()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
        for (const QString &f : files)
            out.append(readAll(m_dir.path() + u'/' + f));
        return out;
    }

private:
    // Declared before m_process, so the message directory is removed only after the process object
    // has been destroyed.
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_ready = false;
};

} // namespace pwtest
