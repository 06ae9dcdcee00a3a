// process.cpp - starting outside programs and waiting for them: the EPS
// picture converter and the PDF converter of the reports, the help viewer
// program and the shell commands of actions. Every child process of the
// library starts here.
//
// A quiet child reads nothing (standard input is /dev/null) and writes its
// own messages to standard error only: its standard output is the library's
// standard error, so a converter can never mix its chatter into what the
// host program writes to standard output.
//
// A child with a time limit runs in a process group of its own, which is
// ended whole (SIGTERM, then SIGKILL) when the limit passes, or when the
// library's host is stopped by SIGINT or SIGTERM (see scratch files below).
#include "platform/kernel.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

extern char **environ;

namespace query::kernel {

namespace {
// The process group of the child with a time limit being waited for (0:
// none), ended by the stop handler.
volatile sig_atomic_t childGroup = 0;

// Scratch files removed by the stop handler: fixed slots, so that the
// handler reads only memory that stays valid and calls only unlink.
constexpr int kScratchSlots = 16;
struct ScratchSlot {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
};
ScratchSlot scratchSlots[kScratchSlots];

void onStop(int signal) {
    if (childGroup > 0) ::kill(-static_cast<pid_t>(childGroup), SIGKILL);
    for (ScratchSlot &slot : scratchSlots)
        if (slot.used) ::unlink(slot.path);
    // The signal's own end: the default action, raised again.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(signal, &dfl, nullptr);
    ::raise(signal);
}

double now() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Waits for `pid` up to `seconds` (polling); false when it is still running.
bool waitFor(pid_t pid, int &status, double seconds, int &failure) {
    const double end = now() + seconds;
    for (;;) {
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid) return true;
        if (got < 0 && errno != EINTR) {
            failure = errno;
            return true;
        }
        if (now() >= end) return false;
        timespec pause{0, 20 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}
} // namespace

void stopCleanup() noexcept {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0) continue;
        // Only where the signal would end the process anyway: a signal
        // the host ignores or handles itself stays its own.
        if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
        struct sigaction act {};
        act.sa_handler = onStop;
        sigemptyset(&act.sa_mask);
        ::sigaction(signal, &act, nullptr);
    }
}

int addScratchFile(const std::string &path) noexcept {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kScratchSlots; ++i) {
        ScratchSlot &slot = scratchSlots[i];
        if (slot.used) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.used = 1;
        return i;
    }
    return -1;
}

void dropScratchFile(int slot) noexcept {
    if (slot >= 0 && slot < kScratchSlots) scratchSlots[slot].used = 0;
}

ProcessEnd runProcess(char *const argv[], bool searchPath, bool quiet) {
    return runProcess(argv, searchPath, quiet, 0);
}

ProcessEnd runProcess(char *const argv[], bool searchPath, bool quiet, int timeoutSeconds) {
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
    posix_spawnattr_t attributes;
    const bool limited = timeoutSeconds > 0;
    if (limited) {
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = 0;
    const posix_spawn_file_actions_t *streams = quiet ? &actions : nullptr;
    const posix_spawnattr_t *attrs = limited ? &attributes : nullptr;
    const int rc = searchPath ? posix_spawnp(&pid, argv[0], streams, attrs, argv, environ)
                              : posix_spawn(&pid, argv[0], streams, attrs, argv, environ);
    if (quiet) posix_spawn_file_actions_destroy(&actions);
    if (limited) posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
        end.failure = rc;
        return end;
    }
    end.started = true;
    if (!limited) {
        while (waitpid(pid, &end.status, 0) < 0) {
            if (errno != EINTR) {
                end.failure = errno;
                return end;
            }
        }
        return end;
    }
    childGroup = pid;
    if (!waitFor(pid, end.status, timeoutSeconds, end.failure)) {
        // The whole group: a converter's own children end with it.
        end.timedOut = true;
        ::kill(-pid, SIGTERM);
        if (!waitFor(pid, end.status, 2, end.failure)) {
            ::kill(-pid, SIGKILL);
            while (waitpid(pid, &end.status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    // Children of the group that outlived its leader go too.
    ::kill(-pid, SIGKILL);
    childGroup = 0;
    return end;
}

int runProgram(std::vector<std::string> args, bool searchPath) {
    return runProgram(std::move(args), searchPath, 0, nullptr);
}

int runProgram(std::vector<std::string> args, bool searchPath, int timeoutSeconds, bool *timedOut) {
    if (timedOut) *timedOut = false;
    if (args.empty()) return -1;
    std::vector<char *> argv;
    argv.reserve(args.size() + 1);
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const ProcessEnd end = runProcess(argv.data(), searchPath, true, timeoutSeconds);
    if (timedOut) *timedOut = end.timedOut;
    if (!end.started || end.failure != 0) return -1;
    if (WIFEXITED(end.status)) return WEXITSTATUS(end.status);
    if (WIFSIGNALED(end.status)) return 128 + WTERMSIG(end.status);
    return -1;
}

} // namespace query::kernel
