#pragma once

#include <functional>

namespace Vorlith::App {

// Runs a task later on the interface thread: the main window's private messages.
// Post may be called from any thread.
class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    virtual void Post(std::function<void()> task) = 0;
};

}  // namespace Vorlith::App
