/*
 * Checks the scope profiler, which counts and times nested named scopes in a tree of nodes linked
 * through first-child and next-sibling pointers. The tests cover counts, time bounds and the
 * indented report, the cutting of long names, and a stack deeper than kMaxDepth. They also check
 * that free functions do nothing without a profiler and that scopes opened on another thread are
 * not recorded.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "veraz/log/ozTraceProfiler.h"

using Node = veraz::ozTraceProfiler::Node;

namespace {

const Node* Child(const Node& parent, const char* name) {
    // Searches one parent's children by exact name, returning null when none matches.
    for (const Node* node = parent.firstChild; node; node = node->next) {
        if (std::strcmp(node->name, name) == 0) return node;
    }
    return nullptr;
}

}  // namespace

TEST(ozTraceProfiler, BuildsATreeOfCountedScopes) {
    veraz::ozTraceProfiler profiler;
    profiler.BeginScope("App.Init");
    for (int i = 0; i < 3; ++i) {
        profiler.BeginScope("ScopeProcessor.ProcessLine");
        profiler.EndScope("ScopeProcessor.ProcessLine");
    }
    profiler.EndScope("Not.Open");  // ignored: not the innermost scope
    profiler.EndScope("App.Init");
    profiler.EndScope("App.Init");  // nothing open any more: ignored

    const Node* init = Child(profiler.Root(), "App.Init");
    ASSERT_NE(init, nullptr);
    // Repeated scopes of one name under one parent share a single node, and its count grows with
    // each.
    EXPECT_EQ(init->count, 1u);
    const Node* line = Child(*init, "ScopeProcessor.ProcessLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->count, 3u);
    // Expected: min ≤ max ≤ total, and a parent's total is at least its child's.
    EXPECT_LE(line->minMs, line->maxMs);
    EXPECT_LE(line->maxMs, line->totalMs);
    EXPECT_GE(init->totalMs, line->totalMs);

    auto report = profiler.Report();
    ASSERT_EQ(report.size(), 2u);
    // rfind with position 0 matches only at the start, so this checks a prefix. Report lines
    // indent two spaces per level.
    EXPECT_EQ(report[0].rfind("App.Init: count 1,", 0), 0u);
    EXPECT_EQ(report[1].rfind("  ScopeProcessor.ProcessLine: count 3,", 0), 0u);
}

TEST(ozTraceProfiler, LongLabelsAreCutAndStillMatch) {
    veraz::ozTraceProfiler profiler;
    std::string label(100, 'n');
    profiler.BeginScope(label.c_str());
    profiler.EndScope(label.c_str());
    const Node* node = profiler.Root().firstChild;
    ASSERT_NE(node, nullptr);
    // The stored name keeps kNameCapacity-1 characters plus its terminator.
    EXPECT_EQ(std::strlen(node->name), veraz::ozTraceProfiler::kNameCapacity - 1);
    EXPECT_EQ(node->count, 1u);
}

TEST(ozTraceProfiler, FullStackNeverPopsAnEnclosingScopeOfTheSameName) {
    veraz::ozTraceProfiler profiler;
    const std::size_t depth = veraz::ozTraceProfiler::kMaxDepth + 10;
    for (std::size_t i = 0; i < depth; ++i) profiler.BeginScope("Recurse");
    for (std::size_t i = 0; i < depth; ++i) profiler.EndScope("Recurse");
    // Every recorded level was closed exactly once.
    const Node* node = profiler.Root().firstChild;
    std::size_t levels = 0;
    for (; node; node = node->firstChild, ++levels) EXPECT_EQ(node->count, 1u);
    // Only kMaxDepth-1 levels become nodes. The extra begins are not recorded, and their ends must
    // not close recorded levels early.
    EXPECT_EQ(levels, veraz::ozTraceProfiler::kMaxDepth - 1);
    profiler.BeginScope("After");
    profiler.EndScope("After");
    // After all the ends the stack is empty again, so a new scope lands directly under the root.
    EXPECT_NE(Child(profiler.Root(), "After"), nullptr);
}

TEST(ozTraceProfiler, FreeFunctionsDoNothingWithoutProfilerOrOnOtherThreads) {
    veraz::BeginScope("Nobody");  // no profiler installed
    veraz::EndScope("Nobody");

    veraz::ozTraceProfiler profiler;
    veraz::ozTraceProfiler::Install(&profiler);
    { veraz::TraceScope scope("Main"); }
    std::thread([] { veraz::TraceScope scope("Worker"); }).join();
    veraz::ozTraceProfiler::Install(nullptr);

    EXPECT_NE(Child(profiler.Root(), "Main"), nullptr);
    EXPECT_EQ(Child(profiler.Root(), "Worker"), nullptr);
    EXPECT_EQ(Child(profiler.Root(), "Nobody"), nullptr);
}
