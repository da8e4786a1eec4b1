/*
 * Wraps an editor document for command-line use. The scripted Ui and the open overrides are
 * members passed to the document when it is constructed, so Open only rewrites the overrides
 * before asking the document to load. Describe reads the loaded state back as JSON, and
 * DocumentDefaultsFromSettings supplies the defaults a new document starts with.
 */
#include "src/cli/CliDocument.h"

#include "src/cli/CliOutput.h"
#include "src/main/Settings.h"
#include "src/main/SettingsStore.h"
#include "src/main/SystemPaths.h"
#include "src/model/Buffer.h"
#include "src/model/Encoding.h"
#include "veraz/Utf.h"

namespace Vorlith::Cli {

CliDocument::CliDocument(App::Answer answer)
    : m_ui(answer), m_doc(m_ui, m_overrides, DocumentDefaultsFromSettings()) {}

void CliDocument::Open(const std::filesystem::path& path, std::uint32_t forcedEncoding) {
    // The overrides are set before OnOpenDocument runs. The line end is marked as not given, so
    // only the encoding can be forced.
    m_overrides = {forcedEncoding, Model::kLineEndNotGiven};
    if (!m_doc.OnOpenDocument(path)) throw Failure("cannot read " + path.string());
}

nlohmann::json CliDocument::Describe() const {
    // A display name can come back null, and it is written as an empty string rather than
    // dereferenced.
    const char16_t* encodingName = Model::EncodingDisplayName(m_doc.GetEncoding());
    const char* lineEndName = Model::LineEndName(m_doc.GetLineEnd());
    return {{"encoding", m_doc.GetEncoding()},
            {"encodingName", veraz::Utf16ToUtf8(encodingName ? encodingName : u"")},
            {"lineEnd", m_doc.GetLineEnd()},
            {"lineEndName", lineEndName ? lineEndName : ""},
            {"lines", m_doc.GetBuffer()->GetLineCount()},
            {"undecodable", m_doc.GetUndecodableCount()}};
}

Model::DocumentDefaults DocumentDefaultsFromSettings() {
    Model::DocumentDefaults defaults;
    const auto paths = App::SystemPaths::Locate(App::PathSources::ThisProcess());
    App::SettingsStore store;
    // If the settings file cannot be loaded, the defaults stay as DocumentDefaults builds them.
    if (!store.Load(paths.settingsFile)) return defaults;
    App::Settings settings;
    settings.LoadSettings(store);
    // Out-of-range settings keep the built-in value for that field. For example, docEncoding 9 or
    // docEol -1 changes nothing.
    if (settings.docEncoding >= 1 && settings.docEncoding <= 7)
        defaults.encoding = static_cast<std::uint32_t>(settings.docEncoding);
    if (settings.docEol >= 0 && settings.docEol <= 2)
        defaults.lineEnd = static_cast<std::uint32_t>(settings.docEol);
    return defaults;
}

}  // namespace Vorlith::Cli
