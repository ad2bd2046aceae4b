#pragma once

#include <httplib.h>

#include <string>

namespace tarvo::mockbackend {

// An httplib stream over one accepted socket that keeps every byte it reads, so that the
// request's header lines can be logged in the order they were sent (httplib itself keeps
// headers sorted by name).
class RecordingStream final : public httplib::Stream {
  public:
    RecordingStream(socket_t sock, int readTimeoutMillis);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return sock_; }

    // Whether a byte arrives within `millis`.
    bool waitReadable(int millis) const;
    // The bytes read since the last call.
    std::string takeRead();

  private:
    socket_t sock_;
    int readTimeoutMillis_;
    std::string read_;
};

}  // namespace tarvo::mockbackend
