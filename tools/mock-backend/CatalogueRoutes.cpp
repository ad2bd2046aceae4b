#include "CatalogueRoutes.hpp"

#include <fstream>
#include <sstream>

namespace tarvo::mockbackend {

namespace {

// Ids become file names: nothing that could leave the data folder.
bool safeName(const std::string& id) {
    if (id.empty() || id.front() == '.') return false;
    for (unsigned char c : id) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                        (c >= 'a' && c <= 'z') || c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

Answer fileAnswer(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Answer::json(404, R"({"message":"Not Found"})");
    std::ostringstream text;
    text << in.rdbuf();
    return Answer::json(200, text.str());
}

}  // namespace

void CatalogueRoutes::addTo(MockBackend& backend) const {
    const auto data = dataDirectory;
    const auto list = [&](const std::string& path, const std::string& file) {
        backend.route("POST", "/" + catalogueStage + "/sivlanID/" + path,
                      [data, file](const RecordedRequest&, const std::vector<std::string>&) {
                          return fileAnswer(data / file);
                      });
    };
    list("getAppsByPersonAndOrganization", "apps.json");
    list("findInstalledAppByPersonAndOrganization", "installed-apps.json");
    list("findDefaultAppByOrganization", "default-apps.json");
    list("findNotDefaultAppByOrganization", "not-default-apps.json");
    list("appSystemRole", "install.json");

    const Handler configuration = [data](const RecordedRequest& request,
                                         const std::vector<std::string>& captures) {
        static const std::string kBasic = "basicConfiguration-";
        const std::string& id = captures.at(0);
        if (!safeName(id)) return Answer::json(400, R"({"message":"Bad id"})");
        if (id.rfind(kBasic, 0) == 0) {
            return fileAnswer(data / "store-pages" / (id.substr(kBasic.size()) + ".json"));
        }
        if (request.query.find("type=base64") != std::string::npos) {
            return fileAnswer(data / "microfronts" / (id + ".json"));
        }
        return fileAnswer(data / "configurations" / (id + ".json"));
    };
    backend.route("GET", "/" + configurationStage + "/configuration/*", configuration);
    backend.route("GET", "/" + catalogueStage + "/configuration/*", configuration);
}

}  // namespace tarvo::mockbackend
