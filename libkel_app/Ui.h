#pragma once

#include <string>
#include <string_view>

namespace Vorlith::App {

// The buttons a message box offers.
enum class MessageKind {
    Information,  // OK
    Warning,      // OK
    Error,        // OK
    YesNo,        // a question: Yes or No
    YesNoCancel,  // a question that can also be dismissed
};

enum class Answer { Ok, Yes, No, Cancel };

// What the core asks of the window system: the program's fixed Japanese
// messages and questions, tool tips and the HTML pane. The Qt window implements
// it; tests and vorlith-cli use ScriptedUi.
class Ui {
public:
    virtual ~Ui() = default;
    virtual Answer MessageBox(std::u16string_view text, MessageKind kind) = 0;
    virtual void ShowToolTip(std::u16string_view text) = 0;
    virtual void ShowHtml(std::u16string_view html) = 0;
};

}  // namespace Vorlith::App
