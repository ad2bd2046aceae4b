#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace tarvo::testing {

// How far this process's peak resident size (VmHWM) rises after this is made: the peak starts
// again from what the process holds then. What shows that a step never held something large,
// however briefly.
class PeakMemoryGrowth {
  public:
    PeakMemoryGrowth()
        : restarted_(
              static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5" << std::flush)),
          startKib_(peakKib()) {}

    // False when /proc/self/clear_refs cannot be written: then the peak is the process's own.
    bool restarted() const { return restarted_; }
    std::int64_t bytes() const { return (peakKib() - startKib_) * 1024; }

  private:
    static std::int64_t peakKib() {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmHWM:")) return std::stoll(line.substr(6));
        }
        return -1;
    }

    bool restarted_;
    std::int64_t startKib_;
};

}  // namespace tarvo::testing
