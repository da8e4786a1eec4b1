/*
 * Runs the built CLI as a child process with posix_spawn and redirects stdin, stdout and stderr to
 * files in a temporary folder. It waits for the child to end and returns the exit code and both
 * outputs. The child gets this process's environment, so variables set by a test fixture before
 * the call reach the program.
 */
#include "tests/cli/RunCli.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>

#include "tests/TempFolder.h"

extern char** environ;

CliResult RunCli(const std::vector<std::string>& arguments, const std::string& input) {
    // Files rather than pipes: no deadlock however much the program writes.
    TempFolder folder;
    const auto inPath = folder / "stdin", outPath = folder / "stdout", errPath = folder / "stderr";
    WriteAll(inPath, input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 0, 1 and 2 are opened in the child before the program starts. Both output files
    // are created or truncated with mode 0644.
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

    // argv[0] is the program path itself, followed by the caller's arguments, and the list ends
    // with nullptr as exec requires.
    std::vector<std::string> argv0{VORLITH_CLI_PATH};
    argv0.insert(argv0.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of argv0, so argv0 must stay alive and unchanged until
    // posix_spawn returns.
    for (auto& argument : argv0) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    int rc = posix_spawn(&pid, VORLITH_CLI_PATH, &actions, nullptr, argv.data(), environ);
    // The file actions are destroyed before the failure check, so a failed start does not leak
    // them.
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start vorlith-cli");

    int status = 0;
    waitpid(pid, &status, 0);
    CliResult result;
    // A child ended by a signal reports 128 plus the signal number, as shells do; a SIGSEGV (11)
    // gives 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The files are read only after waitpid, when the child has finished writing them.
    result.out = ReadAll(outPath);
    result.err = ReadAll(errPath);
    return result;
}
