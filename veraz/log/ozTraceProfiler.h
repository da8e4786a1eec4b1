#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace veraz {

// A hierarchical timing profiler fed by named trace scopes:
//
//   veraz::TraceScope trace("ScopeProcessor.ProcessLine");
//
// Each distinct label under a parent scope gets one node that counts its calls
// and sums their durations. Nodes come from a fixed pool, so a scope allocates
// nothing. Only the thread that created the profiler records; scopes opened on
// other threads are ignored, which keeps the tree free of locks.
// Invariant: the stack holds the path from the root to the innermost open scope.
class ozTraceProfiler {
public:
    static constexpr std::size_t kNodeCount = 4096;
    static constexpr std::size_t kMaxDepth = 256;
    static constexpr std::size_t kNameCapacity = 64;

    struct Node {
        char name[kNameCapacity] = {};
        std::uint64_t count = 0;
        std::int64_t start = 0;  // steady-clock nanoseconds
        std::int64_t end = 0;
        double totalMs = 0;
        double maxMs = 0;
        double minMs = 0;
        Node* next = nullptr;        // next sibling
        Node* firstChild = nullptr;  // most recently created child first
    };

    ozTraceProfiler();
    ozTraceProfiler(const ozTraceProfiler&) = delete;
    ozTraceProfiler& operator=(const ozTraceProfiler&) = delete;

    void BeginScope(const char* label);
    void EndScope(const char* label);

    const Node& Root() const { return m_pool[0]; }
    // One line per node below the root, indented two spaces per level:
    // "App.Init: count 1, total 12.500 ms, min 12.500 ms, max 12.500 ms".
    std::vector<std::string> Report() const;

    // The process-wide profiler the free functions feed; null (the default) turns them off.
    // The caller owns it and uninstalls it before destroying it.
    static void Install(ozTraceProfiler* profiler);
    static ozTraceProfiler* Installed();

private:
    bool OnOwnerThread() const { return std::this_thread::get_id() == m_owner; }

    std::unique_ptr<Node[]> m_pool;
    std::size_t m_used = 1;  // node 0 is the root
    Node* m_stack[kMaxDepth];
    std::size_t m_depth = 1;
    // Scopes that could not be pushed (pool or stack full); their ends are swallowed
    // so that they never pop an enclosing scope of the same name.
    std::size_t m_unrecorded = 0;
    std::thread::id m_owner;
};

void BeginScope(const char* label);
void EndScope(const char* label);

// Opens a trace scope for the lifetime of the object.
class TraceScope {
public:
    explicit TraceScope(const char* label) : m_label(label) { veraz::BeginScope(label); }
    ~TraceScope() { veraz::EndScope(m_label); }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    const char* m_label;
};

}  // namespace veraz
