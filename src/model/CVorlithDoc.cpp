/*
 * Ties a Buffer to a file: opening loads it through TextLoader, and saving writes it through
 * TextWriter. Reloads and the external-change check compare the file's write time with the one
 * recorded at the last open or save. The shared OpenOverrides are read and reset by each open, so
 * a dialog or reload choice affects that open only. Each path that replaces the text or changes
 * the path recomputes the title. Opens and reloads also fire the update-views signal.
 */
#include "src/model/CVorlithDoc.h"

#include <sys/stat.h>

#include "libkel_app/Ui.h"
#include "src/model/Buffer.h"
#include "src/model/TextLoader.h"
#include "src/model/TextWriter.h"
#include "veraz/Utf.h"
#include "veraz/log/ozTraceProfiler.h"
#include "veraz/ozFile.h"

namespace Vorlith::Model {
namespace {

std::u16string PathText(const std::filesystem::path& path) {
    return veraz::Utf8ToUtf16(path.string());
}

// Codes up to kLineEndLf count as a chosen line end; any larger code means none was chosen.
bool IsGivenLineEnd(std::uint32_t lineEnd) { return lineEnd <= kLineEndLf; }

// What the framework's open asks before anything is loaded: a file that can be read.
bool IsReadableFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    veraz::ozFile probe;
    return probe.Open(path);
}

// Gives the owner write permission for the life of the scope, then puts the old mode back.
class OwnerWriteGrant {
public:
    explicit OwnerWriteGrant(const std::filesystem::path& path) : m_path(path) {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) return;
        // Keeps the permission and special bits, so that the destructor restores exactly the old
        // mode.
        m_mode = status.st_mode & 07777;
        m_granted = ::chmod(path.c_str(), m_mode | S_IWUSR) == 0;
    }
    ~OwnerWriteGrant() {
        // Restores the mode only after a successful grant; when stat or chmod failed, the mode was
        // never changed.
        if (m_granted) ::chmod(m_path.c_str(), m_mode);
    }
    OwnerWriteGrant(const OwnerWriteGrant&) = delete;
    OwnerWriteGrant& operator=(const OwnerWriteGrant&) = delete;

    bool Granted() const { return m_granted; }

private:
    std::filesystem::path m_path;
    mode_t m_mode = 0;
    bool m_granted = false;
};

}  // namespace

CVorlithDoc::CVorlithDoc(App::Ui& ui, OpenOverrides& overrides, DocumentDefaults defaults)
    : m_ui(ui),
      m_overrides(overrides),
      m_defaults(defaults),
      m_encoding(defaults.encoding),
      m_lineEnd(defaults.lineEnd) {
    MakeNewBuffer();  // never without a buffer, even before the first open
}

CVorlithDoc::~CVorlithDoc() = default;

void CVorlithDoc::MakeNewBuffer() { m_buffer = std::make_shared<Buffer>(Buffer::kNewDocument); }

bool CVorlithDoc::OnNewDocument() {
    MakeNewBuffer();
    m_path.clear();
    m_encoding = m_defaults.encoding;
    m_lineEnd = m_defaults.lineEnd;
    m_readOnly = false;
    m_modified = false;
    m_writeTime = 0;
    m_undecodable = 0;
    UpdateTitle();
    return true;
}

bool CVorlithDoc::OnOpenDocument(const std::filesystem::path& path) {
    veraz::TraceScope trace("Doc.OnOpenDocument");
    const OpenOverrides given = m_overrides;
    // The overrides are reset before the readability check, so even an open that fails consumes
    // them.
    m_overrides = OpenOverrides{};
    if (!IsReadableFile(path)) return false;
    TextLoader loader;
    std::shared_ptr<Buffer> buffer = loader.Load(path, given.encoding);
    if (buffer) {
        m_buffer = std::move(buffer);
        m_encoding = loader.GetEncoding();
        // A line end chosen in the open dialog is what the user wants to save with.
        m_lineEnd = IsGivenLineEnd(given.lineEnd) ? given.lineEnd : loader.GetLineEnd();
        m_undecodable = loader.GetUndecodableCount();
    } else {
        // An empty file: a new document, in what the user chose when they chose anything.
        MakeNewBuffer();
        // A code that EncodingName gives no name for, such as index 0 or one past the table, falls
        // back to the default encoding.
        m_encoding = EncodingName(given.encoding) ? given.encoding : m_defaults.encoding;
        m_lineEnd = IsGivenLineEnd(given.lineEnd) ? given.lineEnd : m_defaults.lineEnd;
        m_undecodable = 0;
    }
    m_path = path;
    m_readOnly = !veraz::ozFile::IsWritable(path);
    m_modified = false;
    RecordWriteTime(path);
    UpdateTitle();
    m_updateViews(0);
    return true;
}

bool CVorlithDoc::OnSaveDocument(const std::filesystem::path& path) {
    veraz::TraceScope trace("Doc.OnSaveDocument");
    // Only an existing file can be a read-only target; a new file skips that question.
    const bool readOnlyTarget = veraz::ozFile::Exists(path) && !veraz::ozFile::IsWritable(path);
    if (readOnlyTarget &&
        m_ui.MessageBox(kReadOnlyQuestion, App::MessageKind::YesNo) != App::Answer::Yes)
        return false;
    if (m_undecodable > 0 &&
        m_ui.MessageBox(kUndecodableQuestion, App::MessageKind::YesNo) != App::Answer::Yes)
        return false;
    {
        // The grant lives in its own block, so the old mode is back once the write ends and before
        // IsWritable recomputes the read-only state. A failed grant refuses the save and leaves
        // the file untouched.
        std::unique_ptr<OwnerWriteGrant> grant;
        if (readOnlyTarget) {
            grant = std::make_unique<OwnerWriteGrant>(path);
            if (!grant->Granted()) return false;
        }
        if (!TextWriter::Save(path, m_lineEnd, m_encoding, *m_buffer, m_ui)) return false;
    }
    m_path = path;
    m_readOnly = !veraz::ozFile::IsWritable(path);
    m_modified = false;
    m_undecodable = 0;
    RecordWriteTime(path);
    // The save-point listeners run after the state is reset, so they see an unmodified document.
    m_saved();
    UpdateTitle();
    return true;
}

bool CVorlithDoc::SaveModified() {
    if (!m_modified) return true;
    // Yes saves to the current path. No discards the changes by returning true. Cancel, or any
    // other answer, stops the caller.
    switch (m_ui.MessageBox(SaveChangesQuestion(m_path), App::MessageKind::YesNoCancel)) {
        case App::Answer::Yes:
            return OnSaveDocument(m_path);
        case App::Answer::No:
            return true;
        default:
            return false;
    }
}

bool CVorlithDoc::Reload(std::uint32_t encoding) {
    if (m_path.empty() || !veraz::ozFile::Exists(m_path)) return false;
    if (!SaveModified()) return false;
    // The line end is left unset so the loader detects it afresh, while the given encoding decides
    // the decoding.
    m_overrides = OpenOverrides{encoding, kLineEndNotGiven};
    return OnOpenDocument(m_path);
}

bool CVorlithDoc::ReloadAfterExternalChange() {
    if (m_path.empty() || !IsReadableFile(m_path)) return false;
    TextLoader loader;
    // Decodes with the current encoding instead of detecting again, and keeps the path, encoding
    // and read-only state; only the line end and undecodable count come from the file.
    std::shared_ptr<Buffer> buffer = loader.Load(m_path, m_encoding);
    if (buffer) {
        m_buffer = std::move(buffer);
        m_lineEnd = loader.GetLineEnd();
        m_undecodable = loader.GetUndecodableCount();
    } else {
        MakeNewBuffer();  // the file was emptied
        m_undecodable = 0;
    }
    m_modified = false;
    RecordWriteTime(m_path);
    UpdateTitle();
    m_updateViews(kHintReloaded);
    return true;
}

bool CVorlithDoc::IsChangedOnDisk() const {
    if (m_path.empty()) return false;
    const auto time = veraz::ozFile::LastWriteTime(m_path);
    // A file with no write time reports no change, and only a strictly later time counts as one.
    return time && *time > m_writeTime;
}

bool CVorlithDoc::CheckExternalChange() {
    if (!IsChangedOnDisk()) return false;
    if (m_ui.MessageBox(ChangedOnDiskQuestion(m_path), App::MessageKind::YesNo) != App::Answer::Yes)
        return false;
    return ReloadAfterExternalChange();
}

void CVorlithDoc::RecordWriteTime(const std::filesystem::path& path) {
    // Records 0 when the time cannot be read, so any later time on disk then counts as a change.
    m_writeTime = veraz::ozFile::LastWriteTime(path).value_or(0);
}

void CVorlithDoc::SetModified(bool modified) {
    if (m_modified == modified) return;
    m_modified = modified;
    UpdateTitle();
}

const std::u16string& CVorlithDoc::UpdateTitle() {
    // Example: a modified, read-only "notes.txt" gives "notes.txt*" followed by the read-only
    // marker.
    m_title = PathText(m_path.filename());
    if (m_modified) m_title += u"*";
    if (m_readOnly) m_title += u"[読専]";
    return m_title;
}

std::u16string CVorlithDoc::ChangedOnDiskQuestion(const std::filesystem::path& path) {
    return u"'" + PathText(path) + u"'が外部で変更されています。再読込しますか？";
}

std::u16string CVorlithDoc::SaveChangesQuestion(const std::filesystem::path& path) {
    return u"'" + PathText(path.filename()) + u"'への変更を保存しますか？";
}

}  // namespace Vorlith::Model
