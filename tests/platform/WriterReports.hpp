#pragma once

#include <poll.h>
#include <unistd.h>

#include <string>

namespace tarvo::testing {

// A forked writer reports each committed write as a number on a line of a pipe; the crash
// tests kill it at a random moment and compare what it reported with what is on disk.

// Reads the pipe until the writer has reported its first write: what was read, without a line
// break when nothing came within the bound or the pipe closed (a writer that never starts
// fails its test clearly instead of being killed before its first write on a slow machine).
inline std::string firstReport(int fd, int boundMillis = 60000) {
    std::string text;
    char buffer[4096];
    while (text.find('\n') == std::string::npos) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, boundMillis) != 1) break;
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, got);
    }
    return text;
}

// The last complete number the writer reported, or `none`: `text` holds what was read before,
// the rest is read until the pipe closes.
inline int lastReported(int fd, std::string text, int none) {
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    auto end = text.rfind('\n');
    if (end == std::string::npos) return none;
    auto start = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
    return std::stoi(text.substr(start == std::string::npos ? 0 : start + 1));
}

}  // namespace tarvo::testing
