#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "libkel_app/ScriptedUi.h"
#include "src/model/CVorlithDoc.h"

namespace Vorlith::Cli {

// A document as the editor would hold it, with a Ui that answers every
// question with one fixed answer and keeps what was shown.
//
//   CliDocument document;
//   document.Open(path, 0);  // throws Failure when the file cannot be read
//   PrintJson(document.Describe());
class CliDocument {
public:
    explicit CliDocument(App::Answer answer = App::Answer::No);

    // Opens `path`, `forcedEncoding` 0 detecting.
    void Open(const std::filesystem::path& path, std::uint32_t forcedEncoding);
    // Encoding, line end, line count and undecodable bytes as JSON fields.
    nlohmann::json Describe() const;

    Model::CVorlithDoc& Doc() { return m_doc; }
    const App::ScriptedUi& Ui() const { return m_ui; }

private:
    App::ScriptedUi m_ui;
    Model::OpenOverrides m_overrides;
    Model::CVorlithDoc m_doc;
};

// What a new document starts with: the user's settings record when it can be
// read and holds sensible values, else CP932 and CRLF.
Model::DocumentDefaults DocumentDefaultsFromSettings();

}  // namespace Vorlith::Cli
