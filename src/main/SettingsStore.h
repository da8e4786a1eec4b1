#pragma once

#include <boost/property_tree/ptree.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorlith::App {

// The per-user settings store: 32-bit integers and strings addressed by a
// section and a key, kept in an INI file. Section and key names are taken as
// they are: backslashes ("Sys\FindHistory\FileMRU") and dots ("View.TabSize")
// are plain characters, never path separators.
//
// Integers are written bare ("TabSize=4"); strings are written quoted with
// backslash escapes so that leading spaces, quotes and line breaks survive the
// INI format. A bare value read as a string is taken literally, so a file
// edited by hand may leave the quotes out.
//
//   SettingsStore store;
//   store.Load(paths.settingsFile);
//   int tab = store.GetInt("Settings", "View.TabSize", 4);
//   store.WriteString("Sys\\Work", "OpenFileName", u"/home/me/a.txt");
//   store.Save();
class SettingsStore {
public:
    SettingsStore() = default;

    // Replaces the contents with the file's. A missing file loads as an empty
    // store (true). A file that cannot be parsed also leaves the store empty and
    // returns false; the next Save keeps a copy of it beside the new file
    // ("settings.ini.broken") instead of silently dropping what it held.
    bool Load(const std::filesystem::path& file);
    // Writes the store atomically to the file it was loaded from (folders are
    // created as needed); false, with the old file intact, on failure.
    bool Save();
    bool SaveAs(const std::filesystem::path& file);

    const std::filesystem::path& File() const { return m_file; }

    // Absent values, and values of the other type, yield the default.
    std::int32_t GetInt(std::string_view section, std::string_view key,
                        std::int32_t defaultValue) const;
    // True only when the stored integer is 1.
    bool GetBool(std::string_view section, std::string_view key, bool defaultValue) const;
    std::u16string GetString(std::string_view section, std::string_view key,
                             std::u16string_view defaultValue) const;
    bool Contains(std::string_view section, std::string_view key) const;

    // Names that the INI format cannot carry (empty, control characters, '=' in a key,
    // ']' in a section, surrounding blanks, a leading ';', '#' or '[') are refused.
    bool WriteInt(std::string_view section, std::string_view key, std::int32_t value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);
    bool WriteString(std::string_view section, std::string_view key, std::u16string_view value);

    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);
    // The keys of a section in file order; empty when it does not exist.
    std::vector<std::string> Keys(std::string_view section) const;

    // An integer as the store reads it: decimal, or hexadecimal after "0x"; unsigned
    // 32-bit spellings (0xFFFFFFFF) wrap to negative values. Null when it is not one.
    static std::optional<std::int32_t> ParseInteger(std::string_view text);
    // The stored form of a string value and back; exposed for tests.
    static std::string EncodeString(std::u16string_view value);
    static std::u16string DecodeString(std::string_view stored);

private:
    using Tree = boost::property_tree::ptree;

    const std::string* Find(std::string_view section, std::string_view key) const;
    bool Write(std::string_view section, std::string_view key, std::string stored);

    Tree m_tree;
    std::filesystem::path m_file;
    bool m_keepBrokenCopy = false;  // the loaded file could not be parsed
};

}  // namespace Vorlith::App
