/*
 * Colours a buffer's lines with a grammar. From a start point, each line is scanned step by step:
 * the open rule's patterns and the open block's end expression compete for the earliest match, and
 * the winner is stored as segments in the line's ScopeLineData, together with its captures.
 * Begin/end rules push and pop blocks and scope paths. The three Process entry points each set up
 * a ScopeProcessContext and pass it to RunLines, which calls ProcessLine once per line. The
 * context's rule stack, block stack, path stack and depth carry from one line to the next; depth
 * rises by 10 for each open block and each capture level.
 */
#include "src/bundle/scope/ScopeProcessor.h"

#include <algorithm>

#include "libkel_onig/Matcher.h"
#include "src/bundle/grammar/FlatPatternList.h"
#include "src/bundle/grammar/Language.h"
#include "src/bundle/grammar/PatternSearch.h"
#include "src/bundle/scope/ScopeLineData.h"
#include "src/model/Buffer.h"
#include "veraz/log/ozLog.h"
#include "veraz/log/ozTraceProfiler.h"

namespace Vorlith::Tool {

namespace {

using Model::Scope;
using Model::ScopeBlock;
using Model::ScopePath;

// Every path the processor builds is one shared immutable string, so paths can be compared by
// pointer.
ScopePath MakePath(std::u16string text) {
    return std::make_shared<const std::u16string>(std::move(text));
}

// Punctuation that may mean something in an expression; letters and digits never
// get a backslash (that would turn them into escapes).
bool IsExpressionPunctuation(char16_t c) {
    // Only the fixed ASCII set counts; any unit at or above 0x80 is never escaped. For example,
    // '.' and '/' get a backslash and 'a' does not.
    return c < 0x80 && std::u16string_view(u"\\^$.|?*+()[]{}-/#&~!<>=:,'\"%@` \t\n").find(c) !=
                           std::u16string_view::npos;
}

// Whether a stored segment lies in or intersects [start, end) of a line of
// `lineLength` units. A marker lies in it at its start; at its end only when
// the region reaches the end of the line.
bool Overlaps(const Scope& segment, std::uint32_t start, std::uint32_t end,
              std::uint32_t lineLength) {
    // For a segment with a length this tests half-open overlap. A segment at column 4 with length
    // 3 (End 7) overlaps [6,10) but not [7,10). A zero-length marker at column 10 of a 10-unit
    // line lies in [6,10) through the end-of-line clause.
    if (segment.length > 0) return segment.column < end && segment.End() > start;
    return segment.column >= start && (segment.column < end || (end == lineLength &&
                                                                segment.column == end));
}

// True when the marker names a block and that block, or any ancestor reached through parent,
// reports it is not alive. A null marker or a marker without a block gives false.
bool HasStaleBlock(const Scope* marker) {
    if (!marker) return false;
    for (const ScopeBlock* block = marker->block.get(); block; block = block->parent.get())
        if (!block->IsAlive()) return true;
    return false;
}


// A stable insertion sort: the segments arrive nearly in order.
void SortByColumn(std::vector<std::shared_ptr<Scope>>& segments) {
    // Already-ordered elements cost one comparison each. The strict > keeps equal columns in
    // arrival order, so a segment stored first at a column stays first.
    for (std::size_t i = 1; i < segments.size(); ++i) {
        if (segments[i - 1]->column <= segments[i]->column) continue;
        std::shared_ptr<Scope> moving = std::move(segments[i]);
        std::size_t j = i;
        while (j > 0 && segments[j - 1]->column > moving->column) {
            segments[j] = std::move(segments[j - 1]);
            --j;
        }
        segments[j] = std::move(moving);
    }
}

// End expressions remembered per rule.
constexpr std::size_t kRecentEndPatterns = 8;

bool AtAnchor(const Vorlith::Tool::ScopeProcessContext& context) {
    // \G holds only at exactly the anchor column. An anchor of -1 never matches, because position
    // widened to int64 is never negative.
    return static_cast<std::int64_t>(context.position) == context.anchor;
}

// Writes only the source file and line, at the error level, and only when that level is enabled.
void ReportCapture(const char* file, int line) {
    if (veraz::LogEnabled(veraz::kLogErrors))
        veraz::LogWriteFormat(veraz::kLogErrors, "(%s,%d)", file, line);
}

}  // namespace

std::u16string ExpandEndSource(std::u16string_view end, const libkel_onig::Matcher& beginMatch) {
    std::u16string result;
    result.reserve(end.size() + 8);
    for (std::size_t i = 0; i < end.size(); ++i) {
        const char16_t c = end[i];
        if (c != u'\\' || i + 1 == end.size()) {
            result += c;
            continue;
        }
        const char16_t next = end[++i];
        if (next < u'0' || next > u'9') {
            result += c;
            result += next;
            continue;
        }
        for (char16_t unit : beginMatch.GroupText(next - u'0')) {
            if (IsExpressionPunctuation(unit)) result += u'\\';
            result += unit;
        }
    }
    return result;
}

// The memo holds one parent-to-result pair and is compared on the parent pointer only, so a memo
// must belong to a single name. A null or empty parent yields the name alone. Example: "source.x"
// plus "string.quoted" gives "source.x string.quoted". An empty name returns the parent object
// itself.
ScopePath AppendScopeName(const ScopePath& path, const std::u16string& name,
                          Bundle::PathMemo& memo) {
    if (name.empty()) return path;
    if (memo.result && memo.parent == path) return memo.result;
    std::u16string text;
    if (path && !path->empty()) {
        text.reserve(path->size() + 1 + name.size());
        text = *path;
        text += u' ';
    }
    text += name;
    memo.parent = path;
    memo.result = MakePath(std::move(text));
    return memo.result;
}

// Replaces $n, ${n}, ${n:/downcase} and ${n:/upcase} with the group's text. A $ without digits, or
// a ${ without a closing brace, stays literal. Any other command text leaves case unchanged.
// Example: "entity.$1" with group 1 "Foo Bar" gives "entity.Foo_Bar", and with ${1:/downcase} it
// gives "entity.foo_bar".
std::u16string SubstituteCaptures(std::u16string_view name, const libkel_onig::Matcher& match) {
    std::u16string result;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != u'$' || i + 1 == name.size()) {
            result += name[i];
            continue;
        }
        // $n, or ${n}, ${n:/downcase}, ${n:/upcase}.
        std::size_t next = i + 1;
        const bool braced = name[next] == u'{';
        if (braced) ++next;
        int group = 0;
        std::size_t digits = next;
        // Digit reading stops once the number reaches 1000, so $12345 reads group 1234 and copies
        // the 5 as text.
        while (digits < name.size() && name[digits] >= u'0' && name[digits] <= u'9' && group < 1000)
            group = group * 10 + (name[digits++] - u'0');
        if (digits == next) {
            result += name[i];
            continue;
        }
        std::u16string_view command;
        std::size_t end = digits;
        if (braced) {
            const std::size_t close = name.find(u'}', digits);
            if (close == name.npos) {
                result += name[i];
                continue;
            }
            command = name.substr(digits, close - digits);
            end = close + 1;
        }
        std::u16string text = match.GroupText(group);
        // Scope names are dot-separated words: a captured dot or space would split them.
        while (!text.empty() && (text.front() == u'.' || text.front() == u' ')) text.erase(0, 1);
        for (char16_t& unit : text) {
            if (unit == u' ') unit = u'_';
            if (command == u":/downcase" && unit >= u'A' && unit <= u'Z') unit += u'a' - u'A';
            if (command == u":/upcase" && unit >= u'a' && unit <= u'z') unit -= u'a' - u'A';
        }
        result += text;
        // The loop's ++i then lands just past the reference (past the closing brace when braced).
        i = end - 1;
    }
    return result;
}

// A name without $ goes straight to AppendScopeName. For a substituted name the memo is also
// checked on the substituted text.
ScopePath AppendRuleName(const ScopePath& path, const std::u16string& name, Bundle::PathMemo& memo,
                         const libkel_onig::Matcher& match) {
    if (name.find(u'$') == std::u16string::npos) return AppendScopeName(path, name, memo);
    std::u16string substituted = SubstituteCaptures(name, match);
    // The same tag name under the same parent, as most are, reuses the path.
    if (memo.result && memo.parent == path && memo.substituted == substituted) return memo.result;
    // Reset before the call: otherwise AppendScopeName's parent-only check would return the path
    // built for a different substitution.
    memo.result.reset();
    memo.substituted = std::move(substituted);
    return AppendScopeName(path, memo.substituted, memo);
}

ScopeProcessor::ScopeProcessor(Model::Buffer& buffer) : m_buffer(buffer) {}

// Colours from firstLine to the buffer's last line under the language's root rule. The root entry
// has no end search, so it never closes. No region bound applies (limited is false). The language
// is kept in m_language for the other entry points.
void ScopeProcessor::Process(std::uint32_t firstLine, const Bundle::Language* language) {
    veraz::TraceScope trace("ScopeProcessor.Process");
    if (!language || !language->rootRule || firstLine >= m_buffer.GetLineCount()) return;
    m_language = language;
    ScopeProcessContext context;
    context.language = language;
    context.ruleStack.push_back({language->rootRule.get(), nullptr});
    context.path = MakePath(language->scopeName);
    RunLines(context, firstLine, m_buffer.GetLineCount() - 1, 0, 0, false);
    m_rulesTried = context.rulesTried;
}

// Colours [fromLine:fromColumn, toLine:toColumn] with stackRule at the bottom of the stack. It
// returns the run's stop code, or kProcessStillOpen when a block opened in the region is still
// open at its end.
int ScopeProcessor::Process(std::uint32_t fromLine, std::uint32_t toLine,
                            std::uint32_t fromColumn, std::uint32_t toColumn,
                            Bundle::Rule* stackRule) {
    veraz::TraceScope trace("ScopeProcessor.Process");
    if (!stackRule || fromLine > toLine || toLine >= m_buffer.GetLineCount())
        return kProcessMissing;
    ScopeProcessContext context;
    context.language = m_language ? m_language : stackRule->language;
    context.ruleStack.push_back({stackRule, nullptr});
    context.path = MakePath(stackRule->language ? stackRule->language->scopeName : u"");
    RunLines(context, fromLine, toLine, fromColumn, toColumn, true);
    m_rulesTried = context.rulesTried;
    if (context.stop == 0 && context.ruleStack.size() > 1) context.stop = kProcessStillOpen;
    return context.stop;
}

// Recolours the inside of a closed block by rebuilding the state it opened with. The stack holds
// the root plus the block's rule, with \G at the begin marker's column, and the paths and depth
// the block recorded. With baseRules 2, closing this block sets kProcessClosedEarly; reaching the
// end marker's column without closing gives kProcessStillOpen.
int ScopeProcessor::Process(const std::shared_ptr<ScopeBlock>& block) {
    veraz::TraceScope trace("ScopeProcessor.Process");
    if (!block || !block->IsComplete() || !block->rule || !block->endSearch)
        return kProcessMissing;
    const std::shared_ptr<Scope> beginMarker = block->beginMarker.lock();
    const std::shared_ptr<Scope> endMarker = block->endMarker.lock();
    const auto beginLine = m_buffer.GetLineNumber(*block->beginLine);
    const auto endLine = m_buffer.GetLineNumber(*block->endLine);
    if (!beginLine || !endLine || *endLine < *beginLine) return kProcessMissing;

    Bundle::Rule* rule = const_cast<Bundle::Rule*>(block->rule);
    const Bundle::Language* language = m_language ? m_language : rule->language;
    ScopeProcessContext context;
    context.language = language;
    Bundle::Rule* root = language && language->rootRule ? language->rootRule.get() : rule;
    context.ruleStack.push_back({root, nullptr});
    // \G holds where the begin match ended, as in the run that made the block.
    const Model::Line& first = *block->beginLine;
    // Same length rule as RunLines. A begin marker at or past this length means the begin match
    // reached the line's end, so later lines anchor \G at column 0.
    const std::uint32_t firstLength = *beginLine + 1 == m_buffer.GetLineCount()
                                          ? static_cast<std::uint32_t>(first.GetContent().size())
                                          : first.GetLength();
    context.ruleStack.push_back(
        {rule, block->endSearch, -1, beginMarker->column >= firstLength});
    context.anchor = beginMarker->column;
    context.baseRules = 2;
    context.blockStack.push_back(block);
    // The path outside is the one the begin marker carries.
    context.path = beginMarker->name ? beginMarker->name : MakePath(u"");
    if (!rule->name.empty()) {
        // Mirrors PushPath, so CloseBlock finds the outside path on pathStack. block->path holds
        // the named path, recorded before contentName was pushed, which is why contentName is
        // pushed again below.
        context.pathStack.push_back(context.path);
        context.path = block->path;
    }
    if (!rule->contentName.empty()) PushPath(context, rule->contentName, rule->contentNameMemo);
    context.depth = block->depth;
    // With minimumDepth at the block's depth, the block's own begin and end markers (stored 10
    // lower) survive RemoveStaleSegments.
    context.minimumDepth = block->depth;
    RunLines(context, *beginLine, *endLine, beginMarker->column, endMarker->column, true);
    m_rulesTried = context.rulesTried;
    if (context.stop == 0) context.stop = kProcessStillOpen;
    return context.stop;
}

// Sets up each line's text, length and column range, then calls ProcessLine. Only the first line
// starts at fromColumn, clamped to the line's length. Only the last line of a limited run ends at
// toColumn, and never before the start. Example: fromColumn 5 with toColumn 2 on one line gives
// the empty region [5,5). A non-zero stop ends the run before the next line.
void ScopeProcessor::RunLines(ScopeProcessContext& context, std::uint32_t fromLine,
                              std::uint32_t toLine, std::uint32_t fromColumn,
                              std::uint32_t toColumn, bool limited) {
    context.buffer = &m_buffer;
    const std::uint32_t lineCount = m_buffer.GetLineCount();
    for (std::uint32_t number = fromLine; number <= toLine && number < lineCount; ++number) {
        if (context.stop != 0) break;
        Model::Line* line = m_buffer.GetLine(number);
        context.line = line;
        context.text = line->GetText().data();
        // Every line but the buffer's last is searched with its line feed.
        context.lineLength = number + 1 == lineCount
                                 ? static_cast<std::uint32_t>(line->GetContent().size())
                                 : line->GetLength();
        context.position = number == fromLine ? std::min(fromColumn, context.lineLength) : 0;
        context.regionEnd = limited && number == toLine
                                ? std::clamp(toColumn, context.position, context.lineLength)
                                : context.lineLength;
        ProcessLine(context);
    }
}

// Drops stored segments that the coming pass will rebuild. A whole line at minimumDepth 0 or below
// is simply cleared. Otherwise only segments at minimumDepth or deeper that overlap [position,
// regionEnd) go, which keeps shallower ones such as an enclosing block's markers.
void ScopeProcessor::RemoveStaleSegments(ScopeProcessContext& context) {
    Model::ScopeLineData& record = *context.record;
    const std::uint32_t start = context.position;
    const std::uint32_t end = context.regionEnd;
    if (start == 0 && end == context.lineLength && context.minimumDepth <= 0) {
        // The whole line, at every depth: nothing stays.
        record.root->children.clear();
        return;
    }
    std::erase_if(record.root->children, [&](const std::shared_ptr<Scope>& segment) {
        return segment->depth >= context.minimumDepth &&
               Overlaps(*segment, start, end, context.lineLength);
    });
    // Line states that name a block whose markers were just released are stale
    // too. (A whole line gets new ones anyway.)
    if (start == 0 && end == context.lineLength) return;
    // A line-start or line-end state is dropped only when the region touches that end of the line
    // and its block chain holds a dead block.
    if (start == 0 && HasStaleBlock(record.lineStart.get())) record.lineStart.reset();
    if (end == context.lineLength && HasStaleBlock(record.lineEnd.get())) record.lineEnd.reset();
}

void ScopeProcessor::ProcessLine(ScopeProcessContext& context) {
    Model::Line& line = *context.line;
    line.ClearDirty(Model::kLineStaleScopes);
    // Ensure gives this line's record; the root spans the whole searched text.
    Model::ScopeLineData& record = Model::ScopeLineData::Ensure(line);
    context.record = &record;
    record.root->column = 0;
    record.root->length = context.lineLength;
    RemoveStaleSegments(context);

    if (context.position == 0) {
        // At column 0 the line-start state records the path and innermost block the line opens in.
        record.lineStart.reset();
        if (context.output) {
            auto marker = std::make_shared<Scope>(context.path, 0, 0, 0, Model::kScopeLineStart);
            if (!context.blockStack.empty()) marker->block = context.blockStack.back();
            record.lineStart = std::move(marker);
        }
    }

    // A fresh stamp tells the searches and the flat pattern lists that this is new text.
    context.textStamp = Bundle::NewTextStamp();
    context.stepsInPlace = 0;
    // A run that starts inside a line keeps the anchor its caller set.
    if (context.position == 0)
        context.anchor = context.ruleStack.back().beginReachedLineEnd ? 0 : -1;
    // Colour up to the bound; what lies beyond it becomes one plain segment below.
    const std::uint32_t fullEnd = context.regionEnd;
    // The loop colours only up to kMaxColouredColumn, but never lets regionEnd fall below the
    // current position.
    context.regionEnd = std::max(context.position, std::min(fullEnd, kMaxColouredColumn));

    std::uint32_t lastPosition = context.position;
    while (true) {
        // Counts loop passes that leave the position unchanged. Past kMaxStepsInPlace, one unit is
        // stored plain and skipped.
        if (context.position == lastPosition) {
            if (++context.stepsInPlace > kMaxStepsInPlace) {
                // Blocks keep opening and closing on empty matches here: move on.
                if (context.position >= context.regionEnd) break;
                StorePlain(context, context.position, context.position + 1);
                ++context.position;
                context.stepsInPlace = 0;
            }
        } else {
            context.stepsInPlace = 0;
        }
        lastPosition = context.position;

        ScopeStackEntry& top = context.ruleStack.back();
        Bundle::Rule* topRule = top.rule;
        // Starting best at regionEnd means only a match that starts before regionEnd can become a
        // candidate.
        context.bestStart = context.bestEnd = context.regionEnd;
        context.bestRule = nullptr;
        context.bestOpensBlock = false;
        context.bestEndSearch.reset();
        context.pendingScope.reset();
        TryPatterns(*topRule, context);

        // The end expression is searched only up to bestStart + 1, so an end that starts at the
        // same column as the best candidate still counts. The check below then gives it the tie.
        // Example: best at 7 and end at 7 closes the block; an end at 8 is not looked for.
        if (top.endSearch && context.output &&
            top.endSearch->Search(context.textStamp, context.text, context.regionEnd,
                                  context.position,
                                  std::min(context.bestStart + 1, context.regionEnd),
                                  AtAnchor(context))) {
            const auto endStart = static_cast<std::uint32_t>(top.endSearch->Start());
            if (endStart <= context.bestStart) {
                const auto endEnd = std::min(static_cast<std::uint32_t>(top.endSearch->End()),
                                             context.lineLength);
                CloseBlock(context, endStart, endEnd);
                continue;
            }
        }
        if (!context.bestRule) {
            // With no candidate left, the rest of the region is plain text under the current path.
            if (context.output) StorePlain(context, context.position, context.regionEnd);
            context.position = context.regionEnd;
            break;
        }
        ApplyCandidate(context);
    }
    context.pendingScope.reset();
    context.bestEndSearch.reset();

    // Text beyond the colouring bound becomes one plain segment, and position moves to the real
    // region end.
    if (fullEnd > context.regionEnd) {
        if (context.output) StorePlain(context, context.position, fullEnd);
        context.position = context.regionEnd = fullEnd;
    }
    // The line-end state is written only when processing reached the line's true end. It carries
    // the path, depth and innermost block into the next line.
    if (context.position == context.regionEnd && context.regionEnd == context.lineLength) {
        record.lineEnd.reset();
        if (context.output) {
            auto marker = std::make_shared<Scope>(context.path, 0, 0, context.depth,
                                                  Model::kScopeLineEnd);
            if (!context.blockStack.empty()) marker->block = context.blockStack.back();
            record.lineEnd = std::move(marker);
        }
    }
    // Sorting is needed because markers, captures and plain pieces arrive out of column order.
    SortByColumn(record.root->children);
    record.root->sorted = true;
}

// Walks the open rule's flattened pattern list in order. Each rule searches only before the
// current bestStart, so an earlier list entry keeps a tie. MayStartBefore lets the list skip rules
// that cannot start before bestStart, and Learn records each tried rule for this stamp.
void ScopeProcessor::TryPatterns(const Bundle::Rule& open, ScopeProcessContext& context) {
    Bundle::FlatPatternList& list = Bundle::FlatPatternList::For(open, context.language);
    list.StartLine(context.textStamp);
    for (std::size_t i = 0; i < list.Size(); ++i) {
        // A candidate at the position itself cannot be beaten by a later rule.
        if (context.bestRule && context.bestStart == context.position) return;
        if (!list.MayStartBefore(i, context.position, context.bestStart)) continue;
        ProcessRule(list.RuleAt(i), context);
        list.Learn(i, context.textStamp, context.position);
    }
}

// Counts every rule tried; Group and None entries add no candidate.
void ScopeProcessor::ProcessRule(Bundle::Rule* rule, ScopeProcessContext& context) {
    // The flat list holds match and begin/end rules only: includes, groups and
    // "$base" are already expanded there.
    if (!rule) return;
    ++context.rulesTried;
    switch (rule->GetKind()) {
        case Bundle::Rule::Kind::Match:
            ProcessMatch(rule, context);
            break;
        case Bundle::Rule::Kind::BeginEnd:
            ProcessBegin(rule, context);
            break;
        case Bundle::Rule::Kind::Group:
        case Bundle::Rule::Kind::None:
            break;
    }
}

void ScopeProcessor::ProcessMatch(Bundle::Rule* rule, ScopeProcessContext& context) {
    // Unlike ProcessBegin, a match rule is never tried at the region's end.
    if (context.position >= context.regionEnd || !rule->matchSearch) return;
    Bundle::PatternSearch& search = *rule->matchSearch;
    // Only a match that starts before the best one can win: the earlier rule keeps a tie.
    if (!search.Search(context.textStamp, context.text, context.regionEnd, context.position,
                       context.bestStart, AtAnchor(context)))
        return;
    // Reaching here means the match starts before the previous best, so it replaces the best
    // outright. Its end is clipped to the searched text.
    const auto start = static_cast<std::uint32_t>(search.Start());
    context.bestStart = start;
    context.bestEnd = std::min(static_cast<std::uint32_t>(search.End()), context.lineLength);
    context.bestRule = rule;
    context.bestOpensBlock = false;
    context.bestEndSearch.reset();
}

// Makes the rule a candidate only when it has a usable end expression. Nothing opens once
// kMaxOpenBlocks blocks are open.
void ScopeProcessor::ProcessBegin(Bundle::Rule* rule, ScopeProcessContext& context) {
    if (!rule->beginSearch || context.blockStack.size() >= kMaxOpenBlocks) return;
    Bundle::PatternSearch& search = *rule->beginSearch;
    if (!search.Search(context.textStamp, context.text, context.regionEnd, context.position,
                       context.bestStart, AtAnchor(context)))
        return;
    const auto start = static_cast<std::uint32_t>(search.Start());

    // The end this block would close on. Each block keeps its own, so a nested
    // block of the same rule never changes what the outer one waits for.
    std::shared_ptr<Bundle::PatternSearch> endSearch;
    // Without back references every block of the rule shares the rule's own end search.
    if (!rule->EndHasBackReferences()) {
        endSearch = rule->endSearch;
    } else {
        // With back references, the expanded end source is looked up among the rule's recent end
        // searches before a new pattern is built.
        const std::u16string expanded = ExpandEndSource(rule->end, search.GetMatcher());
        auto& recent = rule->recentEnds;
        const auto known = std::find_if(recent.begin(), recent.end(), [&](const auto& end) {
            return end->GetPattern()->Source() == expanded;
        });
        if (known != recent.end()) {
            endSearch = *known;
            // Moves the found entry to the front and keeps the order of the others.
            std::rotate(recent.begin(), known, known + 1);
        } else if (auto pattern =
                       libkel_onig::CreatePattern(expanded, Bundle::kGrammarPatternOptions)) {
            endSearch = std::make_shared<Bundle::PatternSearch>(pattern);
            recent.insert(recent.begin(), endSearch);
            if (recent.size() > kRecentEndPatterns) recent.pop_back();
        }
        if (endSearch) {
            // The rule's endPattern and endSearch then point at the most recently used expansion.
            rule->endPattern =
                std::const_pointer_cast<libkel_onig::Pattern>(endSearch->GetPattern());
            rule->endSearch = endSearch;
        }
    }
    // When the pattern could not be built or is invalid, the rule offers no candidate at all.
    if (!endSearch || !endSearch->IsValid()) return;
    context.bestStart = start;
    context.bestEnd = std::min(static_cast<std::uint32_t>(search.End()), context.lineLength);
    context.bestRule = rule;
    context.bestOpensBlock = true;
    context.bestEndSearch = std::move(endSearch);
}

// Builds a capture tree under pendingScope, one node per capture entry whose group took part and
// lies within the match. Nested groups go under the capture that contains them, and each child
// extends its parent capture's path.
void ScopeProcessor::ProcessCaptures(const std::vector<Bundle::CaptureEntry>& captureList,
                                     ScopeProcessContext& context,
                                     const libkel_onig::Matcher& matcher) {
    if (captureList.empty() || !context.pendingScope) return;
    context.depth += 10;
    Scope& pending = *context.pendingScope;
    const int groups = matcher.GroupCount();
    for (const Bundle::CaptureEntry& entry : captureList) {
        if (!entry.rule) continue;
        // A group number at or past GroupCount is logged and skipped; group 0 is never checked
        // here.
        if (entry.group > 0 && entry.group >= groups) {
            ReportCapture(__FILE__, __LINE__);
            continue;
        }
        const int groupStart = matcher.GroupStart(entry.group);
        const int groupEnd = matcher.GroupEnd(entry.group);
        if (groupStart < 0 || groupEnd < groupStart) continue;  // the group took no part
        const auto start = static_cast<std::uint32_t>(groupStart);
        const auto end = std::max(start, std::min(static_cast<std::uint32_t>(groupEnd),
                                                  context.lineLength));
        // Captures outside the pending scope's span (as with a look-ahead group) are ignored.
        if (start < pending.column || end > pending.End()) continue;

        // Find the innermost capture it lies in; drop it when it crosses one.
        Scope* parent = &pending;
        bool crosses = false;
        while (!crosses) {
            Scope* inside = nullptr;
            for (const auto& child : parent->children) {
                // Example: with a child at [2,6), a capture at [2,6) or [3,5) goes inside it,
                // while [4,8) crosses it and is dropped.
                if (start >= child->column && end <= child->End()) {
                    inside = child.get();
                    break;
                }
                const bool startsInside = start > child->column && start < child->End();
                const bool endsInside = end > child->column && end < child->End();
                if (startsInside || endsInside) {
                    crosses = true;
                    break;
                }
            }
            if (!inside) break;
            parent = inside;
        }
        if (crosses) continue;
        auto capture = std::make_shared<Scope>(
            AppendRuleName(parent->name, entry.rule->name, entry.rule->nameMemo, matcher), start,
            end - start, context.depth, Model::kScopeCapture);
        auto& siblings = parent->children;
        // upper_bound keeps siblings sorted by column, with an equal column placed after the
        // existing ones.
        auto at = std::upper_bound(siblings.begin(), siblings.end(), start,
                                   [](std::uint32_t column, const std::shared_ptr<Scope>& child) {
                                       return column < child->column;
                                   });
        siblings.insert(at, std::move(capture));
    }
    context.depth -= 10;
}

// Walks the scope's span from left to right. Gaps are stored under path, captures with no children
// are stored as they are, and captures with children are split again under their own name.
// Example: span [0,10) with a leaf [2,4) and a nested [6,9) gives [0,2), [2,4), the parts of
// [6,9), then [9,10). Each level stores its pieces 10 deeper.
void ScopeProcessor::ProcessCapturedScope(ScopeProcessContext& context, Scope& scope,
                                          const ScopePath& path) {
    context.depth += 10;
    // While a match, begin or end is being stored, every piece takes its kind.
    const std::uint32_t kind = context.pendingScope ? context.pendingScope->kind : scope.kind;
    std::uint32_t column = scope.column;
    const std::uint32_t end = scope.End();
    std::size_t next = 0;
    while (column < end) {
        if (next == scope.children.size()) {
            Store(context, std::make_shared<Scope>(path, column, end - column, context.depth, kind));
            break;
        }
        Scope& child = *scope.children[next];
        if (child.column > column) {
            Store(context,
                  std::make_shared<Scope>(path, column, child.column - column, context.depth, kind));
            column = child.column;
        } else if (child.column == column) {
            // A capture of length 0 takes the recursive branch, where its empty span stores
            // nothing.
            if (child.children.empty() && child.length > 0) {
                // A capture with nothing inside it is stored as it stands.
                child.depth = context.depth + 10;
                child.kind = kind;
                Store(context, scope.children[next]);
            } else {
                ProcessCapturedScope(context, child, child.name);
            }
            column += child.length;
            ++next;
        } else {
            // A capture overlapping one already stored: the rest stays in this path.
            Store(context, std::make_shared<Scope>(path, column, end - column, context.depth, kind));
            break;
        }
    }
    context.depth -= 10;
}

void ScopeProcessor::ProcessCapturedScope(ScopeProcessContext& context) {
    const std::shared_ptr<Scope>& pending = context.pendingScope;
    if (!pending) return;
    // With no captures, the pending scope is stored whole at its own depth.
    if (pending->children.empty()) {
        Store(context, pending);
        return;
    }
    ProcessCapturedScope(context, *pending, pending->name);
}

// Stores the plain text before the winner, then builds its scope with captures. For a begin rule
// it also opens a block: it stores a zero-length begin marker at the match's end under the outside
// path, deepens by 10, pushes the name, records the block, and pushes a stack entry that remembers
// the current anchor. \G then moves to the match's end.
void ScopeProcessor::ApplyCandidate(ScopeProcessContext& context) {
    Bundle::Rule* rule = context.bestRule;
    if (context.output && context.bestStart > context.position)
        StorePlain(context, context.position, context.bestStart);

    const std::uint32_t start = context.bestStart;
    const std::uint32_t end = context.bestEnd;
    const bool opensBlock = context.bestOpensBlock;
    // The candidate's matcher still holds its match: nothing searched it since.
    const libkel_onig::Matcher& matcher =
        opensBlock ? rule->beginSearch->GetMatcher() : rule->matchSearch->GetMatcher();
    context.pendingScope = std::make_shared<Scope>(
        AppendRuleName(context.path, rule->name, rule->nameMemo, matcher), start, end - start,
        context.depth, opensBlock ? Model::kScopeBegin : Model::kScopeMatch);
    if (opensBlock) {
        // Begin captures fall back to the plain captures when the rule has none.
        ProcessCaptures(rule->beginCaptures.empty() ? rule->captures : rule->beginCaptures,
                        context, matcher);
    } else {
        ProcessCaptures(rule->captures, context, matcher);
    }

    if (opensBlock) {
        auto marker = std::make_shared<Scope>(context.path, end, 0, context.depth,
                                              Model::kScopeBlockBegin);
        Store(context, marker);
        context.depth += 10;
        if (!rule->name.empty()) PushPath(context, rule->name, rule->nameMemo, &matcher);
        auto block = std::make_shared<ScopeBlock>();
        block->beginMarker = marker;
        block->beginLine = context.line;
        block->rule = rule;
        // block->path is the path with the rule's name but before contentName; the
        // block-recolouring Process relies on this.
        block->path = context.path;
        block->depth = context.depth;
        block->endSearch = context.bestEndSearch;
        if (!context.blockStack.empty()) block->parent = context.blockStack.back();
        context.blockStack.push_back(std::move(block));
        context.ruleStack.push_back(
            {rule, context.bestEndSearch, context.anchor, end == context.lineLength});
        context.anchor = end;
    }
    context.position = end;
    // An empty match of an unnamed rule stores nothing.
    if (start < end || !rule->name.empty()) ProcessCapturedScope(context);
    // contentName is pushed after the begin scope is stored, so only the text between begin and
    // end carries it.
    if (opensBlock && !rule->contentName.empty())
        PushPath(context, rule->contentName, rule->contentNameMemo, &matcher);

    if (!opensBlock && start == end && context.position < context.regionEnd) {
        // An empty match opens nothing: step over one character, or it would match again.
        StorePlain(context, context.position, context.position + 1);
        ++context.position;
    }
}

// Closes the innermost block at [start, end). It pops contentName first, so the end scope carries
// the rule's name but not its content name. Then it stores the block end marker and the end scope,
// restores the anchor saved at the begin, and pops the stacks, the depth and the name.
void ScopeProcessor::CloseBlock(ScopeProcessContext& context, std::uint32_t start,
                                std::uint32_t end) {
    // A copy, because the stack entry is popped below while its end search's matcher is still in
    // use for the captures.
    const ScopeStackEntry entry = context.ruleStack.back();
    Bundle::Rule* rule = entry.rule;
    std::shared_ptr<ScopeBlock> block = context.blockStack.back();
    if (context.output && context.position < start)
        StorePlain(context, context.position, start);
    if (!rule->contentName.empty()) PopPath(context, rule->contentName);

    // With a named rule, the top of pathStack is the path from before the name was pushed.
    const ScopePath& outside =
        !rule->name.empty() && !context.pathStack.empty() ? context.pathStack.back() : context.path;
    auto marker = std::make_shared<Scope>(outside, start, 0, context.depth - 10,
                                          Model::kScopeBlockEnd);
    Store(context, marker);

    context.pendingScope =
        std::make_shared<Scope>(context.path, start, end - start, context.depth, Model::kScopeEnd);
    block->endMarker = marker;
    block->endLine = context.line;
    block->endColumn = end;
    block->closed = true;
    // A block that spans lines marks both its begin marker and its end scope as multi-line.
    if (block->beginLine != context.line) {
        context.pendingScope->kind |= Model::kScopeMultiLine;
        if (auto begin = block->beginMarker.lock()) begin->kind |= Model::kScopeMultiLine;
    }
    ProcessCaptures(rule->endCaptures.empty() ? rule->captures : rule->endCaptures, context,
                    entry.endSearch->GetMatcher());
    ProcessCapturedScope(context);
    context.pendingScope.reset();

    context.anchor = entry.anchorBefore;
    context.ruleStack.pop_back();
    context.blockStack.pop_back();
    context.depth -= 10;
    if (!rule->name.empty()) PopPath(context, rule->name);
    // Falling below the rules that were on the stack when the run started stops the run.
    if (context.ruleStack.size() < context.baseRules) context.stop = kProcessClosedEarly;
    context.position = end;
}

// Stores [start, end) as plain text under the current path; an empty range or an empty path stores
// nothing. Example: plain [3,4) followed by [4,9) with the same path object, depth and block
// becomes a single [3,9).
void ScopeProcessor::StorePlain(ScopeProcessContext& context, std::uint32_t start,
                                std::uint32_t end) {
    if (start >= end || !context.path || context.path->empty()) return;
    auto& children = context.record->root->children;
    const ScopeBlock* block = context.blockStack.empty() ? nullptr : context.blockStack.back().get();
    // Text left plain in pieces (after an empty match) joins the piece before it.
    if (!children.empty()) {
        Scope& last = *children.back();
        if (last.kind == Model::kScopePlain && last.End() == start && last.name == context.path &&
            last.depth == context.depth && last.block.get() == block) {
            last.length += end - start;
            return;
        }
    }
    Store(context, std::make_shared<Scope>(context.path, start, end - start, context.depth,
                                           Model::kScopePlain));
}

// Tags each stored scope with the innermost open block, so block markers and line states can be
// matched up later.
void ScopeProcessor::Store(ScopeProcessContext& context, std::shared_ptr<Scope> scope) {
    if (!context.output) return;
    if (!context.blockStack.empty()) scope->block = context.blockStack.back();
    context.record->root->children.push_back(std::move(scope));
}

// Saves the current path for PopPath. Given a matcher, $ references in the name are substituted.
void ScopeProcessor::PushPath(ScopeProcessContext& context, const std::u16string& name,
                              Bundle::PathMemo& memo, const libkel_onig::Matcher* match) {
    context.pathStack.push_back(context.path);
    context.path = match ? AppendRuleName(context.path, name, memo, *match)
                         : AppendScopeName(context.path, name, memo);
}

// Restores the saved path when one exists, without looking at name.
void ScopeProcessor::PopPath(ScopeProcessContext& context, const std::u16string& name) {
    if (!context.pathStack.empty()) {
        context.path = std::move(context.pathStack.back());
        context.pathStack.pop_back();
        return;
    }
    // A run that started inside blocks has no record of the outer paths: cut the name off.
    const std::u16string& path = *context.path;
    // Example: "source.x meta.block" with name "meta.block" cuts 10 units plus the space and
    // leaves "source.x". A path no longer than the name becomes empty.
    std::size_t cut = path.size() >= name.size() ? path.size() - name.size() : 0;
    if (cut > 0) --cut;  // the space before the name
    context.path = MakePath(path.substr(0, cut));
}

}  // namespace Vorlith::Tool
