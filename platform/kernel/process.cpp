// process.cpp - starting outside programs and waiting for them: the EPS
// picture converter and the PDF converter of the reports, the help viewer
// program and the shell commands of actions. Every child process of the
// library starts here.
//
// A quiet child reads nothing (standard input is /dev/null) and writes its
// own messages to standard error only: its standard output is the library's
// standard error, so a converter can never mix its chatter into what the
// host program writes to standard output.
#include "platform/kernel.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char **environ;

namespace query::kernel {

ProcessEnd runProcess(char *const argv[], bool searchPath, bool quiet) {
    ProcessEnd end;
    posix_spawn_file_actions_t actions;
    if (quiet) {
        if (int rc = posix_spawn_file_actions_init(&actions); rc != 0) {
            end.failure = rc;
            return end;
        }
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 2, 1);
    }
    pid_t pid = 0;
    const posix_spawn_file_actions_t *streams = quiet ? &actions : nullptr;
    const int rc = searchPath ? posix_spawnp(&pid, argv[0], streams, nullptr, argv, environ)
                              : posix_spawn(&pid, argv[0], streams, nullptr, argv, environ);
    if (quiet) posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        end.failure = rc;
        return end;
    }
    end.started = true;
    while (waitpid(pid, &end.status, 0) < 0) {
        if (errno != EINTR) {
            end.failure = errno;
            return end;
        }
    }
    return end;
}

int runProgram(std::vector<std::string> args, bool searchPath) {
    if (args.empty()) return -1;
    std::vector<char *> argv;
    argv.reserve(args.size() + 1);
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const ProcessEnd end = runProcess(argv.data(), searchPath, true);
    if (!end.started || end.failure != 0) return -1;
    if (WIFEXITED(end.status)) return WEXITSTATUS(end.status);
    if (WIFSIGNALED(end.status)) return 128 + WTERMSIG(end.status);
    return -1;
}

}  // namespace query::kernel
