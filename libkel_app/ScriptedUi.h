#pragma once

#include <deque>
#include <string>
#include <vector>

#include "libkel_app/Ui.h"

namespace Vorlith::App {

// A Ui without a window: records every message, tool tip and HTML page, and
// answers questions from a script (then with a default answer). Tests use it to
// check which fixed message was shown; vorlith-cli uses it for --yes.
//
//   ScriptedUi ui;
//   ui.QueueAnswer(Answer::Yes);
//   doc.Save(ui);
//   EXPECT_EQ(ui.Messages().back().text, u"...");
class ScriptedUi : public Ui {
public:
    struct Message {
        std::u16string text;
        MessageKind kind;
        Answer answer;
    };

    // The answer to questions once the script is used up (information boxes get Ok).
    explicit ScriptedUi(Answer defaultAnswer = Answer::No) : m_defaultAnswer(defaultAnswer) {}

    void QueueAnswer(Answer answer) { m_script.push_back(answer); }

    Answer MessageBox(std::u16string_view text, MessageKind kind) override;
    void ShowToolTip(std::u16string_view text) override { m_toolTips.emplace_back(text); }
    void ShowHtml(std::u16string_view html) override { m_html.emplace_back(html); }

    const std::vector<Message>& Messages() const { return m_messages; }
    const std::vector<std::u16string>& ToolTips() const { return m_toolTips; }
    const std::vector<std::u16string>& HtmlPages() const { return m_html; }

private:
    Answer m_defaultAnswer;
    std::deque<Answer> m_script;
    std::vector<Message> m_messages;
    std::vector<std::u16string> m_toolTips;
    std::vector<std::u16string> m_html;
};

}  // namespace Vorlith::App
