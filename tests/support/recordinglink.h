#pragma once

#include "server/engine/clientlink.h"

#include <QStringList>

#include <functional>

namespace pwtest {

// A client link that records every line the engine sends.
class RecordingLink final : public pw::server::ClientLink
{
public:
    bool connected = true;
    QStringList lines;
    QList<QStringList> sends;                             // one element per send call
    std::function<void(const QStringList &block)> onSend; // sees each send as it happens

    bool isConnected() const override { return connected; }
    void send(const QStringList &block) override
    {
        if (!connected)
            return;
        sends.append(block);
        lines += block;
        if (onSend)
            onSend(block);
    }
    int count(const QString &line) const { return int(lines.count(line)); }
};

} // namespace pwtest
