#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Vorlith::Cli {

// Thrown by a subcommand that fails; main prints "vorlith-cli: <message>" on
// standard error and exits with 1.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Exit codes shared by every subcommand.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// One JSON object on one line of standard output. Text that is not UTF-8 (file
// names) is written with U+FFFD rather than failing.
void PrintJson(const nlohmann::json& value);

}  // namespace Vorlith::Cli
