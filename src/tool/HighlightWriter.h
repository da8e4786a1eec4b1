#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "src/tool/ThemeStyleResolver.h"

namespace Vorlith::Tool {

enum class HighlightFormat { kHtml, kAnsi };

// One scope segment of a line: the columns it covers and its scope path.
struct HighlightSegment {
    std::uint32_t column = 0;
    std::uint32_t length = 0;
    std::u16string_view path;
};

// Renders lines coloured by a theme, as a self-contained HTML page or as text
// with 24-bit colour escapes for terminals.
//
//   ThemeStyleResolver styles(theme);
//   HighlightWriter out(styles, HighlightFormat::kHtml);
//   out.Begin(u"main.c");
//   for (each line) out.AddLine(text, segments);
//   std::string page = out.Finish();
//
// Neighbouring text of equal style forms one run (one span in HTML); text no
// segment covers takes the theme's window colours. Tabs expand to spaces up to
// the next tab stop, counting narrow characters as one column and the others as
// two. Control characters other than tab show as U+FFFD, so a file can never
// smuggle terminal escapes into the output.
class HighlightWriter {
public:
    HighlightWriter(ThemeStyleResolver& styles, HighlightFormat format, unsigned tabSize = 4);

    void Begin(std::u16string_view title);
    // `text` without its line terminator; segments in column order. Markers
    // (length 0), parts beyond the text and parts overlapping text already
    // covered on this line are ignored.
    void AddLine(std::u16string_view text, std::span<const HighlightSegment> segments);
    // Closes the page and hands over the output.
    std::string Finish();

private:
    void AddRun(std::u16string_view text, const ThemeStyle& style);
    void OpenStyle(const ThemeStyle& style);
    void CloseStyle();
    void AppendText(std::u16string_view text);

    ThemeStyleResolver& m_styles;
    HighlightFormat m_format;
    unsigned m_tabSize;
    std::string m_output;
    std::uint32_t m_column = 0;          // display column on the current line
    const ThemeStyle* m_open = nullptr;  // the style of the run being written, null between runs
};

}  // namespace Vorlith::Tool
