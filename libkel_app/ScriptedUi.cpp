/*
 * Only question boxes take an answer from the script or the default; every box is recorded with
 * the answer it got.
 */
#include "libkel_app/ScriptedUi.h"

namespace Vorlith::App {

Answer ScriptedUi::MessageBox(std::u16string_view text, MessageKind kind) {
    Answer answer = Answer::Ok;
    if (kind == MessageKind::YesNo || kind == MessageKind::YesNoCancel) {
        answer = m_defaultAnswer;
        if (!m_script.empty()) {
            answer = m_script.front();
            m_script.pop_front();
        }
    }
    m_messages.push_back({std::u16string(text), kind, answer});
    return answer;
}

}  // namespace Vorlith::App
