#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "MockBackend.hpp"

namespace tarvo::mockbackend {

// The files of one folder under a path prefix, as a static file host serves them: GET
// <prefix>/<name> answers <directory>/<name> with a content type from its extension (HTML,
// JavaScript, CSS, JSON, PNG, SVG, else octet-stream). Names that could leave the folder are
// answered 400, missing files 404. Test pages for the web view come from here.
struct StaticFileRoutes {
    std::string prefix;  // e.g. "/pages"
    std::filesystem::path directory;

    void addTo(MockBackend& backend) const;
};

// A name that stays inside its folder: letters, digits, '-', '_' and '.', not starting with '.'.
bool isSafeFileName(const std::string& name);
// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

}  // namespace tarvo::mockbackend
