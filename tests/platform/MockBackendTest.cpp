// The loopback mock's own promises: one listener per port, and an executable that says how
// to use it and why it cannot start, and serves a host of one's own: the pages, the key.

#include "MockBackend.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

namespace tarvo::mockbackend {
namespace {

struct ExecutableRun {
    int exitCode = -1;
    std::string output;  // standard output and error
};

// Runs the executable with `arguments`; one that would keep serving is stopped after a bound.
ExecutableRun runExecutable(const std::string& arguments) {
    const std::string command =
        std::string("timeout 20 '") + MOCK_BACKEND_EXECUTABLE + "' " + arguments + " 2>&1";
    ExecutableRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

TEST(MockBackend, ATakenPortIsRefusedNotShared) {
    MockBackend first;
    try {
        MockBackend second(first.port());
        FAIL() << "a second mock listens on port " << first.port();
    } catch (const std::runtime_error& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  "cannot listen on 127.0.0.1:" + std::to_string(first.port()) +
                      ": the port is taken (or not ours to use)");
    }

    const ExecutableRun taken = runExecutable("--port " + std::to_string(first.port()));
    EXPECT_EQ(taken.exitCode, 1) << taken.output;
    EXPECT_NE(taken.output.find("mock-backend: cannot listen on 127.0.0.1:" +
                                std::to_string(first.port())),
              std::string::npos)
        << taken.output;
}

// A connection to `port` on the loopback, as a client that writes and reads by hand; every
// read waits at most 20 s.
class RawConnection {
  public:
    explicit RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval bound{20, 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        connected_ =
            ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(socket_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    // Sends a GET of `path` and reads its whole answer (the mock says how long its body is).
    std::string get(const std::string& path) {
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (::send(socket_, request.data(), request.size(), MSG_NOSIGNAL) < 0) return "";
        std::string answer;
        char buffer[4096];
        while (true) {
            const auto head = answer.find("\r\n\r\n");
            const auto length = answer.find("Content-Length: ");
            if (head != std::string::npos && length != std::string::npos &&
                answer.size() >= head + 4 + std::stoul(answer.substr(length + 16))) {
                return answer;
            }
            const auto got = ::recv(socket_, buffer, sizeof buffer, 0);
            if (got <= 0) return answer;
            answer.append(buffer, static_cast<std::size_t>(got));
        }
    }
    // Whether the mock has closed the connection (a read finds its end, not a timeout).
    bool closedByTheMock() {
        char byte;
        return ::recv(socket_, &byte, 1, 0) == 0;
    }

  private:
    int socket_;
    bool connected_ = false;
};

// A browser connects as a page starts loading and sends its request once the page's process is
// up: a connection that sends nothing for longer than the keep-alive time still gets its answer.
// An idle connection that has had its answer is closed after the keep-alive time, as before.
TEST(MockBackend, AConnectionsFirstRequestMayComeAfterTheKeepAliveTime) {
    MockBackend mock;
    mock.script("GET", "/page", Answer::text(200, "the page"));
    RawConnection connection(mock.port());
    ASSERT_TRUE(connection.connected());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the 1 s keep-alive
    const std::string answer = connection.get("/page");
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("the page"), std::string::npos) << answer;
    EXPECT_TRUE(connection.closedByTheMock());
}

TEST(MockBackend, ExecutableExplainsItsOptions) {
    const ExecutableRun help = runExecutable("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output.rfind("usage: mock-backend [--port N] [--data DIR] [--api-key KEY]\n", 0),
              0u)
        << help.output;

    struct Case {
        const char* arguments;
        const char* problem;
    };
    for (const Case& c : {Case{"--port", "--port needs a value"},
                          Case{"--port 80x", "not a port: 80x"},
                          Case{"--port 70000", "not a port: 70000"},
                          Case{"--verbose", "unknown option --verbose"}}) {
        const ExecutableRun wrong = runExecutable(c.arguments);
        EXPECT_EQ(wrong.exitCode, 2) << c.arguments;
        EXPECT_EQ(wrong.output.rfind(std::string("mock-backend: ") + c.problem + "\nusage:", 0),
                  0u)
            << wrong.output;
    }
}

// The executable serving in the background until this goes; `lines` is what it printed up to
// and including its line that starts with `last`.
class ServingExecutable {
  public:
    ServingExecutable(const std::string& arguments, const std::string& last) {
        const std::string command =
            std::string("exec timeout 20 '") + MOCK_BACKEND_EXECUTABLE + "' " + arguments;
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        output_ = ::fdopen(out[0], "r");
        char line[512];
        while (output_ != nullptr && std::fgets(line, sizeof line, output_) != nullptr) {
            lines += line;
            if (std::string(line).rfind(last, 0) == 0) break;
        }
    }
    ~ServingExecutable() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ != nullptr) std::fclose(output_);
    }

    std::string lines;

  private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
};

TEST(MockBackend, ExecutableServesAHostOfOnesOwnAndSaysWhatAndHow) {
    const ServingExecutable mock("--port 0 --api-key clave", "  api key");
    const auto start = mock.lines.find("http://127.0.0.1:");
    ASSERT_NE(start, std::string::npos) << mock.lines;
    const std::string url = mock.lines.substr(start, mock.lines.find(',', start) - start);
    for (const char* said : {"/apps/recargas/index.html", "/webviewtonative/error.html",
                             "\"demo.user\", password \"Secreto123\"", "\"clave\""}) {
        EXPECT_NE(mock.lines.find(said), std::string::npos) << said << "\n" << mock.lines;
    }

    httplib::Client client(url);
    for (const char* page : {"/apps/recargas/index.html", "/webviewtonative/error.html"}) {
        const auto got = client.Get(page);
        ASSERT_TRUE(got) << page;
        EXPECT_EQ(got->status, 200) << page;
        EXPECT_EQ(got->get_header_value("Content-Type").rfind("text/html", 0), 0u) << page;
    }
    // The catalogue names the page on the mock's own address, whatever its port.
    const auto configuration = client.Get("/development/configuration/app-recargas");
    ASSERT_TRUE(configuration);
    EXPECT_NE(configuration->body.find(url + "/apps/recargas/index.html"), std::string::npos)
        << configuration->body;
    // Only the key it was given opens the gateways.
    const auto wrongKey = client.Post("/dev/tarvoID/oauth2/token", {{"x-api-key", "otra"}},
                                      "{}", "application/json");
    ASSERT_TRUE(wrongKey);
    EXPECT_EQ(wrongKey->status, 403);
    const auto rightKey = client.Post("/dev/tarvoID/oauth2/token", {{"x-api-key", "clave"}},
                                      "{}", "application/json");
    ASSERT_TRUE(rightKey);
    EXPECT_NE(rightKey->status, 403);
}

}  // namespace
}  // namespace tarvo::mockbackend
