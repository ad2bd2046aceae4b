#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarvo::testing {

// How far a process's peak resident size (VmHWM) rises after this is made: the peak starts
// again from what the process holds then. What shows that a step never held something large,
// however briefly. This process's own by default.
class PeakMemoryGrowth {
  public:
    PeakMemoryGrowth() : PeakMemoryGrowth("/proc/self") {}
    explicit PeakMemoryGrowth(pid_t pid) : PeakMemoryGrowth("/proc/" + std::to_string(pid)) {}

    // False when clear_refs cannot be written: then the peak is the process's own.
    bool restarted() const { return restarted_; }
    std::int64_t bytes() const { return (peakKib() - startKib_) * 1024; }

  private:
    explicit PeakMemoryGrowth(std::string directory)
        : directory_(std::move(directory)),
          restarted_(static_cast<bool>(std::ofstream(directory_ + "/clear_refs") << "5"
                                                                                 << std::flush)),
          startKib_(peakKib()) {}

    std::int64_t peakKib() const {
        std::ifstream status(directory_ + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmHWM:")) return std::stoll(line.substr(6));
        }
        return -1;
    }

    std::string directory_;
    bool restarted_;
    std::int64_t startKib_;
};

// The processes below this one whose name starts with `name` (the kernel keeps 15 characters
// of it): the helpers a library started, however deep.
inline std::vector<pid_t> descendantsNamed(const std::string& name) {
    auto parentOf = [](pid_t pid) -> pid_t {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        // pid (comm) state ppid ...: the name may hold spaces and parentheses.
        const auto end = text.rfind(')');
        if (end == std::string::npos) return 0;
        try {
            return static_cast<pid_t>(std::stol(text.substr(end + 4)));
        } catch (...) {
            return 0;
        }
    };
    std::vector<pid_t> found;
    const pid_t self = ::getpid();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string file = entry.path().filename();
        if (file.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto pid = static_cast<pid_t>(std::stol(file));
        std::string comm;
        std::getline(std::ifstream(entry.path() / "comm"), comm);
        if (!comm.starts_with(name.substr(0, 15))) continue;
        for (pid_t up = parentOf(pid); up > 1; up = parentOf(up)) {
            if (up == self) {
                found.push_back(pid);
                break;
            }
        }
    }
    return found;
}

}  // namespace tarvo::testing
