#pragma once

#include <mutex>
#include <string_view>

// The process-wide state of the regular-expression engine.
//
//   if (!libkel_onig::LoadRegexLibrary()) { /* tell the user, stop start-up */ }
//   ...
//   libkel_onig::UnloadRegexLibrary();  // at the very end
//
// The engine is linked into the program, so loading only initialises it (for
// UTF-16LE text, with bounded backtracking) and reports whether that worked.
// Code that compiles a pattern before LoadRegexLibrary initialises the engine on
// first use, so tests need no set-up. After UnloadRegexLibrary nothing compiles
// and nothing matches until the library is loaded again: work still running at
// shutdown fails quietly instead of touching a released engine.
namespace libkel_onig {

// Backtracking bounds. One match attempt that needs more than a million retries
// is exponential, not a real grammar (a linear backtrack over a long line costs
// one retry per character); a hundred million over a whole search still lets a
// backtracking pattern scan a megabyte document, and costs about two seconds at
// worst. Hitting either bound counts as "no match" for that search.
inline constexpr unsigned long kRetryLimitInMatch = 1'000'000;
inline constexpr unsigned long kRetryLimitInSearch = 100'000'000;

// What start-up shows before it ends when LoadRegexLibrary fails.
inline constexpr std::u16string_view kRegexLibraryMissingMessage = u"onig.dll が見つかりません。";

// Initialises the engine if it is not ready; returns whether it is usable.
bool LoadRegexLibrary();

// Releases the engine; later compiles fail and searches find nothing.
void UnloadRegexLibrary();

// Whether the engine is usable now (without initialising it).
bool IsRegexLibraryLoaded();

namespace detail {

// Holds the one process-wide lock for a single engine call, never for two.
// Every engine call except region allocation happens inside one of these.
class LibraryLock {
public:
    LibraryLock();
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    // Whether the engine may be called (loaded, or initialised just now).
    bool Usable() const { return m_usable; }

private:
    std::unique_lock<std::mutex> m_lock;
    bool m_usable = false;
};

}  // namespace detail

}  // namespace libkel_onig
