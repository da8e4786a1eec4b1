/*
 * Maps a list of shell variables to and from a small XML file. Read loads the file, takes the
 * "vorlith" child of the loaded root and turns each "shellvariable" child into a name and value
 * pair in file order. Write builds the same tree and hands it to the XML writer.
 */
#include "src/main/XmlShellVariablesFile.h"

#include "libkel_xml/XmlLoader.h"
#include "libkel_xml/XmlTag.h"
#include "libkel_xml/XmlWriter.h"

namespace Vorlith::App {

std::optional<std::vector<ShellVariable>> XmlShellVariablesFile::Read(
    const std::filesystem::path& file) {
    std::unique_ptr<libkel_xml::XmlTag> root = libkel_xml::LoadXmlFile(file);
    // A file that cannot be loaded gives nullopt, while one without a "vorlith" element gives an
    // empty list, so callers can tell a failed read from an empty one.
    if (!root) return std::nullopt;
    std::vector<ShellVariable> variables;
    const libkel_xml::XmlTag* document = root->GetChild(u"vorlith");
    if (!document) return variables;
    for (const auto& child : document->Children()) {
        if (child->Name() != u"shellvariable") continue;
        // Variables keep the file's order; duplicate names are not merged here.
        variables.push_back({child->GetChildText(u"name"), child->GetChildText(u"value")});
    }
    return variables;
}

bool XmlShellVariablesFile::Write(const std::filesystem::path& file,
                                  const std::vector<ShellVariable>& variables) {
    libkel_xml::XmlTag document(u"vorlith");
    for (const ShellVariable& variable : variables) {
        auto* element = document.AddChild(std::make_unique<libkel_xml::XmlTag>(u"shellvariable"));
        element->AddChild(std::make_unique<libkel_xml::XmlTag>(u"name", variable.name));
        element->AddChild(std::make_unique<libkel_xml::XmlTag>(u"value", variable.value));
    }
    // The writer's result is passed on, so false means the file was not written.
    return libkel_xml::WriteXmlFile(file, document);
}

}  // namespace Vorlith::App
