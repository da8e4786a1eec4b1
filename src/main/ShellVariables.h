#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vorlith::App {

struct SystemPaths;

struct ShellVariable {
    std::u16string name;
    std::u16string value;

    bool operator==(const ShellVariable&) const = default;
};

// Reads and writes the shell-variables file: root element "vorlith" with one
// "shellvariable" element per variable holding "name" and "value". The XML layer
// implements it; tests use a fake.
class ShellVariablesFile {
public:
    virtual ~ShellVariablesFile() = default;
    // Every variable of the file in file order, as written there; nullopt when
    // the file cannot be read.
    virtual std::optional<std::vector<ShellVariable>> Read(const std::filesystem::path& file) = 0;
    virtual bool Write(const std::filesystem::path& file,
                       const std::vector<ShellVariable>& variables) = 0;
};

// The user's own shell variables, exported to bundle commands after the
// bundle's. Loaded from the user folder, else the program root; always saved to
// the user folder.
//
//   ShellVariables shell(file);
//   shell.Load(paths);
//   for (const auto& [name, value] : shell.Variables()) ...
//   shell.Save(paths);
class ShellVariables {
public:
    static constexpr const char* kFileName = "Vorlith.shellvariables.xml";

    explicit ShellVariables(std::shared_ptr<ShellVariablesFile> file) : m_file(std::move(file)) {}

    // A variable whose name or value is empty is dropped. Without a file the list is empty.
    void Load(const SystemPaths& paths);
    // Writes the list to the user folder (created when needed). A list that came
    // from the user's file and was not changed is left as it is on disk, so a
    // file only partly understood is never cut down to what was read.
    bool Save(const SystemPaths& paths) const;

    const std::vector<ShellVariable>& Variables() const { return m_variables; }
    void SetVariables(std::vector<ShellVariable> variables);
    // Where the list was read from; empty when no file was found.
    const std::filesystem::path& Source() const { return m_source; }

private:
    std::shared_ptr<ShellVariablesFile> m_file;
    std::vector<ShellVariable> m_variables;
    std::vector<ShellVariable> m_loaded;  // as read, to tell whether the list changed
    std::filesystem::path m_source;
};

}  // namespace Vorlith::App
