/*
 * Decodes a mapped file into a newly built buffer. Load chooses the encoding and then runs one of
 * two paths. DecodeWithConverter feeds the converter input in steps and passes each batch of
 * output to a LineSplitter. DecodeUtf16Le copies the units straight through. Both paths suspend
 * the buffer's notifications while building it and resume them before returning. The mapping stays
 * open across every attempt and is released only at the end of Load.
 */
#include "src/model/TextLoader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "libkel_iconv/Converter.h"
#include "src/model/Buffer.h"
#include "src/model/LineSplitter.h"
#include "veraz/Utf.h"
#include "veraz/log/ozTraceProfiler.h"
#include "veraz/ozMappedFile.h"

namespace Vorlith::Model {
namespace {

const std::uint8_t* Bytes(const veraz::ozMappedFile& file) {
    return reinterpret_cast<const std::uint8_t*>(file.Data());
}

void FeedReplacements(LineSplitter& splitter, std::size_t count) {
    // One shared run of 64 replacement units is fed in slices, e.g. 130 bad bytes go in as 64, 64
    // and 2.
    static const std::u16string kReplacements(64, veraz::kReplacementCharacter);
    while (count > 0) {
        const std::size_t n = std::min(count, kReplacements.size());
        splitter.Feed(kReplacements.data(), n);
        count -= n;
    }
}

}  // namespace

TextLoader::TextLoader() = default;
TextLoader::~TextLoader() = default;

bool TextLoader::Open(const std::filesystem::path& path) {
    auto file = std::make_unique<veraz::ozMappedFile>();
    // An empty file counts as a failure, and m_file is replaced only when the mapping succeeds.
    if (!file->Open(path) || file->Size() == 0) return false;
    m_file = std::move(file);
    return true;
}

std::shared_ptr<Buffer> TextLoader::Load(const std::filesystem::path& path,
                                         std::uint32_t forcedEncoding) {
    veraz::TraceScope trace("TextLoader.Load");
    m_undecodable = 0;
    if (!Open(path)) return nullptr;
    const bool automatic = forcedEncoding == kEncodingAuto;
    // Detection sees at most the first 4096 bytes of the file.
    m_encoding =
        automatic ? DetectEncoding(Bytes(*m_file), std::min(m_file->Size(), kDetectionSampleSize))
                  : forcedEncoding;

    std::shared_ptr<Buffer> buffer;
    // UTF-16LE skips the converter entirely; so does any load in which every converter attempt
    // leaves no buffer, because it ends in DecodeUtf16Le below.
    if (m_encoding != kEncodingUtf16Le) {
        m_conversionFailed = false;
        const std::uint32_t first = m_encoding;
        const Outcome outcome = DecodeWithConverter(
            first, automatic ? OnUndecodable::Fail : OnUndecodable::Replace, buffer);
        // The UTF-8 retry runs only when the guess itself failed to decode; a converter that could
        // not be opened leaves m_conversionFailed false and skips the retry.
        if (!buffer && m_conversionFailed && automatic && first != kEncodingUtf8) {
            m_encoding = kEncodingUtf8;
            m_conversionFailed = false;
            DecodeWithConverter(kEncodingUtf8, OnUndecodable::Fail, buffer);
        }
        // Nothing decodes the file cleanly: keep the first guess and show what it cannot read.
        if (!buffer && outcome == Outcome::Undecodable) {
            // e.g. a CP932 guess and the UTF-8 retry both fail: the file is decoded again as CP932
            // with each bad byte replaced, and GetEncoding reports CP932.
            m_encoding = first;
            DecodeWithConverter(first, OnUndecodable::Replace, buffer);
        }
    }
    if (!buffer) buffer = DecodeUtf16Le();
    // The buffer's lines hold decoded strings, not views into the mapping, so the mapping can be
    // released here.
    m_file.reset();
    return buffer;
}

TextLoader::Outcome TextLoader::DecodeWithConverter(std::uint32_t encoding, OnUndecodable mode,
                                                    std::shared_ptr<Buffer>& result) {
    // The result is cleared first, so a failed attempt never leaves an earlier buffer in the
    // caller's pointer.
    result.reset();
    const char* name = EncodingName(encoding);
    libkel_iconv::Converter converter;
    if (!name || !converter.Open("UTF-16LE", name)) return Outcome::CannotOpen;

    auto buffer = std::make_shared<Buffer>();
    buffer->SuspendNotifications();
    LineSplitter splitter(*buffer);
    std::vector<char16_t> output(kOutputArea / sizeof(char16_t));
    std::size_t undecodable = 0;

    const std::uint32_t bom = DetectBom(Bytes(*m_file), m_file->Size());
    std::size_t skip = 0;
    // For either UTF-16 encoding, any mark that DetectBom reports skips two bytes; for UTF-8, only
    // EF BB BF skips three; every other encoding starts at byte 0.
    if ((encoding == kEncodingUtf16Le || encoding == kEncodingUtf16Be) && bom != kEncodingAuto)
        skip = 2;
    else if (encoding == kEncodingUtf8 && bom == kEncodingUtf8)
        skip = 3;
    const char* in = m_file->Data() + skip;
    std::size_t left = m_file->Size() - skip;

    auto emit = [&](char* end) {
        const auto* units = output.data();
        // The output is measured in units from the start of the area, so whatever the converter
        // wrote, even before an error, reaches the splitter.
        splitter.Feed(units, static_cast<std::size_t>(reinterpret_cast<char16_t*>(end) - units));
    };
    auto fail = [&](Outcome outcome) {
        // Both failure exits resume the notifications suspended above, even though the buffer is
        // discarded.
        m_conversionFailed = true;
        buffer->ResumeNotifications();
        return outcome;
    };

    std::size_t step = kInputStep;
    while (left > 0) {
        const std::size_t stepSize = std::min(left, step);
        const char* p = in;
        std::size_t stepLeft = stepSize;
        char* out = reinterpret_cast<char*>(output.data());
        std::size_t outLeft = output.size() * sizeof(char16_t);
        const int code = converter.Transcode(&p, &stepLeft, &out, &outLeft);
        emit(out);
        const std::size_t consumed = stepSize - stepLeft;
        // The bytes of a character cut by the end of the step stay unconsumed
        // and lead the next step.
        in += consumed;
        left -= consumed;
        // A clean step resets the step size after any enlargement.
        if (code == libkel_iconv::kTranscodeOk && consumed > 0) {
            step = kInputStep;
            continue;
        }
        if (code == libkel_iconv::kOutputFull) {
            // Input that was not consumed stays at `in`, so the same bytes are retried with twice
            // the output room.
            output.resize(output.size() * 2);
        } else if (code == libkel_iconv::kIncompleteSequence && stepSize < left) {
            // The cut character has more bytes after the step, e.g. left 5000, step 1024 and 1022
            // consumed: the next step starts at the cut character and is 2048 bytes long.
            step *= 2;  // one character longer than a step
        } else if (code == libkel_iconv::kIncompleteSequence ||
                   code == libkel_iconv::kInvalidSequence) {
            if (mode == OnUndecodable::Fail) return fail(Outcome::Undecodable);
            // An incomplete sequence can only be the end of the file: all of it goes.
            const std::size_t bad = code == libkel_iconv::kInvalidSequence ? 1 : left;
            FeedReplacements(splitter, bad);
            undecodable += bad;
            in += bad;
            left -= bad;
        } else {
            return fail(Outcome::Failed);
        }
    }
    char* out = reinterpret_cast<char*>(output.data());
    std::size_t outLeft = output.size() * sizeof(char16_t);
    // This writes what returns a stateful decoder to its initial state; the output is fed only
    // when the flush succeeds.
    if (converter.Flush(&out, &outLeft) == libkel_iconv::kTranscodeOk) emit(out);

    splitter.Finish();
    buffer->ResumeNotifications();
    m_lineEnd = splitter.GetLineEnd();
    m_undecodable = undecodable;
    result = std::move(buffer);
    return Outcome::Decoded;
}

std::shared_ptr<Buffer> TextLoader::DecodeUtf16Le() {
    auto buffer = std::make_shared<Buffer>();
    buffer->SuspendNotifications();
    LineSplitter splitter(*buffer);
    const std::size_t skip = DetectBom(Bytes(*m_file), m_file->Size()) != kEncodingAuto ? 2 : 0;
    const char* in = m_file->Data() + skip;
    // e.g. a 7-byte file with a mark leaves 5 bytes, which give 2 units.
    std::size_t units = (m_file->Size() - skip) / 2;  // an odd last byte is ignored
    char16_t chunk[kOutputArea / sizeof(char16_t)];
    while (units > 0) {
        const std::size_t n = std::min(units, std::size(chunk));
        std::memcpy(chunk, in, n * 2);
        // The file stores the low byte first; on a big-endian host each unit's bytes are swapped
        // after the raw copy, so the bytes 41 00 always give U+0041.
        if constexpr (std::endian::native == std::endian::big)
            for (std::size_t i = 0; i < n; ++i)
                chunk[i] = static_cast<char16_t>((chunk[i] >> 8) | (chunk[i] << 8));
        splitter.Feed(chunk, n);
        in += n * 2;
        units -= n;
    }
    splitter.Finish();
    buffer->ResumeNotifications();
    m_lineEnd = splitter.GetLineEnd();
    // Every byte pair is taken as a unit as it stands, so nothing on this path counts as
    // undecodable.
    m_undecodable = 0;
    return buffer;
}

}  // namespace Vorlith::Model
