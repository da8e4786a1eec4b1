#pragma once

#include <cstddef>

// A character-set conversion descriptor of the system's iconv, with the result
// codes the loader and the writer act on.
//
//   libkel_iconv::Converter converter;
//   if (!converter.Open("UTF-16LE", "CP932")) return nullptr;
//   int result = converter.Transcode(&in, &inLeft, &out, &outLeft);
//   ...
//   converter.Flush(&out, &outLeft);  // end of one conversion: back to the initial shift state
//
// A call that consumed input reports success even when it stopped early; the
// caller advances and calls again, and only a call that could not move at all
// reports why (invalid sequence, incomplete sequence, output full). Not
// copyable: it owns the descriptor.
namespace libkel_iconv {

inline constexpr int kTranscodeOk = 0;
inline constexpr int kInvalidSequence = -1;     // EILSEQ at the current position
inline constexpr int kIncompleteSequence = -2;  // EINVAL: the input ends inside a character
inline constexpr int kOutputFull = -3;          // E2BIG
inline constexpr int kConversionFailed = -4;    // any other error, or no descriptor

class Converter {
public:
    Converter() = default;
    ~Converter() { Close(); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Opens a conversion from `fromName` to `toName`; false when iconv does not know the pair.
    bool Open(const char* toName, const char* fromName);
    bool IsOpen() const { return m_descriptor != kInvalidDescriptor; }
    void Close();

    // One conversion step; advances the four arguments past what was consumed and produced.
    int Transcode(const char** in, std::size_t* inLeft, char** out, std::size_t* outLeft);
    // Writes what returns the output to the initial shift state (ISO-2022-JP's
    // closing escape, UTF-7's last bits) and resets the state; kOutputFull when
    // there is no room for it.
    int Flush(char** out, std::size_t* outLeft);
    // Forgets the shift state without writing anything.
    void Reset();

private:
    static inline void* const kInvalidDescriptor =
        reinterpret_cast<void*>(-1);  // iconv's (iconv_t)-1

    void* m_descriptor = kInvalidDescriptor;
};

}  // namespace libkel_iconv
