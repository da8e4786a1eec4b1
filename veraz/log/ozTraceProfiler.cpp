/*
 * Builds a call tree of timed scopes on the owner thread. BeginScope finds or creates the child of
 * the innermost open node that has the same label, then pushes it. EndScope pops that node and
 * folds its duration into its totals. Nodes are taken from the pool in creation order and linked
 * into sibling lists under their parent. A counter of unrecorded scopes pairs begins that found no
 * room with their ends, and the free functions forward only while a profiler is installed.
 */
#include "veraz/log/ozTraceProfiler.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

namespace veraz {
namespace {

std::atomic<ozTraceProfiler*> g_profiler{nullptr};

std::int64_t NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool SameName(const char* name, const char* label) {
    // Stored names are cut to 63 characters, so labels are compared on that prefix. Two labels
    // that differ only after it share a node.
    return std::strncmp(name, label, ozTraceProfiler::kNameCapacity - 1) == 0;
}

}  // namespace

ozTraceProfiler::ozTraceProfiler()
    : m_pool(new Node[kNodeCount]), m_owner(std::this_thread::get_id()) {
    std::strcpy(m_pool[0].name, "<root>");
    m_stack[0] = &m_pool[0];
}

void ozTraceProfiler::BeginScope(const char* label) {
    if (!OnOwnerThread()) return;
    // Once a scope goes unrecorded, every scope nested inside it is counted the same way until it
    // closes, so each end still pairs with its begin.
    if (m_unrecorded > 0 || m_depth == kMaxDepth) {
        ++m_unrecorded;
        return;
    }
    Node* top = m_stack[m_depth - 1];
    Node* node = top->firstChild;
    while (node && !SameName(node->name, label)) node = node->next;
    if (!node) {
        if (m_used == kNodeCount) {
            ++m_unrecorded;
            return;
        }
        node = &m_pool[m_used++];
        // The node was zero-filled at construction and at most kNameCapacity - 1 bytes are copied,
        // so the last byte stays a terminator.
        std::strncpy(node->name, label, kNameCapacity - 1);
        // New children go to the head of the list, so Report prints siblings newest first.
        node->next = top->firstChild;
        top->firstChild = node;
    }
    ++node->count;
    node->start = NowNanoseconds();
    m_stack[m_depth++] = node;
}

void ozTraceProfiler::EndScope(const char* label) {
    if (!OnOwnerThread()) return;
    if (m_unrecorded > 0) {
        --m_unrecorded;
        return;
    }
    // A depth of 1 means only the root is open. An unmatched end is ignored rather than popping
    // the root.
    if (m_depth <= 1) return;
    Node* node = m_stack[m_depth - 1];
    // An end whose label differs from the innermost scope leaves the stack as it is.
    if (!SameName(node->name, label)) return;
    node->end = NowNanoseconds();
    double ms = static_cast<double>(node->end - node->start) / 1e6;
    node->totalMs += ms;
    // The first call sets both extremes. For example, 2 ms then 5 ms leaves min 2 and max 5.
    if (node->count == 1 || ms > node->maxMs) node->maxMs = ms;
    if (node->count == 1 || ms < node->minMs) node->minMs = ms;
    --m_depth;
}

std::vector<std::string> ozTraceProfiler::Report() const {
    std::vector<std::string> lines;
    std::function<void(const Node*, int)> visit = [&](const Node* node, int level) {
        for (; node; node = node->next) {
            char text[kNameCapacity + 160];
            // %*s with an empty string pads level * 2 spaces, for example 4 spaces at level 2.
            std::snprintf(text, sizeof text,
                          "%*s%s: count %llu, total %.3f ms, min %.3f ms, max %.3f ms", level * 2,
                          "", node->name, static_cast<unsigned long long>(node->count),
                          node->totalMs, node->minMs, node->maxMs);
            lines.emplace_back(text);
            visit(node->firstChild, level + 1);
        }
    };
    visit(Root().firstChild, 0);
    return lines;
}

void ozTraceProfiler::Install(ozTraceProfiler* profiler) { g_profiler.store(profiler); }

ozTraceProfiler* ozTraceProfiler::Installed() { return g_profiler.load(std::memory_order_relaxed); }

void BeginScope(const char* label) {
    if (ozTraceProfiler* profiler = ozTraceProfiler::Installed()) profiler->BeginScope(label);
}

void EndScope(const char* label) {
    if (ozTraceProfiler* profiler = ozTraceProfiler::Installed()) profiler->EndScope(label);
}

}  // namespace veraz
