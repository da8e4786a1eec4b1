#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src/bundle/scope/ScopeManager.h"
#include "veraz/Utf.h"

using namespace Vorlith::Model;
using Vorlith::Tool::kScopeKindAll;
using Vorlith::Tool::ScopeManager;
using Vorlith::Tool::ScopeRange;

namespace {

std::shared_ptr<Scope> Segment(std::u16string path, std::uint32_t column, std::uint32_t length,
                               std::uint32_t kind) {
    return std::make_shared<Scope>(std::make_shared<const std::u16string>(std::move(path)), column,
                                   length, 0, kind);
}

// x = "ab" kw /* comment that began on an earlier line
//  0..3 plain, 3..4 begin match, marker 4, 4..6 inside, marker 6, 6..7 end match,
//  7..9 match, 9..12 end of a block begun on an earlier line; the root runs to 20.
std::shared_ptr<Scope> Line() {
    auto root = std::make_shared<Scope>(nullptr, 0, 20, 0, 0);
    root->children = {
        Segment(u"s", 0, 3, kScopePlain),
        Segment(u"s string punct", 3, 1, kScopeBegin),
        Segment(u"s", 4, 0, kScopeBlockBegin),
        Segment(u"s string", 4, 2, kScopePlain),
        Segment(u"s", 6, 0, kScopeBlockEnd),
        Segment(u"s string punct", 6, 1, kScopeEnd),
        Segment(u"s keyword", 7, 2, kScopeMatch),
        Segment(u"s comment", 9, 3, kScopeEnd | kScopeMultiLine),
    };
    root->sorted = true;
    return root;
}

}  // namespace

TEST(ScopeManager, GetScopeName) {
    const auto root = Line();
    struct Case {
        std::uint32_t column;
        std::u16string path;
    };
    const Case cases[] = {
        {0, u"s"},
        {4, u"s string"},  // the marker at 4 holds no column
        {6, u"s string punct"},
        {11, u"s comment"},
        {12, u""},  // past every segment, though inside the root
        {25, u""},  // past the root
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(ScopeManager::GetScopeName(*root, c.column), c.path);
    }

    // Names of nested scopes (captures before they are stored) are joined by spaces.
    auto outer = Segment(u"a", 0, 10, kScopeMatch);
    outer->children = {Segment(u"", 0, 2, 0), Segment(u"b", 2, 2, 0)};
    outer->children[1]->children = {Segment(u"c", 3, 1, 0)};
    EXPECT_EQ(ScopeManager::GetScopeName(*outer, 3), u"a b c");
    EXPECT_EQ(ScopeManager::GetScopeName(*outer, 1), u"a");
    EXPECT_EQ(ScopeManager::GetScopeName(*outer, 5), u"a");
}

TEST(ScopeManager, GetScopeByKindMask) {
    const auto root = Line();
    struct Case {
        std::uint32_t column;
        std::uint32_t mask;
        int expectedColumn;  // -1: none
        std::uint32_t expectedKind;
    };
    const std::uint32_t multiLineEnd = kScopeKindAll | kScopeEnd | kScopeMultiLine;
    const Case cases[] = {
        {4, 0, 4, kScopePlain},  // never the marker that starts there
        {0, kScopeKindAll, 0, kScopePlain},
        // All of 2 and 32: only the end of a multi-line block.
        {9, multiLineEnd, 9, kScopeEnd | kScopeMultiLine},
        {6, multiLineEnd, -1, 0},
        // Any bit of 2 or 32: any end.
        {6, kScopeEnd | kScopeMultiLine, 6, kScopeEnd},
        {10, kScopeEnd | kScopeMultiLine, 9, kScopeEnd | kScopeMultiLine},
        {7, kScopeMatch, 7, kScopeMatch},
        {7, kScopeEnd, -1, 0},
        {15, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " mask " << c.mask);
        const auto scope = ScopeManager::GetScope(*root, c.column, c.mask);
        if (c.expectedColumn < 0) {
            EXPECT_EQ(scope, nullptr);
            continue;
        }
        ASSERT_NE(scope, nullptr);
        EXPECT_EQ(scope->column, static_cast<std::uint32_t>(c.expectedColumn));
        EXPECT_EQ(scope->kind, c.expectedKind);
    }
}

TEST(ScopeManager, GetBlockScopeRangeStopsAtTheMarkersAround) {
    const auto root = Line();
    struct Case {
        std::uint32_t column;
        std::uint32_t start;
        std::uint32_t end;
    };
    const Case cases[] = {
        {0, 0, 4}, {4, 0, 4},  // a marker at the column ends the range there
        {5, 4, 6}, {6, 4, 6}, {7, 6, 20}, {19, 6, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const ScopeRange range = ScopeManager::GetBlockScopeRange(*root, c.column);
        EXPECT_EQ(range.start, c.start);
        EXPECT_EQ(range.end, c.end);
    }

    auto plain = std::make_shared<Scope>(nullptr, 0, 8, 0, 0);
    plain->children = {Segment(u"s", 0, 8, kScopePlain)};
    const ScopeRange whole = ScopeManager::GetBlockScopeRange(*plain, 3);
    EXPECT_EQ(whole.start, 0u);
    EXPECT_EQ(whole.end, 8u);
}
