#pragma once

#include <memory>
#include <string>
#include <string_view>

struct re_pattern_buffer;

// A compiled regular expression over UTF-16 text (Ruby syntax).
//
//   auto pattern = libkel_onig::CreatePattern(u"(\\w+)\\s*=");
//   if (!pattern) { /* the expression does not compile */ }
//   auto matcher = libkel_onig::Matcher::Create(pattern, line);
//
// Compiled once, when its owner (a grammar rule, a search, a setting) is
// loaded or changed, never per line. Not copyable: it owns the engine's handle.
namespace libkel_onig {

// Engine options accepted by Pattern (a subset of the engine's own bits).
inline constexpr unsigned kOptionIgnoreCase = 1;
inline constexpr unsigned kOptionExtended = 2;
inline constexpr unsigned kOptionMultiLine = 4;  // dot matches a newline
inline constexpr unsigned kOptionSingleLine = 8;
inline constexpr unsigned kOptionDontCaptureGroup = 128;
inline constexpr unsigned kOptionCaptureGroup = 256;  // plain groups capture beside named ones

class Pattern {
public:
    using Handle = re_pattern_buffer*;

    // Compiles at once; IsValid() tells whether it worked. The engine's error
    // text is not kept: callers report a bad expression their own way.
    Pattern(std::u16string_view source, unsigned options);
    ~Pattern();
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    bool IsValid() const { return m_handle != nullptr; }
    Handle GetHandle() const { return m_handle; }
    // The expression text; empty when compiling failed.
    const std::u16string& Source() const { return m_source; }
    // How many numbered groups a match fills (group 0 not counted); 0 when invalid.
    int CaptureCount() const;

private:
    Handle m_handle = nullptr;
    std::u16string m_source;
};

// Compiles `source`, or returns null. An empty source gives null (an expression
// that matches everywhere is never what a caller means). With options 0, a
// failure is retried once with kOptionCaptureGroup, so that an expression mixing
// named groups with numbered references still compiles.
std::shared_ptr<Pattern> CreatePattern(std::u16string_view source, unsigned options = 0);

}  // namespace libkel_onig
