/*
 * Holds settings as a two-level boost property tree (section, then key, then string value) and
 * moves it to and from an INI file. Load reads the file under a size cap, drops a UTF-8 byte-order
 * mark and parses. On any read or parse failure it leaves the tree empty and sets
 * m_keepBrokenCopy, so that the next save to that path first renames the old file aside. The typed
 * getters go through Find and convert the stored text with ParseInteger or DecodeString. The
 * writers check names and encode values, then go through Write, which keeps insertion order for
 * new sections and keys.
 */
#include "src/main/SettingsStore.h"

#include <boost/property_tree/ini_parser.hpp>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

#include "veraz/Utf.h"
#include "veraz/log/ozLog.h"
#include "veraz/ozAtomicFile.h"

namespace Vorlith::App {
namespace {

// Far beyond any real settings file; a larger one is treated as unreadable
// rather than pulled into memory.
constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;

// The cast to unsigned char makes UTF-8 bytes 0x80 and above count as ordinary, so non-ASCII names
// are allowed.
bool HasControl(std::string_view name) {
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// `forbidden` is ']' for section names and '=' for key names. A leading ';' or '#' would read back
// as a comment, and a leading '[' as a section header.
bool IsStorableName(std::string_view name, char forbidden) {
    if (name.empty() || HasControl(name) || name.find(forbidden) != std::string_view::npos) {
        return false;
    }
    if (IsBlank(name.front()) || IsBlank(name.back())) return false;
    return name.front() != ';' && name.front() != '#' && name.front() != '[';
}

// The text between the quotes of a quoted value, unescaped; nullopt when the
// value is not one quoted string.
std::optional<std::string> Unquote(std::string_view stored) {
    // A lone `"` or a value not starting with a quote is not quoted. DecodeString then takes it
    // literally.
    if (stored.size() < 2 || stored.front() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i < stored.size(); ++i) {
        char c = stored[i];
        if (c == '"') {
            // A quote before the end, as in `"a"b`, makes the whole value unquoted, so it is read
            // literally with both quotes.
            if (i + 1 != stored.size()) return std::nullopt;
            return out;
        }
        // A backslash that is the last byte is kept as a plain character. The loop then ends
        // without a closing quote, and the result is nullopt.
        if (c != '\\' || i + 1 == stored.size()) {
            out.push_back(c);
            continue;
        }
        char e = stored[++i];
        switch (e) {
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'x': {
                unsigned byte = 0;
                auto hex = stored.substr(i + 1, 2);
                auto r = std::from_chars(hex.data(), hex.data() + hex.size(), byte, 16);
                // Exactly two hex digits are needed: "\x1F" gives byte 0x1F and skips the digits.
                // "\x1" followed by the quote stops after one digit, so "\x" is kept literally and
                // the digit is handled next.
                if (hex.size() == 2 && r.ptr == hex.data() + 2) {
                    out.push_back(static_cast<char>(byte));
                    i += 2;
                } else {
                    out.append("\\x");
                }
                break;
            }
            case '\\':
            case '"':
                out.push_back(e);
                break;
            default:  // not an escape of ours: keep it as written
                out.push_back('\\');
                out.push_back(e);
        }
    }
    return std::nullopt;  // no closing quote
}

// The size is checked before opening, so a file over 16 MiB, or a directory whose file_size fails,
// is refused without reading. Only bad() counts as failure, because reading to the end sets eof
// and fail.
bool ReadFile(const std::filesystem::path& file, std::string& bytes) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileSize) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

bool SettingsStore::Load(const std::filesystem::path& file) {
    // State is reset first, so a failed load never keeps the previous file's values. m_file is set
    // even on failure, so Save still targets this path.
    m_file = file;
    m_tree.clear();
    m_keepBrokenCopy = false;

    std::error_code ec;
    // A missing file counts as a successful, empty load. If exists itself fails (for example, the
    // parent folder cannot be searched), Load returns false without marking a broken copy.
    if (!std::filesystem::exists(file, ec)) return !ec;

    std::string bytes;
    bool parsed = ReadFile(file, bytes);
    if (parsed) {
        // Drops the UTF-8 byte-order mark so that the parser sees the file's first line as
        // written.
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
        std::istringstream in(bytes);
        try {
            boost::property_tree::read_ini(in, m_tree);
        } catch (const boost::property_tree::ini_parser_error& e) {
            veraz::LogWriteFormat(veraz::kLogErrors, "settings: %s line %lu: %s", file.c_str(),
                                  e.line(), e.message().c_str());
            // A parse error can leave a partly filled tree, so it is cleared to match the
            // unreadable case.
            m_tree.clear();
            parsed = false;
        }
    } else {
        veraz::LogWriteFormat(veraz::kLogErrors, "settings: cannot read %s", file.c_str());
    }
    // Both an unreadable file (including one over the size cap) and an unparsable one are set
    // aside on the next save to this path.
    m_keepBrokenCopy = !parsed;
    return parsed;
}

// Before any Load, m_file is empty, so Save returns false.
bool SettingsStore::Save() { return SaveAs(m_file); }

bool SettingsStore::SaveAs(const std::filesystem::path& file) {
    if (file.empty()) return false;
    std::ostringstream out;
    try {
        // The whole file is produced in memory first, so a serialization error returns before the
        // disk is touched.
        boost::property_tree::write_ini(out, m_tree);
    } catch (const boost::property_tree::ini_parser_error& e) {
        veraz::LogWriteFormat(veraz::kLogErrors, "settings: %s", e.message().c_str());
        return false;
    }
    std::error_code ec;
    // A failure here is ignored on purpose; it shows up as a failed ReplaceFileContents.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Only a save to the path that failed to load moves the old file aside. SaveAs to another path
    // leaves the flag set for a later Save. The rename replaces any earlier ".broken" file. If the
    // rename fails, including when the file has vanished, nothing is written and the flag stays
    // set.
    if (m_keepBrokenCopy && file == m_file) {
        auto copy = file;
        copy += ".broken";
        std::filesystem::rename(file, copy, ec);
        if (ec) return false;  // never overwrite what could not be read and kept
        m_keepBrokenCopy = false;
    }
    return veraz::ReplaceFileContents(file, out.str());
}

const std::string* SettingsStore::Find(std::string_view section, std::string_view key) const {
    // ptree::find matches direct children only, so dots and backslashes in names are never path
    // separators. With duplicate keys from a hand-edited file, the first one wins.
    auto s = m_tree.find(std::string(section));
    if (s == m_tree.not_found()) return nullptr;
    auto k = s->second.find(std::string(key));
    if (k == s->second.not_found()) return nullptr;
    // The pointer points into m_tree and is only good until the next write or removal.
    return &k->second.data();
}

bool SettingsStore::Contains(std::string_view section, std::string_view key) const {
    return Find(section, key) != nullptr;
}

std::int32_t SettingsStore::GetInt(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
    const std::string* stored = Find(section, key);
    if (!stored) return defaultValue;
    return ParseInteger(*stored).value_or(defaultValue);
}

bool SettingsStore::GetBool(std::string_view section, std::string_view key,
                            bool defaultValue) const {
    // The default is passed as 1 or 0. An unparsable value therefore returns it unchanged, while a
    // stored 2 gives false.
    return GetInt(section, key, defaultValue ? 1 : 0) == 1;
}

std::u16string SettingsStore::GetString(std::string_view section, std::string_view key,
                                        std::u16string_view defaultValue) const {
    const std::string* stored = Find(section, key);
    // A key that is present but empty returns an empty string, not the default.
    if (!stored) return std::u16string(defaultValue);
    return DecodeString(*stored);
}

bool SettingsStore::Write(std::string_view section, std::string_view key, std::string stored) {
    // Names are checked before the tree is touched, so a refused write changes nothing.
    if (!IsStorableName(section, ']') || !IsStorableName(key, '=')) return false;
    auto s = m_tree.find(std::string(section));
    // A new section is appended at the end, as is a new key within its section. An existing key is
    // replaced in place, so file order is kept.
    Tree& sectionTree = s != m_tree.not_found()
                            ? s->second
                            : m_tree.push_back({std::string(section), Tree()})->second;
    auto k = sectionTree.find(std::string(key));
    if (k != sectionTree.not_found()) {
        k->second.data() = std::move(stored);
    } else {
        sectionTree.push_back({std::string(key), Tree(std::move(stored))});
    }
    return true;
}

bool SettingsStore::WriteInt(std::string_view section, std::string_view key, std::int32_t value) {
    // A negative value is written as "-1", which ParseInteger reads back as the same number.
    return Write(section, key, std::to_string(value));
}

bool SettingsStore::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteInt(section, key, value ? 1 : 0);
}

bool SettingsStore::WriteString(std::string_view section, std::string_view key,
                                std::u16string_view value) {
    return Write(section, key, EncodeString(value));
}

void SettingsStore::RemoveKey(std::string_view section, std::string_view key) {
    auto s = m_tree.find(std::string(section));
    if (s == m_tree.not_found()) return;
    // erase removes every child with that name, duplicates included. The section stays, even when
    // it is left empty.
    s->second.erase(std::string(key));
}

void SettingsStore::RemoveSection(std::string_view section) { m_tree.erase(std::string(section)); }

std::vector<std::string> SettingsStore::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    auto s = m_tree.find(std::string(section));
    if (s == m_tree.not_found()) return keys;
    // A duplicated key is listed once for each time it appears.
    for (const auto& [key, value] : s->second) keys.push_back(key);
    return keys;
}

std::string SettingsStore::EncodeString(std::u16string_view value) {
    static const char kHex[] = "0123456789ABCDEF";
    // Escaping works on UTF-8 bytes. Multi-byte sequences pass through unchanged, since none of
    // their bytes is below 0x80. For example, u"a\"b" followed by a newline is stored as
    // `"a\"b\n"`.
    std::string utf8 = veraz::Utf16ToUtf8(value);
    std::string out;
    // Only the two quotes are reserved; escapes grow the string further.
    out.reserve(utf8.size() + 2);
    out.push_back('"');
    for (char c : utf8) {
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out.append("\\\\");
                break;
            case '"':
                out.append("\\\"");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                // Remaining control bytes become uppercase "\xHH", so 0x01 is stored as "\x01",
                // which Unquote turns back into the byte.
                if (byte < 0x20 || byte == 0x7F) {
                    out.append("\\x");
                    out.push_back(kHex[byte >> 4]);
                    out.push_back(kHex[byte & 15]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

std::optional<std::int32_t> SettingsStore::ParseInteger(std::string_view text) {
    // Parsing into 64 bits lets values up to 0xFFFFFFFF fit before the range check. "0x" alone is
    // too short for the hex branch and fails in the decimal one.
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    std::from_chars_result result;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        result = std::from_chars(first + 2, last, value, 16);
    } else {
        result = std::from_chars(first, last, value, 10);
    }
    // `ptr != last` refuses trailing text such as "4 " or "4abc". A leading '+' or blank also
    // fails, because from_chars accepts neither.
    if (result.ec != std::errc() || result.ptr != last || text.empty()) return std::nullopt;
    // The store holds 32-bit words: unsigned spellings (0xFFFFFFFF) wrap like the registry's.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    // Values from INT32_MIN to UINT32_MAX are accepted, and those above INT32_MAX wrap. For
    // example, 0xFFFFFFFF gives -1 and 3000000000 gives -1294967296, while 4294967296 is refused.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::u16string SettingsStore::DecodeString(std::string_view stored) {
    // A value that only looks half-quoted, such as `"abc` without its closing quote, keeps its
    // quote when read literally.
    if (auto unquoted = Unquote(stored)) return veraz::Utf8ToUtf16(*unquoted);
    return veraz::Utf8ToUtf16(stored);
}

}  // namespace Vorlith::App
