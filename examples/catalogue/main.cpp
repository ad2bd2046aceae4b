// The catalogue as a host sees it: lists the user's micro-apps, installs one, opens another and
// reads a state, each over the bus, against the loopback mock backend.

#include <iostream>
#include <memory>

#include "CatalogueDemoHost.hpp"
#include "platform/Log.hpp"

namespace {

// The library's own diagnostic lines would bury the answers; they go nowhere here.
class QuietLog final : public tarvo::platform::Log {
  public:
    void line(tarvo::platform::LogLevel, std::string_view) override {}
};

}  // namespace

int main(int argc, char** argv) {
    using tarvo::examples::CatalogueDemoHost;
    const bool verbose = argc > 1 && std::string(argv[1]) == "--verbose";
    if (!verbose) tarvo::platform::Log::setCurrent(std::make_shared<QuietLog>());
    try {
        CatalogueDemoHost host(MOCK_BACKEND_DATA_DIR);
        const std::string user = CatalogueDemoHost::kUser;
        const std::string organization = CatalogueDemoHost::kOrganization;
        std::cout << "Catalogue demo: mock backend on loopback, data in " << host.dataDirectory()
                  << "\n\n";

        const auto step = [&](const std::string& topic, const std::string& id,
                              const std::string& parameters) {
            std::cout << tarvo::examples::readable(topic, host.ask(topic, id, parameters)) << "\n";
        };
        step("GET_APPLICATIONS", "1",
             R"({"userId":")" + user + R"(","organizationId":")" + organization + R"("})");
        step("INSTALL_APPLICATION", "2", R"({"userId":")" + user + R"(","idApp":"app-servicios"})");
        step("OPEN_APPLICATION", "3", R"({"idApp":"app-recargas"})");
        // The boot information gathered for the opened app waits here until its page is ready.
        step("GET_STATE", "4", R"({"idState":"maWithBI-app-recargas"})");
    } catch (const std::exception& e) {
        std::cerr << "catalogue demo failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
