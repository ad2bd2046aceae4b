// The loopback mock's own promises: one listener per port, and an executable that says how
// to use it and why it cannot start.

#include "MockBackend.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>
#include <string>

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

TEST(MockBackend, ExecutableExplainsItsOptions) {
    const ExecutableRun help = runExecutable("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output.rfind("usage: mock-backend [--port N] [--data DIR]\n", 0), 0u)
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

}  // namespace
}  // namespace tarvo::mockbackend
