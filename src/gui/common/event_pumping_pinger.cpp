/*
 * Alternates 5 ms waits with event handling until the worker's reply is ready.
 */
#include "gui/common/event_pumping_pinger.h"

#include <QCoreApplication>

#include <future>

namespace trelmar {

Pinger::Reply EventPumpingPinger::echo(const std::string& address, std::chrono::milliseconds timeout)
{
    auto reply = std::async(std::launch::async, [&] { return m_inner.echo(address, timeout); });
    while (reply.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // An exception from the inner echo is rethrown here, on the calling thread.
    return reply.get();
}

} // namespace trelmar
