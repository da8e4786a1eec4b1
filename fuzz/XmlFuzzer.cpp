// Any bytes load as an XmlTag tree without a crash, and a loaded tree written
// out loads back with the same elements and leaf texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "libkel_xml/XmlLoader.h"
#include "libkel_xml/XmlWriter.h"

namespace {

bool SameTree(const libkel_xml::XmlTag& a, const libkel_xml::XmlTag& b) {
    if (a.Name() != b.Name() || a.Children().size() != b.Children().size()) return false;
    if (a.Children().empty()) return a.Text() == b.Text();
    for (std::size_t i = 0; i < a.Children().size(); ++i) {
        if (!SameTree(*a.Children()[i], *b.Children()[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto root = libkel_xml::LoadXmlMemory(reinterpret_cast<const char*>(data), size);
    if (!root) std::abort();
    if (root->Children().empty()) return 0;
    const libkel_xml::XmlTag* element = root->Children().front().get();
    const std::string written = libkel_xml::WriteXmlString(*element);
    auto reloaded = libkel_xml::LoadXmlMemory(written.data(), written.size());
    if (!reloaded || reloaded->Children().size() != 1 ||
        !SameTree(*element, *reloaded->Children().front())) {
        std::abort();
    }
    return 0;
}
