#pragma once

#include <string>
#include <vector>

// What one run of vorlith-cli produced.
struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built vorlith-cli with `arguments`, feeding `input` on standard input.
CliResult RunCli(const std::vector<std::string>& arguments, const std::string& input = {});
