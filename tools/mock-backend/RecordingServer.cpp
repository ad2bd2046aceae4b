#include "RecordingServer.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string_view>

#include "RecordingStream.hpp"

namespace tarvo::mockbackend {

namespace {

thread_local HeaderList current;

// The header lines of a raw request head ("request line CRLF (name: value CRLF)* CRLF"). The
// value keeps what follows the colon but its leading blanks, trailing blanks included.
HeaderList parseHead(std::string_view head) {
    HeaderList headers;
    std::size_t at = head.find("\r\n");
    while (at != std::string_view::npos) {
        at += 2;
        const std::size_t end = head.find("\r\n", at);
        if (end == std::string_view::npos || end == at) break;
        std::string_view line = head.substr(at, end - at);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
                value.remove_prefix(1);
            }
            headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        }
        at = end;
    }
    return headers;
}

}  // namespace

const HeaderList& RecordingServer::currentHeaders() {
    return current;
}

void RecordingServer::widenBacklog() {
    ::listen(svr_sock_, SOMAXCONN);
}

// Serves one connection like httplib does (keep-alive included), through a stream that keeps
// what it reads. httplib reads the head byte by byte, so what was read when the request is set
// up is exactly its head. Unlike httplib, it waits longer for a connection's first request than
// for the next ones: a browser connects as a load starts and sends only once its page's process
// is up, which on a busy machine takes more than the keep-alive time. Closed under it, the
// request can go out as the connection ends, and the page fails to load.
bool RecordingServer::process_and_close_socket(socket_t sock) {
    const int readTimeout = static_cast<int>(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000);
    RecordingStream stream(sock, readTimeout);
    bool ok = true;
    auto idleFor = kFirstRequestWait;
    for (std::size_t left = keep_alive_max_count_; left > 0 && ok; --left) {
        // Wait for the next request in short steps, so that stop() is not held up.
        const auto idleUntil = std::chrono::steady_clock::now() + idleFor;
        idleFor = std::chrono::seconds(keep_alive_timeout_sec_);
        bool readable = false;
        while (is_running() && std::chrono::steady_clock::now() < idleUntil) {
            if ((readable = stream.waitReadable(50))) break;
        }
        if (!readable) break;
        stream.takeRead();
        bool closed = false;
        ok = process_request(stream, left == 1, closed,
                             [&](httplib::Request&) { current = parseHead(stream.takeRead()); });
        if (closed) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

}  // namespace tarvo::mockbackend
