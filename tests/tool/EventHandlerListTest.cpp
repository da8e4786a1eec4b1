/*
 * Checks how an EventHandlerList delivers events. Handlers run in the order they were added. Those
 * whose IsAlive is false are deleted at the point the walk reaches them instead of being called,
 * and the list owns and deletes its handlers. JournalHandler logs every delivery and destruction
 * into one shared vector, so each expectation fixes the exact interleaving of calls and deletions.
 * AddHandler returns a raw pointer only so a test can later flip alive or set onEvent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/tool/EventHandlerList.h"

using Vorlith::Tool::EventHandler;
using Vorlith::Tool::EventHandlerList;

namespace {

// Appends "<name>:<event>" to a shared journal; "~<name>" when deleted.
class JournalHandler : public EventHandler {
public:
    JournalHandler(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal) {}
    ~JournalHandler() override { m_journal.push_back("~" + m_name); }

    bool IsAlive() override { return alive; }
    void HandleEvent(int eventId, const void*) override {
        m_journal.push_back(m_name + ":" + std::to_string(eventId));
        if (onEvent) onEvent();
    }

    bool alive = true;
    std::function<void()> onEvent;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

JournalHandler* AddHandler(EventHandlerList& list, const std::string& name,
                           std::vector<std::string>& journal) {
    auto handler = std::make_unique<JournalHandler>(name, journal);
    JournalHandler* raw = handler.get();
    list.Add(std::move(handler));
    return raw;
}

using Journal = std::vector<std::string>;

}  // namespace

TEST(EventHandlerList, EmptyListDoesNothing) {
    EventHandlerList list;
    list.Dispatch(2, nullptr);
    EXPECT_TRUE(list.Empty());
}

TEST(EventHandlerList, DeliversInOrderAndDeletesDeadHandlers) {
    Journal journal;
    EventHandlerList list;
    AddHandler(list, "a", journal);
    AddHandler(list, "dead", journal)->alive = false;
    AddHandler(list, "c", journal);

    list.Dispatch(5, nullptr);
    // "~dead" falls between the two deliveries: a dead handler is deleted at its own place in the
    // walk, not after the walk ends.
    EXPECT_EQ(journal, (Journal{"a:5", "~dead", "c:5"}));
    EXPECT_EQ(list.Size(), 2u);
}

TEST(EventHandlerList, HandlerFinishingInsideHandleEventIsDeletedInThatDispatch) {
    Journal journal;
    EventHandlerList list;
    JournalHandler* completion = AddHandler(list, "completion", journal);
    completion->onEvent = [completion] { completion->alive = false; };
    AddHandler(list, "next", journal);

    list.Dispatch(6, nullptr);
    // Becoming dead inside its own HandleEvent is enough for the same walk to delete it before
    // reaching "next".
    EXPECT_EQ(journal, (Journal{"completion:6", "~completion", "next:6"}));

    list.Dispatch(6, nullptr);
    EXPECT_EQ(journal.back(), "next:6");
    EXPECT_EQ(list.Size(), 1u);
}

TEST(EventHandlerList, EditorListBeforeApplicationList) {
    Journal journal;
    EventHandlerList editor, application;
    AddHandler(application, "app", journal);
    AddHandler(editor, "editor", journal);
    int payload = 0;
    // The journal shows kEventInserted as 2, and every handler of the editor list served before
    // the application list.
    Vorlith::Tool::RaiseEditorEvent(editor, application, Vorlith::Tool::kEventInserted, &payload);
    EXPECT_EQ(journal, (Journal{"editor:2", "app:2"}));
}

TEST(EventHandlerList, NestedDispatchAndAddDuringDispatchAreSafe) {
    Journal journal;
    EventHandlerList list;
    JournalHandler* outer = AddHandler(list, "outer", journal);
    JournalHandler* victim = AddHandler(list, "victim", journal);
    bool nested = false;
    outer->onEvent = [&] {
        // Stops the nested Dispatch(8) from recursing again when that walk reaches "outer".
        if (nested) return;
        nested = true;
        victim->alive = false;      // dies while the outer walk is on "outer"
        list.Dispatch(8, nullptr);  // nested walk skips it but must not delete it
        AddHandler(list, "late", journal);
    };

    list.Dispatch(7, nullptr);
    // The nested walk delivers 8 to "outer" only and leaves the dead victim in place. The outer
    // walk then deletes the victim and still reaches "late", which joined the list before that
    // walk ended.
    EXPECT_EQ(journal, (Journal{"outer:7", "outer:8", "~victim", "late:7"}));
    EXPECT_EQ(list.Size(), 2u);
}

TEST(EventHandlerList, DestroyingTheListDeletesItsHandlers) {
    Journal journal;
    {
        EventHandlerList list;
        AddHandler(list, "x", journal);
    }
    EXPECT_EQ(journal, (Journal{"~x"}));
}
