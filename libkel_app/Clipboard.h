#pragma once

#include <string>
#include <string_view>

namespace Vorlith::App {

// The system clipboard as text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::u16string GetText() = 0;
    virtual void SetText(std::u16string_view text) = 0;
};

// A clipboard that lives in memory: tests and headless runs.
class MemoryClipboard : public Clipboard {
public:
    std::u16string GetText() override { return m_text; }
    void SetText(std::u16string_view text) override { m_text = text; }

private:
    std::u16string m_text;
};

}  // namespace Vorlith::App
