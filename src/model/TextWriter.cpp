/*
 * Saves a buffer's lines in a chosen encoding and line end through an atomic file. Write opens the
 * file and picks a path by encoding. WriteConverted encodes through a converter via Encode;
 * WriteUtf16 takes UTF-16 and any code outside the five converter encodings and writes each unit
 * as two bytes. Both paths collect bytes in a Sink, which spills them in large writes. The file is
 * committed only after every line went through and a final forced spill succeeded. Save turns the
 * result into an error message box and returns whether the save succeeded.
 */
#include "src/model/TextWriter.h"

#include <string>
#include <vector>

#include "libkel_app/Ui.h"
#include "libkel_iconv/Converter.h"
#include "src/model/Buffer.h"
#include "src/model/Encoding.h"
#include "veraz/Utf.h"
#include "veraz/log/ozTraceProfiler.h"
#include "veraz/ozAtomicFile.h"

namespace Vorlith::Model {
namespace {

constexpr std::size_t kWriteChunk = 1 << 20;
constexpr std::size_t kBatchUnits = 1 << 15;

// Collects encoded bytes and hands them to the file in large writes.
class Sink {
public:
    // Reserved to twice the spill threshold, because bytes are spilled only once they reach one
    // chunk.
    explicit Sink(veraz::ozAtomicFile& file) : m_file(file) { m_bytes.reserve(kWriteChunk * 2); }

    std::string& Bytes() { return m_bytes; }
    bool Spill(bool force = false) {
        // Below one chunk nothing is written unless forced, and an empty sink always succeeds; the
        // bytes are dropped even when the write fails.
        if (m_bytes.empty() || (!force && m_bytes.size() < kWriteChunk)) return true;
        const bool ok = m_file.Write(m_bytes.data(), m_bytes.size());
        m_bytes.clear();
        return ok;
    }

private:
    veraz::ozAtomicFile& m_file;
    std::string m_bytes;
};

// Appends the encoding of `units` to `out`, then what returns the converter to
// its initial shift state; returns the converter's code and how many units went through.
int Encode(libkel_iconv::Converter& converter, std::u16string_view units, std::string& out,
           std::size_t& done) {
    const char* in = reinterpret_cast<const char*>(units.data());
    std::size_t inLeft = units.size() * sizeof(char16_t);
    // Most units need at most 3 bytes; escapes of a stateful encoding can need
    // more (one kanji in ISO-2022-JP takes 8), so the room grows when it runs out.
    std::size_t room = units.size() * 3 + 16;
    // Each step appends `room` bytes of space, lets the converter write into it, and trims the
    // string back to what was written; on kOutputFull the unconsumed input is retried with double
    // room, e.g. 10 units start with 46 bytes, then 92.
    auto step = [&](bool flush) {
        const std::size_t used = out.size();
        out.resize(used + room);
        char* o = out.data() + used;
        std::size_t outLeft = room;
        const int code =
            flush ? converter.Flush(&o, &outLeft) : converter.Transcode(&in, &inLeft, &o, &outLeft);
        out.resize(static_cast<std::size_t>(o - out.data()));
        if (code == libkel_iconv::kOutputFull) room *= 2;
        return code;
    };
    int code = libkel_iconv::kTranscodeOk;
    // The loop stops at the first code other than success or full output; `in` and `inLeft` then
    // mark where conversion stopped.
    while (inLeft > 0) {
        code = step(false);
        if (code != libkel_iconv::kTranscodeOk && code != libkel_iconv::kOutputFull) break;
    }
    // The shift state is flushed only after all input went through, so an error result keeps its
    // code and its position.
    if (inLeft == 0) {
        do code = step(true);
        while (code == libkel_iconv::kOutputFull);
    }
    // This counts the units that went through, e.g. 20 units with 6 bytes (3 units) left gives 17.
    done = units.size() - inLeft / sizeof(char16_t);
    return code;
}

std::uint32_t LineOfUnit(const std::vector<std::size_t>& lineStarts, std::uint32_t firstLine,
                         std::size_t unit) {
    std::uint32_t index = 0;
    while (index + 1 < lineStarts.size() && lineStarts[index + 1] <= unit) ++index;
    return firstLine + index;
}

TextWriter::Result WriteUtf16(Sink& sink, const Buffer& buffer, std::uint32_t lineEnd,
                              bool bigEndian) {
    const std::string_view ends = LineEndBytes(lineEnd);
    auto put = [&](char16_t unit) {
        // Each unit goes out as two bytes in the chosen order; no byte order mark is written.
        const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
        if (bigEndian) {
            sink.Bytes().push_back(hi);
            sink.Bytes().push_back(lo);
        } else {
            sink.Bytes().push_back(lo);
            sink.Bytes().push_back(hi);
        }
    };
    const std::uint32_t count = buffer.GetLineCount();
    for (std::uint32_t n = 0; n < count; ++n) {
        for (char16_t unit : buffer.GetLine(n)->GetContent()) put(unit);
        // No line end follows the last line; each line-end byte is widened to a unit.
        if (n + 1 < count)
            for (char byte : ends) put(static_cast<char16_t>(byte));
        // Spilling after every line keeps memory to about one chunk plus one line.
        if (!sink.Spill()) return {TextWriter::Error::CannotWrite, 0};
    }
    return {};
}

// Stateless encodings: many lines, line ends included, go through one call.
// Stateful ones (ISO-2022-JP, UTF-7) are converted line by line and flushed
// back to their initial state before each line end, which is written as bytes.
TextWriter::Result WriteConverted(Sink& sink, const Buffer& buffer, std::uint32_t lineEnd,
                                  std::uint32_t encoding) {
    libkel_iconv::Converter converter;
    if (!converter.Open(EncodingName(encoding), "UTF-16LE"))
        return {TextWriter::Error::CannotWrite, 0};
    const bool stateful = encoding == kEncodingIso2022Jp || encoding == kEncodingUtf7;
    const std::string_view ends = LineEndBytes(lineEnd);
    // The line-end bytes are widened to units so that a stateless batch carries its line ends
    // through the converter.
    std::u16string endUnits(ends.begin(), ends.end());

    std::u16string batch;
    std::vector<std::size_t> lineStarts;
    std::uint32_t batchFirstLine = 0;
    auto convert = [&]() -> TextWriter::Result {
        std::size_t done = 0;
        const int code = Encode(converter, batch, sink.Bytes(), done);
        if (code == libkel_iconv::kInvalidSequence || code == libkel_iconv::kIncompleteSequence)
            return {TextWriter::Error::Unrepresentable,
                    LineOfUnit(lineStarts, batchFirstLine, done) + 1};
        if (code != libkel_iconv::kTranscodeOk) return {TextWriter::Error::CannotWrite, 0};
        batch.clear();
        lineStarts.clear();
        if (!sink.Spill()) return {TextWriter::Error::CannotWrite, 0};
        return {};
    };

    const std::uint32_t count = buffer.GetLineCount();
    for (std::uint32_t n = 0; n < count; ++n) {
        if (lineStarts.empty()) batchFirstLine = n;
        lineStarts.push_back(batch.size());
        batch.append(buffer.GetLine(n)->GetContent());
        const bool last = n + 1 == count;
        if (stateful) {
            if (auto result = convert(); !result) return result;
            // Encode has already flushed the converter to its initial state, so the raw line-end
            // bytes cannot fall inside a shift sequence.
            if (!last) sink.Bytes().append(ends);
            continue;
        }
        if (!last) batch.append(endUnits);
        // A batch is converted once it reaches 32768 units or holds the last line; a buffer with
        // no lines converts nothing and produces an empty file.
        if (batch.size() >= kBatchUnits || last)
            if (auto result = convert(); !result) return result;
    }
    return {};
}

}  // namespace

TextWriter::Result TextWriter::Write(const std::filesystem::path& path, std::uint32_t lineEnd,
                                     std::uint32_t encoding, const Buffer& buffer) {
    veraz::ozAtomicFile file(path);
    if (!file.Open()) return {Error::CannotWrite, 0};
    Sink sink(file);
    Result result;
    // The five converter encodings go through WriteConverted; UTF-16LE, UTF-16BE and any other
    // code are written as UTF-16, big-endian only for UTF-16BE.
    switch (encoding) {
        case kEncodingIso2022Jp:
        case kEncodingCp932:
        case kEncodingEucJp:
        case kEncodingUtf8:
        case kEncodingUtf7:
            result = WriteConverted(sink, buffer, lineEnd, encoding);
            break;
        default:
            result = WriteUtf16(sink, buffer, lineEnd, encoding == kEncodingUtf16Be);
            break;
    }
    // On any failure the temporary file goes and the old file stays untouched.
    if (!result) return result;
    // The forced spill writes the last partial chunk before Commit.
    if (!sink.Spill(true) || !file.Commit()) return {Error::CannotWrite, 0};
    return {};
}

bool TextWriter::Save(const std::filesystem::path& path, std::uint32_t lineEnd,
                      std::uint32_t encoding, const Buffer& buffer, App::Ui& ui) {
    veraz::TraceScope trace("TextWriter.Save");
    const Result result = Write(path, lineEnd, encoding, buffer);
    // A successful save shows nothing; each error kind has its own message, and the
    // unrepresentable one names the line.
    if (result.error == Error::CannotWrite)
        ui.MessageBox(kSaveFailedMessage, App::MessageKind::Error);
    else if (result.error == Error::Unrepresentable)
        ui.MessageBox(UnrepresentableMessage(result.line), App::MessageKind::Error);
    return bool(result);
}

std::u16string TextWriter::UnrepresentableMessage(std::uint32_t line) {
    // The line number is formatted as decimal digits and converted to UTF-16 between the two fixed
    // parts of the message.
    return u"この文字コードでは保存できない文字があります（" +
           veraz::Utf8ToUtf16(std::to_string(line)) + u"行目）。";
}

}  // namespace Vorlith::Model
