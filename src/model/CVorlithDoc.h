#pragma once

#include <boost/signals2/signal.hpp>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "src/model/Encoding.h"

namespace Vorlith::App {
class Ui;
}

namespace Vorlith::Model {

class Buffer;

// What a new document starts with: the settings record's "Doc.Encoding" and
// "Doc.Eol" once the record is loaded.
struct DocumentDefaults {
    std::uint32_t encoding = kEncodingCp932;
    std::uint32_t lineEnd = kLineEndCrLf;
};

// The open dialog's and the reload commands' choices, consumed (reset) by the next open.
struct OpenOverrides {
    std::uint32_t encoding = kEncodingAuto;
    std::uint32_t lineEnd = kLineEndNotGiven;
};

// The document behind a tab, without its windows: its buffer, the file it came
// from, the encoding and line end it will be saved with, the read-only state,
// the file's write time when it was last read or written, and the questions
// around opening, reloading and saving, asked through the Ui.
//
//   OpenOverrides overrides;  // one per program
//   CVorlithDoc doc(ui, overrides, defaults);
//   if (doc.OnOpenDocument(path)) { ... doc.SetModified(true); doc.OnSaveDocument(path); }
//
// Undo history lives above this layer: the owner of the history listens to
// GetSavedSignal() to move its save point, and calls SetModified when an edit
// or an undo changes the text.
class CVorlithDoc {
public:
    using UpdateViewsSignal = boost::signals2::signal<void(std::uint32_t hint)>;
    using SavedSignal = boost::signals2::signal<void()>;

    static constexpr std::uint32_t kHintReloaded = 2;

    static constexpr std::u16string_view kReadOnlyQuestion =
        u"読取専用のファイルです。それでも保存しますか？";
    static constexpr std::u16string_view kUndecodableQuestion =
        u"変換できない文字を含んでいたため、保存すると元の内容が失われます。保存しますか？";

    CVorlithDoc(App::Ui& ui, OpenOverrides& overrides, DocumentDefaults defaults = {});
    virtual ~CVorlithDoc();
    CVorlithDoc(const CVorlithDoc&) = delete;
    CVorlithDoc& operator=(const CVorlithDoc&) = delete;

    // Loads `path` with the open-time overrides and resets them. An empty file
    // opens as a new empty document; false (document unchanged) when the file
    // cannot be read.
    bool OnOpenDocument(const std::filesystem::path& path);
    bool OnNewDocument();
    // Asks first when the target is read-only or the text holds undecodable
    // input; false when the user declines or writing fails (the old file stays
    // untouched, the document modified).
    bool OnSaveDocument(const std::filesystem::path& path);
    // Opens the document's file again in `encoding`, after offering to save changes.
    bool Reload(std::uint32_t encoding);
    // Loads the file again in the current encoding, taking the line end it has now.
    bool ReloadAfterExternalChange();
    // Whether the file exists and was written after the recorded write time.
    bool IsChangedOnDisk() const;
    // When the file changed on disk, asks whether to reload it and does so on
    // yes; true when the document was reloaded.
    bool CheckExternalChange();
    void RecordWriteTime(const std::filesystem::path& path);
    // Recomputes the title: file name, "*" when modified, "[読専]" when read-only.
    const std::u16string& UpdateTitle();

    // Offers to save a modified document; false when the user cancels or the save fails.
    virtual bool SaveModified();

    const std::shared_ptr<Buffer>& GetBuffer() const { return m_buffer; }
    const std::filesystem::path& GetPathName() const { return m_path; }
    const std::u16string& GetTitle() const { return m_title; }
    std::uint32_t GetEncoding() const { return m_encoding; }
    // Only how the next save writes; the text stays as it is.
    void SetEncoding(std::uint32_t encoding) { m_encoding = encoding; }
    std::uint32_t GetLineEnd() const { return m_lineEnd; }
    void SetLineEnd(std::uint32_t lineEnd) { m_lineEnd = lineEnd; }
    bool IsReadOnly() const { return m_readOnly; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);
    // Nanoseconds since the epoch; 0 before the first open or save.
    std::int64_t GetRecordedWriteTime() const { return m_writeTime; }
    // Bytes the loader could not decode (each shown as U+FFFD), until the next save.
    std::size_t GetUndecodableCount() const { return m_undecodable; }

    UpdateViewsSignal& GetUpdateViewsSignal() { return m_updateViews; }
    SavedSignal& GetSavedSignal() { return m_saved; }

    static std::u16string ChangedOnDiskQuestion(const std::filesystem::path& path);
    static std::u16string SaveChangesQuestion(const std::filesystem::path& path);

private:
    void MakeNewBuffer();

    App::Ui& m_ui;
    OpenOverrides& m_overrides;
    DocumentDefaults m_defaults;
    std::shared_ptr<Buffer> m_buffer;
    std::filesystem::path m_path;
    std::u16string m_title;
    std::uint32_t m_encoding;
    std::uint32_t m_lineEnd;
    bool m_readOnly = false;
    bool m_modified = false;
    std::int64_t m_writeTime = 0;
    std::size_t m_undecodable = 0;
    UpdateViewsSignal m_updateViews;
    SavedSignal m_saved;
};

}  // namespace Vorlith::Model
