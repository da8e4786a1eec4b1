/*
 * Tests ScriptedUi and QueueDispatcher. ScriptedUi answers MessageBox calls from a queue of
 * answers, falls back to a default when the queue is empty, and records each message with its
 * answer. QueueDispatcher collects tasks posted from any thread and runs them when Drain is
 * called.
 */
#include <gtest/gtest.h>

#include <thread>

#include "libkel_app/QueueDispatcher.h"
#include "libkel_app/ScriptedUi.h"

using namespace Vorlith::App;

TEST(ScriptedUi, AnswersQuestionsFromItsScriptThenTheDefault) {
    ScriptedUi ui(Answer::No);
    ui.QueueAnswer(Answer::Yes);
    EXPECT_EQ(ui.MessageBox(u"上書きしますか？", MessageKind::YesNo), Answer::Yes);
    EXPECT_EQ(ui.MessageBox(u"お知らせ", MessageKind::Information), Answer::Ok);  // takes no answer
    // The one queued Yes went to the first question, so this question gets the default No. All
    // three calls are recorded in order.
    EXPECT_EQ(ui.MessageBox(u"もう一度？", MessageKind::YesNoCancel), Answer::No);
    ASSERT_EQ(ui.Messages().size(), 3u);
    EXPECT_EQ(ui.Messages()[0].text, u"上書きしますか？");
    EXPECT_EQ(ui.Messages()[2].answer, Answer::No);
}

TEST(QueueDispatcher, RunsTasksPostedFromOtherThreadsAndFromTasks) {
    QueueDispatcher dispatcher;
    int runs = 0;
    std::thread worker([&] { dispatcher.Post([&] { ++runs; }); });
    worker.join();
    // Pending counts 2 before draining. Drain also runs the task posted by a running task, returns
    // 3, and leaves the queue empty, so runs is 1 + 10.
    dispatcher.Post([&] { dispatcher.Post([&] { runs += 10; }); });
    EXPECT_EQ(dispatcher.Pending(), 2u);
    EXPECT_EQ(dispatcher.Drain(), 3u);
    EXPECT_EQ(runs, 11);
    EXPECT_EQ(dispatcher.Pending(), 0u);
}
