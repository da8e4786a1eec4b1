/*
 * Builds HTML or terminal text in one string: AddLine cuts each line into runs by its segments,
 * AddRun changes style only when the look changes, and AppendText escapes, expands tabs and tracks
 * the display column. Begin and Finish wrap the page for HTML only.
 */
#include "src/tool/HighlightWriter.h"

#include <algorithm>
#include <cstdio>

#include "src/tool/ThemeColour.h"
#include "veraz/Utf.h"

namespace Vorlith::Tool {

namespace {

// Compares only what the output shows, so styles that look alike share one run.
bool SameLook(const ThemeStyle& a, const ThemeStyle& b) {
    return a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline;
}

// Low byte first: lead ;38 with 0x00336699 writes ;38;2;153;102;51.
void AppendAnsiColour(const char* lead, std::uint32_t rgb, std::string& out) {
    char text[24];
    std::snprintf(text, sizeof text, "%s;2;%u;%u;%u", lead, rgb & 0xFF, (rgb >> 8) & 0xFF,
                  (rgb >> 16) & 0xFF);
    out += text;
}

// Printable ASCII and half-width katakana take one column, everything else two.
unsigned Width(char16_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
}

}  // namespace

// A tab size of 0 becomes 1, so the tab-stop modulo in AppendText never divides by zero.
HighlightWriter::HighlightWriter(ThemeStyleResolver& styles, HighlightFormat format,
                                 unsigned tabSize)
    : m_styles(styles), m_format(format), m_tabSize(std::max(tabSize, 1u)) {}

void HighlightWriter::Begin(std::u16string_view title) {
    if (m_format != HighlightFormat::kHtml) return;
    const ThemeStyle& page = m_styles.Default();
    m_output += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    AppendText(title);
    m_column = 0;
    m_output += "</title>\n</head>\n<body style=\"margin:0;background-color:";
    m_output += RgbToString(page.background);
    m_output += "\">\n<pre style=\"margin:0;padding:8px;background-color:";
    m_output += RgbToString(page.background);
    m_output += ";color:";
    m_output += RgbToString(page.foreground);
    m_output += "\">";
}

void HighlightWriter::AddLine(std::u16string_view text,
                              std::span<const HighlightSegment> segments) {
    m_column = 0;
    std::size_t position = 0;
    for (const HighlightSegment& segment : segments) {
        // Segments are clipped to uncovered text: with 10 units, position 5 and a segment at
        // column 3 of length 4, the run covers 5 to 7; a length of 0 gives start >= end and is
        // skipped.
        const std::size_t start = std::max<std::size_t>(segment.column, position);
        const std::size_t end =
            std::min<std::size_t>(std::size_t(segment.column) + segment.length, text.size());
        if (start >= end) continue;
        // The gap before the segment takes the theme's default style.
        if (start > position) AddRun(text.substr(position, start - position), m_styles.Default());
        AddRun(text.substr(start, end - start), m_styles.Resolve(segment.path));
        position = end;
    }
    if (position < text.size()) AddRun(text.substr(position), m_styles.Default());
    // Terminals get a reset at every line end, even after an empty line.
    if (m_format == HighlightFormat::kAnsi && !m_open) m_output += "\x1b[0m";
    // Each line ends with its style closed, so with ANSI exactly one reset precedes the newline.
    CloseStyle();
    m_output += '\n';
}

std::string HighlightWriter::Finish() {
    CloseStyle();
    if (m_format == HighlightFormat::kHtml) m_output += "</pre>\n</body>\n</html>\n";
    return std::move(m_output);
}

void HighlightWriter::AddRun(std::u16string_view text, const ThemeStyle& style) {
    // Text that looks like the open run continues it; otherwise the old style closes first.
    if (!m_open || !SameLook(*m_open, style)) {
        CloseStyle();
        OpenStyle(style);
    }
    AppendText(text);
}

void HighlightWriter::OpenStyle(const ThemeStyle& style) {
    m_open = &style;
    const ThemeStyle& page = m_styles.Default();
    if (m_format == HighlightFormat::kAnsi) {
        // Each escape starts with a reset, so nothing from the previous run carries over; both
        // colours are always set.
        m_output += "\x1b[0";
        if (style.bold) m_output += ";1";
        if (style.italic) m_output += ";3";
        if (style.underline) m_output += ";4";
        AppendAnsiColour(";38", style.foreground, m_output);
        AppendAnsiColour(";48", style.background, m_output);
        m_output += 'm';
        return;
    }
    // Text in the page's own colours needs no span.
    if (SameLook(style, page)) return;
    m_output += "<span style=\"color:";
    m_output += RgbToString(style.foreground);
    if (style.background != page.background) {
        m_output += ";background-color:";
        m_output += RgbToString(style.background);
    }
    if (style.bold) m_output += ";font-weight:bold";
    if (style.italic) m_output += ";font-style:italic";
    if (style.underline) m_output += ";text-decoration:underline";
    m_output += "\">";
}

void HighlightWriter::CloseStyle() {
    // HTML writes no </span> for the page look, matching OpenStyle, which opened none for it.
    if (!m_open) return;
    if (m_format == HighlightFormat::kAnsi)
        m_output += "\x1b[0m";
    else if (!SameLook(*m_open, m_styles.Default()))
        m_output += "</span>";
    m_open = nullptr;
}

void HighlightWriter::AppendText(std::u16string_view text) {
    const bool html = m_format == HighlightFormat::kHtml;
    std::size_t plain = 0;  // start of the units not yet copied
    const auto flush = [&](std::size_t end) {
        // Ordinary units between escapes are converted from UTF-16 to UTF-8 in one piece.
        veraz::AppendUtf16ToUtf8(text.substr(plain, end - plain), m_output);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const char* entity = nullptr;
        if (html && c == u'&') entity = "&amp;";
        if (html && c == u'<') entity = "&lt;";
        if (html && c == u'>') entity = "&gt;";
        if (entity) {
            flush(i);
            m_output += entity;
            plain = i + 1;
            ++m_column;
        } else if (c == u'\t') {
            flush(i);
            // Up to the next stop: tab size 4 at column 6 gives 2 spaces, reaching 8; column 0
            // gives 4.
            const unsigned spaces = m_tabSize - m_column % m_tabSize;
            m_output.append(spaces, ' ');
            m_column += spaces;
            plain = i + 1;
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            flush(i);
            m_output += "\xEF\xBF\xBD";
            m_column += 2;
            plain = i + 1;
        } else {
            m_column += Width(c);
        }
    }
    flush(text.size());
}

}  // namespace Vorlith::Tool
