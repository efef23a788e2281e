#pragma once

#include "freeport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace pwtest {

// nginx from the system's packages serving a folder on 127.0.0.1, as a real web server
// for end-to-end tests. One process, in the foreground, with every path in a temporary
// folder.
class NginxServer
{
public:
    // With a certificate and key, it serves HTTPS with HTTP/2 offered, and logs the
    // protocol of every request.
    struct Tls
    {
        QString certificate;
        QString key;
    };

    // `hosts` loopback addresses, 127.0.0.1 upwards, share the one port: as many web
    // servers as far as a client's per-host limits go.
    explicit NginxServer(const Tls &tls = {}, int hosts = 1)
        : m_tls(!tls.certificate.isEmpty())
    {
        const QString nginx = QStandardPaths::findExecutable(QStringLiteral("nginx"),
                                                             {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        if (nginx.isEmpty() || !m_dir.isValid())
            return;
        m_port = pwtest::freeLoopbackPort();
        QDir(m_dir.path()).mkdir(QStringLiteral("www"));
        const QByteArray t = QFile::encodeName(m_dir.path());
        QFile conf(m_dir.path() + QStringLiteral("/nginx.conf"));
        if (!conf.open(QIODevice::WriteOnly))
            return;
        QByteArray listen;
        for (int host = 1; host <= hosts; ++host) {
            listen += "  listen 127.0.0." + QByteArray::number(host) + ':' + QByteArray::number(m_port)
                      + (m_tls ? " ssl http2" : "") + ";\n";
        }
        conf.write("daemon off;\nmaster_process off;\nworker_processes 1;\npid " + t + "/nginx.pid;\nerror_log " + t
                   + "/error.log;\nevents { worker_connections 256; }\nhttp {\n access_log off;\n"
                     " client_body_temp_path "
                   + t + "/body;\n proxy_temp_path " + t
                   + "/proxy;\n"
                     " fastcgi_temp_path "
                   + t + "/fastcgi;\n uwsgi_temp_path " + t
                   + "/uwsgi;\n"
                     " scgi_temp_path "
                   + t + "/scgi;\n"
                   + (m_tls ? " log_format protocols '$server_protocol $connection \"$request\"';\n" : "")
                   + " server {\n" + listen + "  root " + t + "/www;\n" + (m_tls ? tlsLines(tls, t) : QByteArray())
                   + " }\n}\n");
        conf.close();
        m_process.start(nginx, {QStringLiteral("-c"), conf.fileName(), QStringLiteral("-p"), m_dir.path()});
        if (!m_process.waitForStarted())
            return;
        m_running = QTest::qWaitFor(
            [this] {
                QTcpSocket s;
                s.connectToHost(QHostAddress::LocalHost, m_port);
                return s.waitForConnected(100);
            },
            5000);
    }

    ~NginxServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished();
    }

    bool isRunning() const { return m_running; }
    // The folder nginx serves.
    QString root() const { return m_dir.path() + QStringLiteral("/www"); }
    QString url(const QString &path, int host = 1) const
    {
        return QStringLiteral("%1://127.0.0.%2:%3/%4")
            .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(host)
            .arg(m_port)
            .arg(path);
    }
    // With TLS: one line per request: its protocol ("HTTP/2.0"), the connection's number and
    // the request line.
    QByteArray accessLog() const
    {
        QFile log(m_dir.path() + QStringLiteral("/access.log"));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }
    bool put(const QString &path, const QByteArray &content) const
    {
        QFile file(m_dir.path() + QStringLiteral("/www/") + path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

private:
    static QByteArray tlsLines(const Tls &tls, const QByteArray &dir)
    {
        return "  ssl_certificate " + QFile::encodeName(tls.certificate) + ";\n  ssl_certificate_key "
               + QFile::encodeName(tls.key) + ";\n  access_log " + dir + "/access.log protocols;\n";
    }

    bool m_tls = false;
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_running = false;
};

} // namespace pwtest
