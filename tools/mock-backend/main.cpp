// The demo's loopback backend: serves the catalogue from JSON files, the identity backend and
// the payment gateways, until interrupted. See usage() below.

#include <charconv>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "CatalogueRoutes.hpp"
#include "IdentityRoutes.hpp"
#include "OcrRoutes.hpp"
#include "MockBackend.hpp"
#include "PaymentRoutes.hpp"

namespace {

constexpr char kUsage[] =
    "usage: mock-backend [--port N] [--data DIR]\n"
    "Serves every backend the library calls on http://127.0.0.1:N until interrupted.\n"
    "  --port N    the port to listen on, 1 to 65535 (default 8080; 0 picks a free one)\n"
    "  --data DIR  the catalogue's JSON files (default: the ones beside the sources)\n"
    "  --help      this text\n";

int usageError(const std::string& problem) {
    std::fprintf(stderr, "mock-backend: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

bool parsePort(std::string_view text, int& port) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    return error == std::errc() && end == text.data() + text.size() && port >= 0 &&
           port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8080;
    std::string data = MOCK_BACKEND_DATA_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (option != "--port" && option != "--data") return usageError("unknown option " + option);
        if (i + 1 == argc) return usageError(option + " needs a value");
        const std::string value = argv[++i];
        if (option == "--data") {
            data = value;
        } else if (!parsePort(value, port)) {
            return usageError("not a port: " + value);
        }
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the server's threads inherit the mask

    try {
        tarvo::mockbackend::MockBackend backend(port);
        tarvo::mockbackend::CatalogueRoutes{data}.addTo(backend);
        tarvo::mockbackend::PaymentRoutes{}.addTo(backend);
        tarvo::mockbackend::IdentityRoutes{}.addTo(backend);
        tarvo::mockbackend::OcrRoutes{}.addTo(backend);
        std::printf("mock-backend: %s, data from %s\n", backend.baseUrl().c_str(), data.c_str());
        std::fflush(stdout);

        int received = 0;
        sigwait(&signals, &received);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "mock-backend: %s\n", failure.what());
        return 1;
    }
    return 0;
}
