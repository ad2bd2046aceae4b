#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::mockbackend {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// An httplib server that also knows each request's header lines in the order they came.
class RecordingServer final : public httplib::Server {
  public:
    // How long a new connection may wait before its first request; later requests on it wait
    // the keep-alive time.
    static constexpr std::chrono::seconds kFirstRequestWait{30};

    // The headers of the request being handled on the calling thread, in order; valid inside a
    // handler only.
    static const HeaderList& currentHeaders();

    // httplib listens with a backlog of 5, which drops connections when a test opens a hundred
    // at once; call after binding.
    void widenBacklog();

  private:
    bool process_and_close_socket(socket_t sock) override;
};

}  // namespace tarvo::mockbackend
