/*
 * Queues posted tasks under one mutex and runs them, in posting order, on whichever thread calls
 * Drain.
 */
#include "libkel_app/QueueDispatcher.h"

namespace Vorlith::App {

void QueueDispatcher::Post(std::function<void()> task) {
    std::lock_guard lock(m_lock);
    m_tasks.push_back(std::move(task));
}

std::size_t QueueDispatcher::Drain() {
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_lock);
            if (m_tasks.empty()) return ran;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // The task runs outside the lock, so it can Post further tasks, which this same loop then
        // picks up.
        task();
        ++ran;
    }
}

std::size_t QueueDispatcher::Pending() const {
    std::lock_guard lock(m_lock);
    return m_tasks.size();
}

}  // namespace Vorlith::App
