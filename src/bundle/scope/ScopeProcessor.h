#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/bundle/grammar/Rule.h"
#include "src/bundle/scope/ScopeBlock.h"
#include "src/bundle/scope/ScopeProcessContext.h"

namespace libkel_onig {
class Matcher;
}

namespace Vorlith::Bundle {
class Language;
}

namespace Vorlith::Model {
class Buffer;
}

namespace Vorlith::Tool {

// Columns past this on one line are not coloured: the rest of such a line is
// stored as one plain segment in the path in force there, so that no line,
// however long, can hold up the editor.
inline constexpr std::uint32_t kMaxColouredColumn = 20'000;

// Steps at one position before the processor moves on by force. Only a
// grammar that opens and closes blocks on empty matches forever gets there.
inline constexpr std::uint32_t kMaxStepsInPlace = 100;

// Open blocks at most. Every path holds the names of all open blocks, so a
// grammar that keeps opening blocks it never closes (a misread operator, or
// random bytes) would otherwise make each new path, and the run, grow without
// bound; at this depth begin rules are not tried until a block closes.
inline constexpr std::size_t kMaxOpenBlocks = 256;

// Results of the limited entry points.
inline constexpr int kProcessMissing = -2;    // no such line, rule or block
inline constexpr int kProcessDone = 0;        // re-coloured, nothing left open
inline constexpr int kProcessStillOpen = 1;   // a block is still open at the end
inline constexpr int kProcessClosedEarly = 2; // the block the run started in has closed

// Tokenizes a buffer with a grammar: walks its lines and stores on each one
// (ScopeLineData) the scope segments that cover it, block markers and the
// line-start and line-end states.
//
//   ScopeProcessor processor(*buffer);
//   processor.Process(0, language.get());             // the whole document
//   processor.Process(10, 12, 0, 5, root);            // lines 10..12 again, after an edit
//
// Every line is searched with its line feed (the last line without). At each
// step the earliest match of the open rule's patterns wins (the earlier rule on
// a tie), unless the open block's end matches no later, which closes it.
// Paths start with the grammar's scope name. The results stay on the lines
// until their range is processed again.
class ScopeProcessor {
public:
    explicit ScopeProcessor(Model::Buffer& buffer);
    virtual ~ScopeProcessor() = default;
    ScopeProcessor(const ScopeProcessor&) = delete;
    ScopeProcessor& operator=(const ScopeProcessor&) = delete;

    // Colours from `firstLine` to the end of the buffer with a fresh state.
    // Nothing happens for a null language or a line past the end. Remembers
    // `language` as the document's grammar ("$base") for the other entry points.
    void Process(std::uint32_t firstLine, const Bundle::Language* language);

    // Re-colours lines fromLine..toLine, from fromColumn on the first to
    // toColumn on the last, starting outside any block with `stackRule` (the
    // grammar's root rule) open. Returns kProcessDone, kProcessStillOpen when a
    // block opened in the range is still open at its end, or kProcessMissing.
    int Process(std::uint32_t fromLine, std::uint32_t toLine, std::uint32_t fromColumn,
                std::uint32_t toColumn, Bundle::Rule* stackRule);

    // Re-colours the inside of a closed block, from its begin marker to the
    // start of its end match. Returns kProcessClosedEarly when the block closed
    // before that point, kProcessStillOpen when it is still open there, or
    // kProcessMissing for a null, open or stale block.
    int Process(const std::shared_ptr<Model::ScopeBlock>& block);

    // The grammar that "$base" stands for; set by the whole-document entry point.
    void SetLanguage(const Bundle::Language* language) { m_language = language; }
    // Rules visited by the last run.
    std::uint64_t GetRulesTried() const { return m_rulesTried; }

protected:
    virtual void ProcessLine(ScopeProcessContext& context);
    virtual void ProcessRule(Bundle::Rule* rule, ScopeProcessContext& context);
    virtual void ProcessCaptures(const std::vector<Bundle::CaptureEntry>& captureList,
                                 ScopeProcessContext& context, const libkel_onig::Matcher& matcher);
    // Stores `scope`'s text as adjacent segments, its captures in their paths
    // (a capture with none inside it becomes the segment itself).
    virtual void ProcessCapturedScope(ScopeProcessContext& context, Model::Scope& scope,
                                      const Model::ScopePath& path);
    // Stores the pending scope, flattened when it has captures.
    virtual void ProcessCapturedScope(ScopeProcessContext& context);
    virtual void ProcessMatch(Bundle::Rule* rule, ScopeProcessContext& context);
    virtual void ProcessBegin(Bundle::Rule* rule, ScopeProcessContext& context);

private:
    void RunLines(ScopeProcessContext& context, std::uint32_t fromLine, std::uint32_t toLine,
                  std::uint32_t fromColumn, std::uint32_t toColumn, bool limited);
    // One step's search through what the open rule's patterns reach.
    void TryPatterns(const Bundle::Rule& open, ScopeProcessContext& context);
    void RemoveStaleSegments(ScopeProcessContext& context);
    void ApplyCandidate(ScopeProcessContext& context);
    void CloseBlock(ScopeProcessContext& context, std::uint32_t start, std::uint32_t end);
    void StorePlain(ScopeProcessContext& context, std::uint32_t start, std::uint32_t end);
    void Store(ScopeProcessContext& context, std::shared_ptr<Model::Scope> scope);
    void PushPath(ScopeProcessContext& context, const std::u16string& name,
                  Bundle::PathMemo& memo, const libkel_onig::Matcher* match = nullptr);
    void PopPath(ScopeProcessContext& context, const std::u16string& name);

    Model::Buffer& m_buffer;
    const Bundle::Language* m_language = nullptr;
    std::uint64_t m_rulesTried = 0;
};

// The end source with each backslash-digit replaced by that group of the begin
// match, its expression metacharacters escaped so that the text is matched as
// it stands. Other escapes are kept.
std::u16string ExpandEndSource(std::u16string_view end, const libkel_onig::Matcher& beginMatch);

// `name` with each $n (or ${n}, ${n:/downcase}, ${n:/upcase}) replaced by the
// text of group n of `match`, so that one rule can name what it matched
// ("meta.tag.$2.html").
std::u16string SubstituteCaptures(std::u16string_view name, const libkel_onig::Matcher& match);

// `path` with `name` appended after a space (just `name` for an empty path,
// `path` itself for an empty name), memoised per parent path.
Model::ScopePath AppendScopeName(const Model::ScopePath& path, const std::u16string& name,
                                 Bundle::PathMemo& memo);

}  // namespace Vorlith::Tool
