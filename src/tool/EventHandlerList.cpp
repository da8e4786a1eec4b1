/*
 * Walks owned handlers per dispatch, counting nesting so only the outermost walk erases dead ones;
 * RaiseEditorEvent serves the editor's list before the application's.
 */
#include "src/tool/EventHandlerList.h"

#include <utility>

namespace Vorlith::Tool {

void EventHandlerList::Add(std::unique_ptr<EventHandler> handler) {
    // A null handler is dropped.
    if (handler) m_handlers.push_back(std::move(handler));
}

void EventHandlerList::Dispatch(int eventId, const void* payload) {
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(m_dispatchDepth);
    const bool outermost = m_dispatchDepth == 1;

    for (auto it = m_handlers.begin(); it != m_handlers.end();) {
        EventHandler& handler = **it;
        if (handler.IsAlive()) {
            handler.HandleEvent(eventId, payload);
            if (handler.IsAlive()) {
                ++it;
                continue;
            }
        }
        // Nested walks only step past a dead handler; erasing there could free a node an outer
        // walk stands on.
        if (outermost) {
            it = m_handlers.erase(it);
        } else {
            ++it;
        }
    }
}

void RaiseEditorEvent(EventHandlerList& editorList, EventHandlerList& applicationList, int eventId,
                      const void* payload) {
    editorList.Dispatch(eventId, payload);
    applicationList.Dispatch(eventId, payload);
}

}  // namespace Vorlith::Tool
