/*
 * Serves files from one folder: the name captured from the path is checked, joined to the folder
 * and read whole into memory on each request. An edited file therefore shows up on the next load
 * without a restart. The content type comes from the extension alone, not from the contents.
 */
#include "StaticFileRoutes.hpp"

#include <fstream>
#include <sstream>

namespace tarvo::mockbackend {

namespace {

std::string contentTypeOf(const std::filesystem::path& file) {
    // The extension includes its dot and is compared case-sensitively, so "a.PNG" is served as
    // octet-stream.
    const std::string extension = file.extension().string();
    if (extension == ".html" || extension == ".htm") return "text/html; charset=utf-8";
    if (extension == ".js") return "text/javascript; charset=utf-8";
    if (extension == ".css") return "text/css; charset=utf-8";
    if (extension == ".json") return "application/json";
    if (extension == ".png") return "image/png";
    if (extension == ".svg") return "image/svg+xml";
    return "application/octet-stream";
}

}  // namespace

bool isSafeFileName(const std::string& name) {
    // Refusing a leading dot rules out "." and "..", as well as hidden files; a slash fails the
    // character check below. Dots further in are allowed, as in "app.min.js".
    if (name.empty() || name.front() == '.') return false;
    for (unsigned char c : name) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                        (c >= 'a' && c <= 'z') || c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file inserts nothing and yields an empty string, not nullopt, so it is answered 200
    // with an empty body rather than 404.
    text << in.rdbuf();
    return text.str();
}

void StaticFileRoutes::addTo(MockBackend& backend) const {
    backend.route(
        "GET", prefix + "/*",
        [directory = directory](const RecordedRequest&, const std::vector<std::string>& captures) {
            const std::string& name = captures.at(0);
            // The check has to come before the join, since a name such as "../x" would otherwise
            // resolve outside the directory.
            if (!isSafeFileName(name)) return Answer::text(400, "bad file name");
            const auto file = directory / name;
            auto body = readFile(file);
            if (!body) return Answer::text(404, "no such file");
            // No keep-alive: a browser keeps idle connections open for long.
            return Answer{
                200, contentTypeOf(file), std::move(*body), {}, {{"Connection", "close"}}};
        });
}

}  // namespace tarvo::mockbackend
