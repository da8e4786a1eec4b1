/*
 * Prints JSON in compact form with no indentation, as one line ending in a newline.
 */
#include "src/cli/CliOutput.h"

#include <iostream>

namespace Vorlith::Cli {

void PrintJson(const nlohmann::json& value) {
    std::cout << value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace Vorlith::Cli
