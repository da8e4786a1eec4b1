// Any bytes load as a property list, or as nothing, without a crash; a loaded
// list written out loads back to the same tree and the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "src/tool/plist/PListLoader.h"
#include "src/tool/plist/PListWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Vorlith::Tool;
    auto loaded =
        PListLoader().LoadMemory(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!loaded) return 0;
    FindRootDict(loaded);
    const std::string written = WritePListBytes(*loaded);
    auto reloaded = PListLoader().LoadMemory(written);
    if (!reloaded || !PListContainersEqual(*loaded, *reloaded) ||
        WritePListBytes(*reloaded) != written) {
        std::abort();
    }
    return 0;
}
