#pragma once

// What the bridge benchmarks set up alike: the library's info lines off while one runs (a
// host's choice, so both sides of a comparison run without them), and a topic that answers a
// fixed text at once.

#include <set>
#include <string>

#include "bus/service/Bus.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::bench {

// Errors only, for as long as it lives; the threshold before is restored on every way out.
class QuietLog {
  public:
    QuietLog() : before_(platform::Log::threshold()) {
        platform::Log::setThreshold(platform::LogThreshold::error);
    }
    ~QuietLog() { platform::Log::setThreshold(before_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    platform::LogThreshold before_;
};

// Serves `topic` on the shared bus with `answer` for every request: subscribed once per topic
// however often a benchmark function runs.
inline void serveFixedAnswer(const std::string& topic, const std::string& answer) {
    static std::set<std::string> served;
    if (!served.insert(topic).second) return;
    bus::Bus::bus().subscribe(topic, [answer](const bus::RequestMessage& r) {
        return foundation::rx::Single<bus::ResponseMessage>::just(
            bus::ResponseMessage(r.id(), answer));
    });
}

}  // namespace tarvo::bench
