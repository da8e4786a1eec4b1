/*
 * Keeps the engine's process-wide state in one variable guarded by one function-local mutex,
 * moving it between untouched, loaded, unloaded and failed. LoadRegexLibrary retries
 * initialisation from any state but loaded. A LibraryLock initialises only from the untouched
 * state, so after an unload or a failure, engine calls stay refused until LoadRegexLibrary
 * succeeds.
 */
#include "libkel_onig/RegexLibrary.h"

#include <oniguruma.h>

namespace libkel_onig {

namespace {

enum class State { Untouched, Loaded, Unloaded, Failed };

std::mutex& Lock() {
    // A function-local static exists from its first use, whichever caller reaches it first.
    static std::mutex mutex;
    return mutex;
}

State g_state = State::Untouched;  // guarded by Lock()

// Called with the lock held.
bool InitialiseLocked() {
    OnigEncoding encodings[] = {ONIG_ENCODING_UTF16_LE};
    if (onig_initialize(encodings, 1) != ONIG_NORMAL) {
        g_state = State::Failed;
        return false;
    }
    // The retry bounds are set on each successful initialisation, under the lock, before any
    // pattern can compile.
    onig_set_retry_limit_in_match(kRetryLimitInMatch);
    onig_set_retry_limit_in_search(kRetryLimitInSearch);
    g_state = State::Loaded;
    return true;
}

}  // namespace

bool LoadRegexLibrary() {
    std::lock_guard<std::mutex> lock(Lock());
    return g_state == State::Loaded || InitialiseLocked();
}

void UnloadRegexLibrary() {
    std::lock_guard<std::mutex> lock(Lock());
    if (g_state == State::Loaded) onig_end();
    g_state = State::Unloaded;
}

bool IsRegexLibraryLoaded() {
    std::lock_guard<std::mutex> lock(Lock());
    return g_state == State::Loaded;
}

namespace detail {

// The lock is taken in the member initialiser and kept for the object's lifetime, so the state
// check and the caller's engine call happen under one hold.
LibraryLock::LibraryLock() : m_lock(Lock()) {
    if (g_state == State::Untouched) InitialiseLocked();
    m_usable = g_state == State::Loaded;
}

}  // namespace detail

}  // namespace libkel_onig
