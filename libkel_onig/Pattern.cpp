/*
 * Compiles a UTF-16 expression into an engine handle while holding the process-wide library lock,
 * and frees the handle under the same lock. CreatePattern wraps construction with an empty-source
 * check and one retry with plain groups capturing. The source text is stored only when compilation
 * succeeds.
 */
#include "libkel_onig/Pattern.h"

#include <oniguruma.h>

#include "libkel_onig/RegexLibrary.h"

namespace libkel_onig {

Pattern::Pattern(std::u16string_view source, unsigned options) {
    const auto* start = reinterpret_cast<const OnigUChar*>(source.data());
    // The engine takes byte bounds, so the end is the code-unit count times two bytes; for
    // example, 5 code units span 10 bytes.
    const auto* end = start + source.size() * sizeof(char16_t);
    OnigErrorInfo errorInfo{};
    // The result stays an error when the lock reports the engine unusable (unloaded, or failed to
    // initialise), so the handle is cleared below.
    int result = ONIGERR_INVALID_ARGUMENT;
    {
        detail::LibraryLock lock;
        if (lock.Usable()) {
            result = onig_new(&m_handle, start, end, options, ONIG_ENCODING_UTF16_LE,
                              ONIG_SYNTAX_RUBY, &errorInfo);
        }
    }
    if (result == ONIG_NORMAL) {
        m_source.assign(source);
        return;
    }
    // The engine leaves no handle behind on failure; make sure of it.
    m_handle = nullptr;
}

Pattern::~Pattern() {
    if (!m_handle) return;
    detail::LibraryLock lock;
    // Freeing goes through the same lock as compiling and counting captures.
    onig_free(m_handle);
}

int Pattern::CaptureCount() const {
    if (!m_handle) return 0;
    detail::LibraryLock lock;
    return lock.Usable() ? onig_number_of_captures(m_handle) : 0;
}

std::shared_ptr<Pattern> CreatePattern(std::u16string_view source, unsigned options) {
    if (source.empty()) return nullptr;
    auto pattern = std::make_shared<Pattern>(source, options);
    if (pattern->IsValid()) return pattern;
    // Only the default options are retried; a caller's explicit option set that fails is reported
    // as a failure.
    if (options != 0) return nullptr;
    pattern = std::make_shared<Pattern>(source, kOptionCaptureGroup);
    return pattern->IsValid() ? pattern : nullptr;
}

}  // namespace libkel_onig
