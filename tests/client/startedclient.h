#pragma once

#include "clienthome.h"
#include "support/fakelinkserver.h"

#include "client/app/main/mainwindow.h"

#include <memory>

namespace pwtest {

// The set-up most window tests share: a test-played link server, a client home that
// points at it, and the main window, started as the program starts it.
struct StartedClient
{
    // Builds the main window and runs its start-up; a client that cannot start ends the
    // test program, as every later step would fail for the same reason.
    pw::client::MainWindow &start()
    {
        window = std::make_unique<pw::client::MainWindow>();
        if (!window->startUp())
            qFatal("the client did not start");
        return *window;
    }

    FakeLinkServer server;
    ClientHome client{server.port()};
    std::unique_ptr<pw::client::MainWindow> window;
};

} // namespace pwtest
