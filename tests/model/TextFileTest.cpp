/*
 * Exercises TextLoader and TextWriter through real files in a temporary folder. Bytes are built
 * per encoding with EncodeFile and written with WriteAll, then loaded into a Buffer. The result is
 * checked against the Joined text and the reported encoding, line end and undecodable count, then
 * written back and compared byte for byte. Other tests cover detection details, replacement
 * characters for bytes that do not decode, random input, paths that give no buffer, and saves that
 * must fail without touching the old file. MakeBuffer builds buffers directly for the save tests,
 * without the loader.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "libkel_app/ScriptedUi.h"
#include "libkel_iconv/Converter.h"
#include "src/model/Buffer.h"
#include "src/model/Encoding.h"
#include "src/model/TextLoader.h"
#include "src/model/TextWriter.h"
#include "tests/TempFolder.h"

using namespace Vorlith::Model;
using Vorlith::App::MessageKind;
using Vorlith::App::ScriptedUi;

namespace {

// Each line encoded on its own and ended in the initial shift state, as a
// careful writer of any of these encodings produces it.
std::string EncodeLine(std::u16string_view line, std::uint32_t encoding) {
    // UTF-16 is built by hand from each code unit's low and high bytes, so no converter is
    // involved; a unit 0x1234 becomes bytes 34 12 for little endian and 12 34 for big endian.
    if (encoding == kEncodingUtf16Le || encoding == kEncodingUtf16Be) {
        std::string bytes;
        for (char16_t unit : line) {
            const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
            bytes += encoding == kEncodingUtf16Le ? std::string{lo, hi} : std::string{hi, lo};
        }
        return bytes;
    }
    // Every other encoding goes through the converter, fed the line's code units as raw bytes
    // under the UTF-16LE label.
    libkel_iconv::Converter converter;
    EXPECT_TRUE(converter.Open(EncodingName(encoding), "UTF-16LE"));
    // Eight output bytes per code unit plus 16 leaves room for escape sequences and shift changes;
    // a five-unit line gets 56 bytes, and the unused tail is cut by the resize below.
    std::string bytes(line.size() * 8 + 16, '\0');
    const char* in = reinterpret_cast<const char*>(line.data());
    std::size_t inLeft = line.size() * 2;
    char* out = bytes.data();
    std::size_t outLeft = bytes.size();
    EXPECT_EQ(converter.Transcode(&in, &inLeft, &out, &outLeft), libkel_iconv::kTranscodeOk);
    // Flushing returns the converter to the initial shift state, so each line, and each line end,
    // is self-contained; the round-trip test expects the writer to produce exactly this.
    EXPECT_EQ(converter.Flush(&out, &outLeft), libkel_iconv::kTranscodeOk);
    bytes.resize(bytes.size() - outLeft);
    return bytes;
}

std::string EncodeFile(const std::vector<std::u16string>& lines, std::uint32_t encoding,
                       std::uint32_t lineEnd) {
    // Line end codes 0, 1 and 2 select CRLF, CR and LF.
    const std::u16string_view ends = lineEnd == 0 ? u"\r\n" : lineEnd == 1 ? u"\r" : u"\n";
    std::string bytes;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        bytes += EncodeLine(lines[n], encoding);
        // Line ends go only between lines, so a file that ends in a line end is expressed by an
        // empty last line.
        if (n + 1 < lines.size()) bytes += EncodeLine(ends, encoding);
    }
    return bytes;
}

std::u16string Joined(const std::vector<std::u16string>& lines) {
    std::u16string text;
    // Lines are joined by a single LF whatever the file's line end, with no trailing LF unless the
    // last line is empty; this is the form GetText is compared against.
    for (std::size_t n = 0; n < lines.size(); ++n) text += (n ? u"\n" : u"") + lines[n];
    return text;
}

std::shared_ptr<Buffer> MakeBuffer(const std::vector<std::u16string>& lines) {
    auto buffer = std::make_shared<Buffer>();
    // Each line is appended with its own LF and the last one is then flagged with SetLast; an
    // empty vector gives a buffer with no lines, which must save as an empty file.
    for (const auto& line : lines) buffer->AppendLine(line + u"\n");
    if (!lines.empty()) buffer->GetLine(buffer->GetLineCount() - 1)->SetLast(true);
    return buffer;
}

}  // namespace

// Load, then save: the same bytes for every encoding and line end, with and
// without a final line end, and long enough that characters and escape
// sequences straddle the loader's input steps.
TEST(TextFile, RoundTripEveryEncodingAndLineEnd) {
    TempFolder folder;
    std::vector<std::u16string> shortText = {u"abc def", u"日本語のテキスト", u"", u"日",
                                             u"mixed 混在 text +-"};
    // 150 copies of the five short lines give 750 lines, enough that multi-byte characters and
    // escape sequences cross the loader's input steps.
    std::vector<std::u16string> longText;  // about 4 KB in every encoding
    for (int n = 0; n < 150; ++n)
        longText.insert(longText.end(), shortText.begin(), shortText.end());

    // Every combination of encoding code 1 to 7, the three line ends, with and without a final
    // line end, and short or long text is round-tripped.
    for (std::uint32_t encoding = 1; encoding <= 7; ++encoding) {
        for (std::uint32_t lineEnd = 0; lineEnd <= 2; ++lineEnd) {
            for (bool finalLineEnd : {false, true}) {
                for (const std::vector<std::u16string>* text : {&shortText, &longText}) {
                    SCOPED_TRACE(testing::Message()
                                 << EncodingName(encoding) << " " << LineEndName(lineEnd)
                                 << (finalLineEnd ? " final" : "") << " lines " << text->size());
                    std::vector<std::u16string> lines = *text;
                    // An empty extra line makes EncodeFile end with a line end and Joined end with
                    // LF.
                    if (finalLineEnd) lines.emplace_back();
                    const std::string bytes = EncodeFile(lines, encoding, lineEnd);
                    WriteAll(folder / "in", bytes);

                    TextLoader loader;
                    // The encoding is forced here, so these checks test decoding alone; detection
                    // is checked separately below.
                    auto buffer = loader.Load(folder / "in", encoding);
                    ASSERT_TRUE(buffer);
                    EXPECT_EQ(buffer->GetText(), Joined(lines));
                    EXPECT_EQ(loader.GetLineEnd(), lineEnd);
                    EXPECT_EQ(loader.GetUndecodableCount(), 0u);
                    EXPECT_TRUE(buffer->CheckInvariant());

                    ASSERT_TRUE(TextWriter::Write(folder / "out", lineEnd, encoding, *buffer));
                    // Writing back with the same line end and encoding must reproduce the input
                    // exactly, including the per-line return to the initial shift state.
                    EXPECT_EQ(ReadAll(folder / "out"), bytes);

                    // What the detector can recognise it does.
                    if (encoding != kEncodingUtf16Be && encoding != kEncodingUtf7) {
                        TextLoader detecting;
                        ASSERT_TRUE(detecting.Load(folder / "in", kEncodingAuto));
                        EXPECT_EQ(detecting.GetEncoding(), encoding);
                    }
                }
            }
        }
    }
}

TEST(TextFile, LoadDetails) {
    TempFolder folder;
    // Each case is loaded with detection; text is the expected buffer text with LF separators. The
    // mixed case expects CR, the kind of the last line end. In the step case the CR is the 1024th
    // byte and the LF the 1025th, yet they still form one line end. The last case is detected from
    // an all-ASCII sample and is then expected to be reported as UTF-8, because only UTF-8 decodes
    // the rest.
    const struct {
        const char* name;
        std::string bytes;
        std::u16string text;
        std::uint32_t encoding;
        std::uint32_t lineEnd;
    } cases[] = {
        {"UTF-8 mark is not text", "\xef\xbb\xbf\x93\xfa\r\n", u"\uFFFD\uFFFD\n", 6, 0},
        {"UTF-8 mark", "\xef\xbb\xbf\xe6\x97\xa5\r\n", u"日\n", 6, 0},
        {"UTF-16LE mark",
         std::string("\xff\xfe"
                     "a\0\n\0",
                     6),
         u"a\n", 4, 2},
        {"UTF-16BE mark", std::string("\xfe\xff\0a\0\r", 6), u"a\n", 5, 1},
        {"odd last byte of UTF-16LE", std::string("a\0b", 3), u"a", 4, 0},
        {"CP932 CRLF", "abc\r\ndef\r\n", u"abc\ndef\n", 2, 0},
        {"only LF", "a\nb\n", u"a\nb\n", 2, 2},
        {"no line end", "abc", u"abc", 2, 0},
        {"mixed: the last kind", "a\r\nb\nc\rd", u"a\nb\nc\nd", 2, 1},
        {"CR LF across an input step", std::string(1023, 'a') + "\r\nb",
         std::u16string(1023, u'a') + u"\nb", 2, 0},
        {"ESC $ B late", std::string(3000, 'a') + "\x1b$BF|\x1b(B",
         std::u16string(3000, u'a') + u"日", 1, 0},
        // Detected as CP932 from the ASCII sample; CP932 cannot decode the rest, UTF-8 can.
        {"UTF-8 past the sample", std::string(4096, 'a') + "\xef\xbd\xb1\n",
         std::u16string(4096, u'a') + u"ｱ\n", 6, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(folder / "f", c.bytes);
        TextLoader loader;
        auto buffer = loader.Load(folder / "f", kEncodingAuto);
        ASSERT_TRUE(buffer);
        EXPECT_EQ(buffer->GetText(), c.text);
        EXPECT_EQ(loader.GetEncoding(), c.encoding);
        EXPECT_EQ(loader.GetLineEnd(), c.lineEnd);
        EXPECT_TRUE(buffer->CheckInvariant());
    }
}

TEST(TextFile, UndecodableBytesBecomeReplacementCharacters) {
    TempFolder folder;
    const struct {
        const char* name;
        std::string bytes;
        // A forced value of 0 leaves the choice to detection, as the first case's guess shows; the
        // others force the encoding.
        std::uint32_t forced;
        std::u16string text;
        std::uint32_t encoding;
        std::size_t count;
    } cases[] = {
        // Neither the guess nor UTF-8 decodes it: shown in the guess.
        {"invalid CP932 pair", "abc\x81\x20z", 0, u"abc\uFFFD z", 2, 1},
        {"cut pair at the end, forced", "ab\x81", 2, u"ab\uFFFD", 2, 1},
        {"invalid UTF-8, forced",
         "a\xff\xfe"
         "b",
         6, u"a\uFFFD\uFFFDb", 6, 2},
        {"invalid ISO-2022-JP, forced",
         "a\x80"
         "b",
         1, u"a\uFFFDb", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(folder / "f", c.bytes);
        TextLoader loader;
        auto buffer = loader.Load(folder / "f", c.forced);
        ASSERT_TRUE(buffer);
        EXPECT_EQ(buffer->GetText(), c.text);
        EXPECT_EQ(loader.GetEncoding(), c.encoding);
        // The count matches the number of U+FFFD in each expected text; the invalid UTF-8 case
        // loses two bytes and so counts two.
        EXPECT_EQ(loader.GetUndecodableCount(), c.count);
    }
}

// Any bytes in any encoding load, and end, with a sound buffer.
TEST(TextFile, ArbitraryBytesLoad) {
    TempFolder folder;
    // A fixed seed gives the same bytes on every run, so a failing round can be replayed from the
    // round number in the trace.
    std::mt19937 random(4);
    // The explicit length keeps the embedded zero byte, which would otherwise end the literal;
    // escape, line-end and high bytes make decoding edge cases likely.
    const std::string alphabet =
        std::string("\x1b$B(J@+-\r\n\0ab", 14) + "\x81\x8e\xa1\xe3\xef\xfe\xff\x80\xbf";
    for (int round = 0; round < 60; ++round) {
        // Lengths run from 1 to 3000, never 0, since an empty file gives no buffer.
        std::string bytes(random() % 3000 + 1, '\0');
        for (char& b : bytes)
            b = random() % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
        WriteAll(folder / "f", bytes);
        // Each round is loaded under every code from 0 to 7, including the detecting one.
        for (std::uint32_t encoding = 0; encoding <= 7; ++encoding) {
            SCOPED_TRACE(testing::Message() << "round " << round << " encoding " << encoding);
            TextLoader loader;
            auto buffer = loader.Load(folder / "f", encoding);
            ASSERT_TRUE(buffer);
            EXPECT_TRUE(buffer->CheckInvariant());
            // At most one undecodable unit is counted per input byte.
            EXPECT_LE(loader.GetUndecodableCount(), bytes.size());
        }
    }
}

// An empty file, a missing path and a directory all give no buffer.
TEST(TextFile, NothingToLoad) {
    TempFolder folder;
    WriteAll(folder / "empty", "");
    TextLoader loader;
    EXPECT_FALSE(loader.Load(folder / "empty", kEncodingAuto));
    EXPECT_FALSE(loader.Load(folder / "missing", kEncodingAuto));
    EXPECT_FALSE(loader.Load(folder.Path(), kEncodingAuto));
}

TEST(TextFile, UnrepresentableUnitFailsTheSave) {
    TempFolder folder;
    const struct {
        std::uint32_t encoding;
        std::vector<std::u16string> lines;
        std::uint32_t line;
    } cases[] = {
        {kEncodingCp932, {u"abc", u"x\U0001F600"}, 2},
        {kEncodingEucJp, {u"a", u"b", u"c\U0001F600"}, 3},
        {kEncodingIso2022Jp, {u"日本", u"ｱ"}, 2},
        {kEncodingUtf8, {u"lone \xD800 surrogate"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EncodingName(c.encoding));
        WriteAll(folder / "f", "old");
        auto buffer = MakeBuffer(c.lines);
        ScriptedUi ui;
        // The old file holds "old" before the save, so a partial write would show in the check
        // below.
        EXPECT_FALSE(TextWriter::Save(folder / "f", kLineEndLf, c.encoding, *buffer, ui));
        EXPECT_EQ(ReadAll(folder / "f"), "old");
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].text, TextWriter::UnrepresentableMessage(c.line));
        EXPECT_EQ(ui.Messages()[0].kind, MessageKind::Error);
    }
    EXPECT_EQ(TextWriter::UnrepresentableMessage(12),
              u"この文字コードでは保存できない文字があります（12行目）。");
    // Only "f" may remain in the folder after the failed saves.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "no temporary file is left behind";
}

TEST(TextFile, SaveDetails) {
    TempFolder folder;
    ScriptedUi ui;
    // The parent directories do not exist, so the save fails with the general failure message
    // rather than the unrepresentable one.
    EXPECT_FALSE(TextWriter::Save(folder / "no" / "such" / "f", 0, 2, *MakeBuffer({u"a"}), ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, TextWriter::kSaveFailedMessage);

    // A byte-order mark is read past and never written.
    WriteAll(folder / "bom", "\xef\xbb\xbf\xe6\x97\xa5\r\n");
    TextLoader loader;
    auto loaded = loader.Load(folder / "bom", kEncodingAuto);
    ASSERT_TRUE(loaded);
    // The encoding and line end the loader reported are written back; the three-byte mark is
    // dropped and the rest stays byte for byte.
    ASSERT_TRUE(
        TextWriter::Write(folder / "bom", loader.GetLineEnd(), loader.GetEncoding(), *loaded));
    EXPECT_EQ(ReadAll(folder / "bom"), "\xe6\x97\xa5\r\n");

    // A buffer without lines writes an empty file.
    ASSERT_TRUE(TextWriter::Write(folder / "empty", 0, 6, *MakeBuffer({})));
    EXPECT_EQ(ReadAll(folder / "empty"), "");

    // The old permission bits stay.
    WriteAll(folder / "mode", "x");
    ::chmod((folder / "mode").c_str(), 0640);
    // chmod 0640 before the write lets the check below see whether the replacement file keeps
    // those bits.
    ASSERT_TRUE(TextWriter::Write(folder / "mode", 0, 6, *MakeBuffer({u"y"})));
    struct stat status {};
    ASSERT_EQ(::stat((folder / "mode").c_str(), &status), 0);
    // Masking with 07777 drops the file type bits and compares only the permission and special
    // bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadAll(folder / "mode"), "y");
}
