/*
 * Answers the mock's catalogue and configuration requests from JSON files, looked up when a
 * request comes in. The handlers that addTo registers go through fileAnswer, which also puts the
 * served origin into the data.
 */
#include "CatalogueRoutes.hpp"

#include "StaticFileRoutes.hpp"

namespace tarvo::mockbackend {

namespace {

// The file, with the data's origin replaced by `origin` when one is given.
Answer fileAnswer(const std::filesystem::path& file, const std::string& origin) {
    auto text = readFile(file);
    if (!text) return Answer::json(404, R"({"message":"Not Found"})");
    if (!origin.empty()) {
        const std::string from = CatalogueRoutes::kDataOrigin;
        // The search resumes behind the inserted text; otherwise an origin that itself contains
        // kDataOrigin would be replaced again without end.
        for (auto at = text->find(from); at != std::string::npos;
             at = text->find(from, at + origin.size())) {
            text->replace(at, from.size(), origin);
        }
    }
    return Answer::json(200, std::move(*text));
}

}  // namespace

void CatalogueRoutes::addTo(MockBackend& backend) const {
    // Copies, because the handlers keep them and may run after this object is gone.
    const auto data = dataDirectory;
    const auto origin = servedOrigin;
    const auto list = [&](const std::string& path, const std::string& file) {
        backend.route(
            "POST", "/" + catalogueStage + "/sivlanID/" + path,
            [data, file, origin](const RecordedRequest&, const std::vector<std::string>&) {
                return fileAnswer(data / file, origin);
            });
    };
    list("getAppsByPersonAndOrganization", "apps.json");
    list("findInstalledAppByPersonAndOrganization", "installed-apps.json");
    list("findDefaultAppByOrganization", "default-apps.json");
    list("findNotDefaultAppByOrganization", "not-default-apps.json");
    list("appSystemRole", "install.json");

    const Handler configuration = [data, origin](const RecordedRequest& request,
                                                 const std::vector<std::string>& captures) {
        static const std::string kBasic = "basicConfiguration-";
        const std::string& id = captures.at(0);
        // Checked before the id becomes part of a file path in the branches below.
        if (!isSafeFileName(id)) return Answer::json(400, R"({"message":"Bad id"})");
        // This prefix is tested before the query, so such an id ignores the type:
        // "basicConfiguration-12" gives store-pages/12.json.
        if (id.rfind(kBasic, 0) == 0) {
            return fileAnswer(data / "store-pages" / (id.substr(kBasic.size()) + ".json"), origin);
        }
        if (request.query.find("type=base64") != std::string::npos) {
            return fileAnswer(data / "microfronts" / (id + ".json"), origin);
        }
        return fileAnswer(data / "configurations" / (id + ".json"), origin);
    };
    // Both stages share one handler; the star supplies the id it reads as its first capture.
    backend.route("GET", "/" + configurationStage + "/configuration/*", configuration);
    backend.route("GET", "/" + catalogueStage + "/configuration/*", configuration);
}

}  // namespace tarvo::mockbackend
