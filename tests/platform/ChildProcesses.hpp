#pragma once

#include <sched.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace tarvo::testing {

// The id of a process that has ended (and been waited for): what a crash leaves in names.
inline pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// fork(), the child starting a pid namespace of its own where it runs as pid 1, as a program in a
// container does; -1 when the system refuses one. This process stays in its namespace, and so do
// the children it forks later. The child must not rely on what the C library keeps of its thread
// (raise(), for one, signals the parent's thread id): a kill() of its own pid reaches it.
inline pid_t forkAsInit() {
    return static_cast<pid_t>(
        ::syscall(SYS_clone, CLONE_NEWPID | SIGCHLD, nullptr, nullptr, nullptr, nullptr));
}

// The system calls that give a file a new name (link, rename and their variants): a file written
// aside is linked or renamed into place by one of them.
inline std::vector<long> namingCalls() {
    std::vector<long> calls{SYS_linkat, SYS_renameat, SYS_renameat2};
#ifdef SYS_link
    calls.push_back(SYS_link);
#endif
#ifdef SYS_rename
    calls.push_back(SYS_rename);
#endif
    return calls;
}

// A forked child that runs `work` traced by this process and is held, alive, as it enters its
// first call of one of `calls` (system call numbers), before the call has any effect: a crash
// test stops a writer exactly between two of its steps instead of at a random moment. The child
// is killed (SIGKILL) by kill() or at the latest by the destructor. With `asInit` the child runs
// as pid 1 of its own pid namespace (forkAsInit); not held when that is refused.
class HeldChild {
  public:
    HeldChild(const std::function<void()>& work, const std::vector<long>& calls,
              bool asInit = false) {
        pid_ = asInit ? forkAsInit() : ::fork();
        if (pid_ == 0) {
            ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            // Traced, it stops even as a namespace's init, which ignores signals it has no
            // handler for.
            ::kill(::getpid(), SIGSTOP);
            work();
            ::_exit(0);
        }
        if (pid_ < 0) return;
        int status = 0;
        // WUNTRACED: should the trace have been refused, the child stops all the same.
        if (::waitpid(pid_, &status, WUNTRACED) != pid_ || !WIFSTOPPED(status)) {
            kill();
            return;
        }
        // Stops at a system call are told apart from signals; the child dies with this thread.
        ::ptrace(PTRACE_SETOPTIONS, pid_, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
        int signal = 0;
        while (::ptrace(PTRACE_SYSCALL, pid_, nullptr, signal) == 0 &&
               ::waitpid(pid_, &status, 0) == pid_) {
            if (!WIFSTOPPED(status)) {
                reaped_ = true;  // it ended without making one of the calls
                return;
            }
            signal = 0;
            if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
                if (WSTOPSIG(status) != SIGSTOP && WSTOPSIG(status) != SIGTRAP)
                    signal = WSTOPSIG(status);  // the child's own, passed on
                continue;
            }
            __ptrace_syscall_info info{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof info, &info) > 0 &&
                info.op == PTRACE_SYSCALL_INFO_ENTRY &&
                std::find(calls.begin(), calls.end(), static_cast<long>(info.entry.nr)) !=
                    calls.end()) {
                held_ = true;
                return;
            }
        }
        kill();  // it could not be traced
    }
    ~HeldChild() { kill(); }
    HeldChild(const HeldChild&) = delete;
    HeldChild& operator=(const HeldChild&) = delete;

    // Whether the child is held at one of the calls (false: it ended first, or was killed).
    bool held() const { return held_; }

    // Kills the child and waits for its end.
    void kill() {
        held_ = false;
        if (pid_ <= 0 || reaped_) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
    }

  private:
    pid_t pid_ = -1;
    bool held_ = false;
    bool reaped_ = false;
};

}  // namespace tarvo::testing
