// The demo's loopback backend: serves the catalogue from JSON files, and the payment gateways,
// until interrupted.
//   mock-backend [--port N] [--data DIR]

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CatalogueRoutes.hpp"
#include "IdentityRoutes.hpp"
#include "MockBackend.hpp"
#include "PaymentRoutes.hpp"

int main(int argc, char** argv) {
    int port = 8080;
    std::string data = MOCK_BACKEND_DATA_DIR;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--port") {
            port = std::atoi(argv[i + 1]);
        } else if (option == "--data") {
            data = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: mock-backend [--port N] [--data DIR]\n");
            return 2;
        }
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the server's threads inherit the mask

    tarvo::mockbackend::MockBackend backend(port);
    tarvo::mockbackend::CatalogueRoutes{data}.addTo(backend);
    tarvo::mockbackend::PaymentRoutes{}.addTo(backend);
    tarvo::mockbackend::IdentityRoutes{}.addTo(backend);
    std::printf("mock-backend: %s, data from %s\n", backend.baseUrl().c_str(), data.c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    return 0;
}
