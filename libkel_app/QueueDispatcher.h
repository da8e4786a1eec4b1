#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "libkel_app/Dispatcher.h"

namespace Vorlith::App {

// A Dispatcher whose tasks wait in a queue until the owner drains it: the
// stand-in for the window's event loop in tests and in vorlith-cli.
class QueueDispatcher : public Dispatcher {
public:
    void Post(std::function<void()> task) override;
    // Runs queued tasks, including those they post, until the queue is empty;
    // returns how many ran.
    std::size_t Drain();
    std::size_t Pending() const;

private:
    mutable std::mutex m_lock;
    std::deque<std::function<void()>> m_tasks;
};

}  // namespace Vorlith::App
