// The loopback backend a host of one's own runs against: serves the catalogue from JSON files,
// the identity backend, the payment gateways, the OCR backend, the demo's micro-app page and
// the frames' error page, until interrupted, and says on start what it serves, where and with
// which demo account. See kUsage below.

#include <charconv>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "BundledPages.hpp"
#include "CatalogueRoutes.hpp"
#include "IdentityRoutes.hpp"
#include "OcrRoutes.hpp"
#include "MockBackend.hpp"
#include "PaymentRoutes.hpp"

namespace {

constexpr char kUsage[] =
    "usage: mock-backend [--port N] [--data DIR] [--api-key KEY]\n"
    "Serves every backend the library calls on http://127.0.0.1:N until interrupted.\n"
    "  --port N       the port to listen on, 1 to 65535 (default 8080; 0 picks a free one)\n"
    "  --data DIR     the catalogue's JSON files (default: the ones beside the sources)\n"
    "  --api-key KEY  the gateway key the identity and payment gateways require (default:\n"
    "                 any key is taken)\n"
    "  --help         this text\n";

// What a host needs to know to run against this mock, after the first line (which scripts
// read for the address).
void printWhatIsServed(const std::string& url, const tarvo::mockbackend::IdentityRoutes& identity,
                       const std::string& apiKey) {
    const auto& user = identity.users.front();
    const std::string key = apiKey.empty() ? "any (the gateways take every key)"
                                           : "\"" + apiKey + "\" (SdkConfig::apiGatewayKey)";
    std::printf(
        "  backends   catalogue, configuration, identity, PIN and metadata, payment, recharge,\n"
        "             balance and OCR: set every SdkConfig endpoint's baseUrl to %s\n"
        "  pages      %s%s: the micro-app \"app-recargas\"\n"
        "             %s%s: the frames' error page\n"
        "             (set SdkConfig::staticFilesOrigin to %s)\n"
        "  sign in    user \"%s\", password \"%s\" (PIN %s); any organization id\n"
        "  api key    %s\n",
        url.c_str(), url.c_str(), tarvo::mockbackend::BundledPages::kMicroAppPage, url.c_str(),
        tarvo::mockbackend::BundledPages::kErrorPage, url.c_str(), user.username.c_str(),
        user.password.c_str(), user.pin.c_str(), key.c_str());
}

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
    std::string apiKey;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (option != "--port" && option != "--data" && option != "--api-key") {
            return usageError("unknown option " + option);
        }
        if (i + 1 == argc) return usageError(option + " needs a value");
        const std::string value = argv[++i];
        if (option == "--data") {
            data = value;
        } else if (option == "--api-key") {
            apiKey = value;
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
        tarvo::mockbackend::CatalogueRoutes catalogue{data};
        // The catalogue's pages are the ones this mock serves, whatever its port.
        catalogue.servedOrigin = backend.baseUrl();
        catalogue.addTo(backend);
        tarvo::mockbackend::PaymentRoutes payment;
        payment.apiKey = apiKey;
        payment.addTo(backend);
        tarvo::mockbackend::IdentityRoutes identity;
        identity.apiKey = apiKey;
        identity.addTo(backend);
        tarvo::mockbackend::OcrRoutes{}.addTo(backend);
        tarvo::mockbackend::BundledPages{}.addTo(backend);
        std::printf("mock-backend: %s, data from %s\n", backend.baseUrl().c_str(), data.c_str());
        printWhatIsServed(backend.baseUrl(), identity, apiKey);
        std::fflush(stdout);

        int received = 0;
        sigwait(&signals, &received);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "mock-backend: %s\n", failure.what());
        return 1;
    }
    return 0;
}
