/*
 * Wraps an iconv descriptor held as void* and maps iconv's errno values to the result codes. Open
 * closes any descriptor already open. Transcode and Flush on a closed converter return
 * kConversionFailed.
 */
#include "libkel_iconv/Converter.h"

#include <iconv.h>

#include <cerrno>

namespace libkel_iconv {
namespace {

iconv_t Descriptor(void* descriptor) { return static_cast<iconv_t>(descriptor); }

int ResultOfError(int error) {
    switch (error) {
        case EILSEQ:
            return kInvalidSequence;
        case EINVAL:
            return kIncompleteSequence;
        case E2BIG:
            return kOutputFull;
        default:
            return kConversionFailed;
    }
}

}  // namespace

bool Converter::Open(const char* toName, const char* fromName) {
    Close();
    iconv_t descriptor = ::iconv_open(toName, fromName);
    // iconv_open reports failure as (iconv_t)-1, not as null.
    if (descriptor == reinterpret_cast<iconv_t>(-1)) return false;
    m_descriptor = descriptor;
    return true;
}

void Converter::Close() {
    if (!IsOpen()) return;
    ::iconv_close(Descriptor(m_descriptor));
    m_descriptor = kInvalidDescriptor;
}

int Converter::Transcode(const char** in, std::size_t* inLeft, char** out, std::size_t* outLeft) {
    if (!IsOpen()) return kConversionFailed;
    const std::size_t before = *inLeft;
    // iconv's prototype takes char** for historical reasons; it never writes through the input.
    char** input = const_cast<char**>(in);
    // Cleared so that errno after a failing call reflects that call alone.
    errno = 0;
    if (::iconv(Descriptor(m_descriptor), input, inLeft, out, outLeft) !=
        static_cast<std::size_t>(-1))
        return kTranscodeOk;
    // A failure after some input was consumed still counts as progress. For example, with 10 bytes
    // left and E2BIG after 6, inLeft is 4; the caller empties its output and calls again.
    if (*inLeft < before) return kTranscodeOk;
    return ResultOfError(errno);
}

int Converter::Flush(char** out, std::size_t* outLeft) {
    if (!IsOpen()) return kConversionFailed;
    errno = 0;
    if (::iconv(Descriptor(m_descriptor), nullptr, nullptr, out, outLeft) !=
        static_cast<std::size_t>(-1))
        return kTranscodeOk;
    return ResultOfError(errno);
}

void Converter::Reset() {
    // With all arguments null, iconv returns to the initial shift state and writes nothing.
    if (IsOpen()) ::iconv(Descriptor(m_descriptor), nullptr, nullptr, nullptr, nullptr);
}

}  // namespace libkel_iconv
