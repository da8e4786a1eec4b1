#pragma once

#include "src/main/ShellVariables.h"

namespace Vorlith::App {

// The shell-variables file read and written through the program's XML reader:
//
//   <vorlith>
//       <shellvariable><name>PATH</name><value>/opt/bin</value></shellvariable>
//   </vorlith>
//
// Elements other than "shellvariable" are skipped; a missing "name" or "value"
// reads as empty (ShellVariables then drops the variable).
class XmlShellVariablesFile : public ShellVariablesFile {
public:
    std::optional<std::vector<ShellVariable>> Read(const std::filesystem::path& file) override;
    bool Write(const std::filesystem::path& file,
               const std::vector<ShellVariable>& variables) override;
};

}  // namespace Vorlith::App
