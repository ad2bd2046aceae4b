#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/LogMaskParts.hpp"

namespace tarvo::platform::logmask {

namespace {

// The only members whose values a log line shows. Everything else a page, a backend or a
// device sends is masked, so a record that grows a personal field is masked without anyone
// having to list it. Each entry says why no person can be read from it; a key that might hold
// a name, a number or a place of a person does not belong here. Readable values are still
// searched for e-mail addresses, phone and card numbers, identity numbers and dates.
constexpr std::string_view kReadableKeys[] = {
    // Ids the library and the catalogue make for apps, screens, bridge calls, requests and bus
    // subscriptions, and the id of the host's organization (never a person's).
    "id", "idApp", "appId", "applicationId", "idApplication", "instanceId", "identifierFunction",
    "operationId", "requestId", "idOpen", "idRelatedApp", "idResources", "idState", "configId",
    "subscriptionId", "organizationId", "organizationSivlan",
    // Outcomes: status words, codes and the error messages backends and the library give.
    "status", "estatus", "statusCode", "code", "codigo", "errorCode", "error", "errorMessage",
    "message", "mensaje", "success",
    // Versions and hashes of apps and their files.
    "version", "appVersion", "versionApp", "hash",
    // Topics, operations and events: names the library and the pages share.
    "topic", "operationName", "eventName", "functionName", "typeOperation", "type",
    // The protocol word of a token request ("password", "refresh_token").
    "grant_type",
    // Counts and flags.
    "count", "total", "size", "limit", "installed", "isDefault",
    // The catalogue's page and icon addresses: public addresses of public pages.
    "url", "icon", "logo"};

// The labels of the lines the library makes wholly of its own measurements: a page's scroll
// offset, an image's size, the rectangles a detector found in a camera frame (normalised
// corners, whose many decimals look like a place), how many contacts were read. Nothing after
// them comes from a person, so such a line is shown as written. A line is one of them only when
// it begins with the label, so outside text inside another line cannot borrow one.
constexpr std::string_view kMeasurementLabels[] = {
    "scroll content=", "--image received===", "---image return===", "------enhancedImage=",
    "---------_lst=", "VNRectangleFeature===>", "*****getContacts==="};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool isReadableKey(std::string_view member) {
    const auto dot = member.rfind('.');
    const std::string_view last = dot == std::string_view::npos ? member : member.substr(dot + 1);
    return std::any_of(std::begin(kReadableKeys), std::end(kReadableKeys),
                       [&](std::string_view key) { return equalsIgnoringCase(key, last); });
}

bool isMeasurementLine(std::string_view line) {
    return std::any_of(std::begin(kMeasurementLabels), std::end(kMeasurementLabels),
                       [&](std::string_view label) { return line.starts_with(label); });
}

bool Rule::masks(std::string_view member) const {
    if (!isReadableKey(member)) return true;
    const auto dot = member.rfind('.');
    const std::string_view last = dot == std::string_view::npos ? member : member.substr(dot + 1);
    return std::any_of(extra.begin(), extra.end(), [&](std::string_view key) {
        return equalsIgnoringCase(key, member) || equalsIgnoringCase(key, last);
    });
}

}  // namespace tarvo::platform::logmask
