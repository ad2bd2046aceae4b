/*
 * Carries httplib's reads and writes over a socket, polling with a timeout before each one and
 * keeping a copy of what was received. The server waits with waitReadable, lets httplib read the
 * head through read, then collects the copied bytes with takeRead. The socket is borrowed: the
 * stream does not close it, and RecordingServer does so after its last request.
 */
#include "RecordingStream.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <utility>

namespace tarvo::mockbackend {

namespace {

bool pollFor(socket_t sock, short events, int millis) {
    pollfd fd{sock, events, 0};
    // A timeout gives 0 and a failure -1, both false. Poll also reports a hang-up or socket error,
    // so true may mean that the next call returns at once without data.
    return ::poll(&fd, 1, millis) > 0;
}

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    // For another address family the text is still all zeros, so ip becomes empty and port keeps
    // its old value.
    ip = text;
}

}  // namespace

RecordingStream::RecordingStream(socket_t sock, int readTimeoutMillis)
    : sock_(sock), readTimeoutMillis_(readTimeoutMillis) {}

bool RecordingStream::is_readable() const {
    return waitReadable(readTimeoutMillis_);
}

bool RecordingStream::is_writable() const {
    return pollFor(sock_, POLLOUT, readTimeoutMillis_);
}

bool RecordingStream::waitReadable(int millis) const {
    return pollFor(sock_, POLLIN, millis);
}

ssize_t RecordingStream::read(char* ptr, size_t size) {
    if (!is_readable()) return -1;
    const ssize_t n = ::recv(sock_, ptr, size, 0);
    // Only received bytes are recorded; 0 (the peer has closed) and -1 are passed on to httplib as
    // they are.
    if (n > 0) read_.append(ptr, static_cast<size_t>(n));
    return n;
}

ssize_t RecordingStream::write(const char* ptr, size_t size) {
    if (!is_writable()) return -1;
    // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
    // SIGPIPE, which would by default end the process. Fewer bytes than asked may be sent, and the
    // count is returned.
    return ::send(sock_, ptr, size, MSG_NOSIGNAL);
}

void RecordingStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        addressOf(address, ip, port);
    }
}

void RecordingStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        addressOf(address, ip, port);
    }
}

std::string RecordingStream::takeRead() {
    // Emptying the buffer here keeps one request's bytes out of the next one's head on a
    // kept-alive connection.
    return std::exchange(read_, {});
}

}  // namespace tarvo::mockbackend
