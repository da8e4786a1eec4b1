#pragma once

namespace Vorlith::Tool {

// Identifiers of the events the editor and the application raise.
// 1, 4 and 9 are never raised.
enum EventId : int {
    kEventInserted = 2,          // payload: the editor view
    kEventDeleted = 3,           // payload: the editor view
    kEventBeforeCommand = 5,     // payload: the command's name and context
    kEventAfterCommand = 6,      // payload: as for kEventBeforeCommand
    kEventBookmarksChanged = 7,  // payload: the editor view and more
    kEventViewActivation = 8,    // payload: the editor view and whether it was activated
    kEventSymbolsChanged = 10,   // payload: none
};

// Something that follows the editor without the editor knowing it: a pane, a
// transient input mode. A handler lives in one EventHandlerList, which owns it
// and deletes it once IsAlive() turns false.
class EventHandler {
public:
    virtual ~EventHandler() = default;
    // False once the handler has finished; the list then removes and deletes it.
    virtual bool IsAlive() = 0;
    // Reacts to one event; identifiers a handler does not know are ignored.
    virtual void HandleEvent(int eventId, const void* payload) = 0;
};

}  // namespace Vorlith::Tool
