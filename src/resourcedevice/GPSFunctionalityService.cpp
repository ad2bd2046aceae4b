/*
 * Answers whether the location may be read, and hands the last known position as a small JSON text
 * to a stored callback. passCallBack has to come before a getLocation that finds a position, since
 * the callback is looked up only then; without authorisation or a position, getLocation returns
 * silently. checkPermission is a separate query that getLocation does not consult.
 */
#include "resourcedevice/GPSFunctionalityService.hpp"

#include "foundation/json/NumberText.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::resourcedevice {

namespace authorization = platform::location_authorization;

GPSFunctionalityService::GPSFunctionalityService(
    std::shared_ptr<platform::LocationProvider> locationManager)
    : locationManager_(std::move(locationManager)) {}

void GPSFunctionalityService::passCallBack(LocationCallback lCallback) {
    lCallback_.set(std::move(lCallback));
}

void GPSFunctionalityService::getLocation() {
    locationManager_->requestBestAccuracy();
    platform::printLine("#### GPSFunctionalityService ...");
    const auto status = locationManager_->authorizationStatus();
    if (status != authorization::authorizedWhenInUse && status != authorization::authorizedAlways)
        return;
    const auto location = locationManager_->lastKnownLocation();
    if (!location) return;
    // Looked up before the text is built and logged, so a missing callback fails before the
    // locations line is written.
    const auto& callback = lCallback_.get();
    const auto text = locationText(*location);
    // The fix is the person's whereabouts: its keys show, its numbers do not.
    platform::printLine("#### locations:{}", platform::json(text));
    callback(text);
}

bool GPSFunctionalityService::checkPermission() {
    if (!locationManager_->servicesEnabled()) {
        platform::printLine("Location services are not enabled");
        return false;
    }
    switch (locationManager_->authorizationStatus()) {
        case authorization::notDetermined:
        case authorization::restricted:
        case authorization::denied:
            platform::printLine("No access");
            return false;
        case authorization::authorizedAlways:
        case authorization::authorizedWhenInUse:
            platform::printLine("Access");
            return true;
        // A status outside the five named ones is logged with its value and counts as no
        // permission.
        default:
            platform::printLine("unknown--{}", locationManager_->authorizationStatus());
            return false;
    }
}

std::string GPSFunctionalityService::locationText(const platform::Coordinate& coordinate) {
    // Both numbers are written as quoted strings: 20 and 0.0005 give
    // {"latitude":"20.0","longitude":"5.0E-4"}.
    std::string text = "{\"latitude\":\"";
    foundation::json::appendDouble(text, coordinate.latitude);
    text += "\",\"longitude\":\"";
    foundation::json::appendDouble(text, coordinate.longitude);
    text += "\"}";
    return text;
}

}  // namespace tarvo::resourcedevice
