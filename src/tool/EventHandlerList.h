#pragma once

#include <cstddef>
#include <list>
#include <memory>

#include "src/tool/EventHandler.h"

namespace Vorlith::Tool {

// An ordered list of event handlers that owns them. The application keeps one
// for the whole process and every editor view one of its own; an editor raises
// its events on its own list first (RaiseEditorEvent).
//
//   list.Add(std::make_unique<SymbolEventHandler>(pane));
//   list.Dispatch(kEventSymbolsChanged, nullptr);
//
// Dispatch delivers to live handlers in list order and deletes, in the same walk,
// every handler found dead: before its call, or right after it when it finished
// inside HandleEvent. A handler may add handlers or dispatch again from inside
// HandleEvent; a nested dispatch only skips dead handlers, and the outermost one
// removes them, so no walk ever stands on a deleted node.
class EventHandlerList {
public:
    EventHandlerList() = default;
    EventHandlerList(const EventHandlerList&) = delete;
    EventHandlerList& operator=(const EventHandlerList&) = delete;

    void Add(std::unique_ptr<EventHandler> handler);
    void Dispatch(int eventId, const void* payload);

    std::size_t Size() const { return m_handlers.size(); }
    bool Empty() const { return m_handlers.empty(); }

private:
    std::list<std::unique_ptr<EventHandler>> m_handlers;
    int m_dispatchDepth = 0;
};

// An editor's event: its own list first, then the application's.
void RaiseEditorEvent(EventHandlerList& editorList, EventHandlerList& applicationList, int eventId,
                      const void* payload);

}  // namespace Vorlith::Tool
