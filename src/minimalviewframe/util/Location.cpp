/*
 * Builds web addresses for three map services from values a page supplies and hands them to the
 * system's opener. openLocation picks the Google or Apple form by app name, while the Waze form is
 * called directly. Each form encodes the page's values one by one, adds the optional parameters
 * only when they are given, and ends in open, whose answer becomes the result. The origins and the
 * opener are set at construction and shared by all the forms.
 */
#include "minimalviewframe/util/Location.hpp"

#include <utility>

#include "platform/HttpClient.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::minimalviewframe {

namespace {

// A page's value as one query value: a "&", "=", "#" or space in it cannot add parameters or
// cut the address, while a coordinate's digits, dot and signs stay as written.
std::string queryValue(const std::string& value) { return platform::percentEncode(value, "+"); }

// An absent value and an empty one count the same, so an address never carries a parameter with
// nothing after its equals sign.
bool given(const std::optional<std::string>& value) { return value && !value->empty(); }

// "lat,long" of one point.
std::string point(const std::string& latitude, const std::string& longitude) {
    // The two parts are encoded separately so that the comma between them stays bare: "19.4" and
    // "-99.1" give "19.4,-99.1". Encoding the joined text would turn the comma into "%2C".
    return queryValue(latitude) + "," + queryValue(longitude);
}

// What follows the point in a Waze link, as its line shows it: the page's navigate value when it
// is a short token, and the zoom.
struct WazeOptions {
    // A reference, not a copy: the value is meant to live only for the log call it is built in.
    const std::optional<std::string>& navigate;
    std::int32_t zoom;
};

// Repeats the conditions openLocationInWaze uses to build the real address, so a change to either
// must be made in both for the log to match what is opened.
void appendShown(foundation::text::LineText& line, const WazeOptions& options) {
    if (given(options.navigate)) {
        line.words("&navigate=");
        line.token(queryValue(*options.navigate));
    }
    if (options.zoom >= 0) {
        line.words("&zoom=");
        foundation::text::appendShown(line, options.zoom);
    }
}

}  // namespace

Location::Location(std::shared_ptr<platform::UrlOpener> opener, platform::ui::MapOrigins origins)
    : opener_(std::move(opener)), origins_(std::move(origins)) {}

bool Location::openLocation(const std::string& appName, const std::string& originLatitude,
                            const std::string& originLongitude,
                            const std::string& destinationLatitude,
                            const std::string& destinationLongitude,
                            const std::optional<std::string>& travelmode) {
    platform::printLine("openLocation");
    // The match is exact and case-sensitive: "google_maps" falls through both tests and gives
    // false.
    if (appName == GOOGLE_MAPS) {
        return openLocationInGooleMaps(originLatitude, originLongitude, destinationLatitude,
                                       destinationLongitude, travelmode);
    }
    if (appName == MAPS) {
        return openLocationInMaps(originLatitude, originLongitude, destinationLatitude,
                                  destinationLongitude, travelmode);
    }
    return false;
}

bool Location::openLocationInGooleMaps(const std::string& originLatitude,
                                       const std::string& originLongitude,
                                       const std::string& destinationLatitude,
                                       const std::string& destinationLongitude,
                                       const std::optional<std::string>& travelmode) {
    platform::printLine("openLocationInGooleMaps");
    std::string url = origins_.googleMaps + "/maps/dir/?api=1&origin=" +
                      point(originLatitude, originLongitude) +
                      "&destination=" + point(destinationLatitude, destinationLongitude);
    if (given(travelmode)) url += "&travelmode=" + queryValue(*travelmode);
    return open(url);
}

bool Location::openLocationInMaps(const std::string& originLatitude,
                                  const std::string& originLongitude,
                                  const std::string& destinationLatitude,
                                  const std::string& destinationLongitude,
                                  const std::optional<std::string>& travelmode) {
    platform::printLine("openLocation");
    std::string url = origins_.appleMaps + "/?saddr=" + point(originLatitude, originLongitude) +
                      "&daddr=" + point(destinationLatitude, destinationLongitude);
    // The page's mode is encoded but not translated, so it must already be a value Apple Maps
    // knows, such as "d" for driving.
    if (given(travelmode)) url += "&dirflg=" + queryValue(*travelmode);
    return open(url);
}

bool Location::openLocationInWaze(const std::string& latitude, const std::string& longitude,
                                  const std::optional<std::string>& navigate,
                                  std::int32_t zoom) {
    platform::printLine("openLocationInWaze");
    const std::string place = point(latitude, longitude);
    std::string rest;
    if (given(navigate)) rest += "&navigate=" + queryValue(*navigate);
    // Zero counts as a given zoom: 0 adds "&zoom=0", while -1 adds nothing. With navigate "yes"
    // and zoom 8 the address ends in "&navigate=yes&zoom=8".
    if (zoom >= 0) rest += "&zoom=" + std::to_string(zoom);
    // Where the person is going stays out of the log: the line shows the point's length.
    platform::printLine("{}/ul?ll={}{}", origins_.waze, place, WazeOptions{navigate, zoom});
    return open(origins_.waze + "/ul?ll=" + place + rest);
}

bool Location::open(const std::string& url) {
    // Without an opener the answer is false and nothing is logged; a refusal by the system is
    // logged with its reason.
    if (!opener_) return false;
    const platform::OpenOutcome outcome = opener_->open(url);
    if (!outcome.opened) {
        platform::printError("map directions not opened: {}", outcome.failure);
    }
    return outcome.opened;
}

}  // namespace tarvo::minimalviewframe
