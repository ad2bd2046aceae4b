#pragma once

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/CodeReader.hpp"

namespace tarvo::platform::headless {

// A decoder that finds what the test scripted, whatever the frame shows; detections of a type
// not asked for are left out, as a real decoder never reports them.
class ScriptedCodeDecoder final : public CodeDecoder {
  public:
    void setDetections(std::vector<CodeDetection> detections) {
        std::lock_guard lock(mutex_);
        detections_ = std::move(detections);
    }

    std::vector<CodeDetection> decode(const ui::Image&,
                                      std::span<const CodeType> types) const override {
        ++calls_;
        std::lock_guard lock(mutex_);
        std::vector<CodeDetection> found;
        for (const auto& d : detections_)
            if (std::find(types.begin(), types.end(), d.type) != types.end()) found.push_back(d);
        return found;
    }

    int calls() const { return calls_.load(); }

  private:
    mutable std::mutex mutex_;
    std::vector<CodeDetection> detections_;
    mutable std::atomic<int> calls_{0};
};

}  // namespace tarvo::platform::headless
