#pragma once

#include <cstdint>

namespace Vorlith::Model {

// A flag and a counter: Enter sets the flag and counts up; Leave, while the flag
// is set, counts down and clears the flag at 0. Extra Leave calls do nothing.
class NestingGuard {
public:
    void Enter() {
        m_set = true;
        ++m_depth;
    }
    // True when this call released the outermost level.
    bool Leave() {
        if (!m_set) return false;
        if (--m_depth == 0) m_set = false;
        return !m_set;
    }
    bool IsSet() const { return m_set; }
    std::uint32_t GetDepth() const { return m_depth; }

private:
    bool m_set = false;
    std::uint32_t m_depth = 0;  // invariant: m_set == (m_depth > 0)
};

}  // namespace Vorlith::Model
