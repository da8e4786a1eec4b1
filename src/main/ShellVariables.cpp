/*
 * Loads the user's shell variables through an injected ShellVariablesFile, taking the file from
 * the user folder or else the program root, and saves them to the user folder. A copy of the list
 * as loaded lets Save skip writing when nothing changed and the source already is the target.
 */
#include "src/main/ShellVariables.h"

#include <algorithm>
#include <system_error>

#include "src/main/SystemPaths.h"
#include "veraz/log/ozLog.h"

namespace Vorlith::App {
namespace {

void DropEmpty(std::vector<ShellVariable>& variables) {
    // An entry is dropped when either its name or its value is empty.
    std::erase_if(variables,
                  [](const ShellVariable& v) { return v.name.empty() || v.value.empty(); });
}

}  // namespace

void ShellVariables::Load(const SystemPaths& paths) {
    m_variables.clear();
    m_loaded.clear();
    m_source = paths.FindDataFile(kFileName);
    // m_source is set before reading, so a file that exists but cannot be read still shows as
    // Source while the list stays empty.
    if (!m_file || m_source.empty()) return;
    if (auto read = m_file->Read(m_source)) m_variables = std::move(*read);
    DropEmpty(m_variables);
    m_loaded = m_variables;
}

void ShellVariables::SetVariables(std::vector<ShellVariable> variables) {
    DropEmpty(variables);
    m_variables = std::move(variables);
}

bool ShellVariables::Save(const SystemPaths& paths) const {
    if (!m_file || paths.userFolder.empty()) return false;
    auto target = paths.userFolder / kFileName;
    // The write is skipped only for the user's own file. A list loaded from the program root is
    // written out even when unchanged, which creates the user copy. An unreadable user file
    // compares empty to empty and is left alone.
    if (m_source == target && m_variables == m_loaded) return true;
    std::error_code ec;
    std::filesystem::create_directories(paths.userFolder, ec);
    if (m_file->Write(target, m_variables)) return true;
    veraz::LogWriteFormat(veraz::kLogErrors, "shell variables: cannot write %s", target.c_str());
    return false;
}

}  // namespace Vorlith::App
