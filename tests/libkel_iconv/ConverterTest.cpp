/*
 * Tests Converter, which opens a conversion between two named charsets and transcodes in steps.
 * Open takes the target charset first and the source second, so Open("UTF-16LE", "CP932") decodes
 * CP932. Convert makes one Transcode call into a buffer of `room` bytes and returns the result
 * code, the bytes consumed and the bytes written. Flush writes what is still needed to end a shift
 * state.
 */
#include <gtest/gtest.h>

#include <string>

#include "libkel_iconv/Converter.h"

using namespace libkel_iconv;

namespace {

std::string Utf16Le(std::u16string_view text) {
    // Copies the code units' raw bytes, two per unit, in the host's byte order.
    return {reinterpret_cast<const char*>(text.data()), text.size() * 2};
}

struct Step {
    int code;
    std::size_t consumed;
    std::string output;
};

Step Convert(Converter& converter, std::string_view input, std::size_t room = 64) {
    std::string output(room, '\0');
    const char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = room;
    const int code = converter.Transcode(&in, &inLeft, &out, &outLeft);
    // Transcode advances the pointers and lowers the counts. The unused room is cut off, and
    // consumed is what the input count lost.
    output.resize(room - outLeft);
    return {code, input.size() - inLeft, output};
}

}  // namespace

TEST(Converter, ResultCodes) {
    Converter decoder;
    ASSERT_TRUE(decoder.Open("UTF-16LE", "CP932"));

    // A double-byte character cut by the end of the input: what came before is
    // consumed and reported as success; the cut bytes stay for the next step.
    Step step = Convert(decoder, "a\x93");
    EXPECT_EQ(step.code, kTranscodeOk);
    EXPECT_EQ(step.consumed, 1u);
    // The cut byte alone gives kIncompleteSequence and consumes nothing. The caller must resend it
    // together with the next byte, as the following call does.
    step = Convert(decoder, "\x93");
    EXPECT_EQ(step.code, kIncompleteSequence);
    EXPECT_EQ(step.consumed, 0u);
    step = Convert(decoder, "\x93\xfa");
    EXPECT_EQ(step.code, kTranscodeOk);
    EXPECT_EQ(step.output, Utf16Le(u"日"));

    // The pair \x81\x20 is rejected as invalid. One byte of room cannot hold a two-byte UTF-16
    // unit, so "ab" gives kOutputFull.
    EXPECT_EQ(Convert(decoder, "\x81\x20").code, kInvalidSequence);
    EXPECT_EQ(Convert(decoder, "ab", 1).code, kOutputFull);

    Converter encoder;
    ASSERT_TRUE(encoder.Open("CP932", "UTF-16LE"));
    EXPECT_EQ(Convert(encoder, Utf16Le(u"\U0001F600")).code, kInvalidSequence);  // not in CP932
}

TEST(Converter, FlushEndsTheShiftState) {
    Converter encoder;
    ASSERT_TRUE(encoder.Open("ISO-2022-JP", "UTF-16LE"));
    Step step = Convert(encoder, Utf16Le(u"日"));
    ASSERT_EQ(step.code, kTranscodeOk);
    std::string tail(16, '\0');
    char* out = tail.data();
    std::size_t left = tail.size();
    // No room at all for the closing escape first.
    std::size_t none = 0;
    // A Flush with no room fails, and the state it should close stays open: the second Flush still
    // writes the full closing escape.
    EXPECT_EQ(encoder.Flush(&out, &none), kOutputFull);
    ASSERT_EQ(encoder.Flush(&out, &left), kTranscodeOk);
    tail.resize(tail.size() - left);
    EXPECT_EQ(step.output + tail, "\x1b$BF|\x1b(B");  // 8 bytes for one kanji
}

TEST(Converter, UnknownOrClosed) {
    Converter converter;
    // An unknown charset makes Open return false and leaves the converter closed. Both Transcode
    // and Flush then return kConversionFailed.
    EXPECT_FALSE(converter.Open("UTF-16LE", "NO-SUCH-CHARSET"));
    EXPECT_FALSE(converter.IsOpen());
    EXPECT_EQ(Convert(converter, "a").code, kConversionFailed);
    std::size_t left = 4;
    char buffer[4];
    char* out = buffer;
    EXPECT_EQ(converter.Flush(&out, &left), kConversionFailed);
}
