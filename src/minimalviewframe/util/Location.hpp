#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "minimalviewframe/core/MapDirections.hpp"
#include "platform/UrlOpener.hpp"
#include "platform/ui/ScreenEnvironment.hpp"

namespace tarvo::minimalviewframe {

// Directions in an outside map app or page: a Google Maps directions address, an Apple Maps
// address or a Waze link, opened through the system. Every value the page gives is
// percent-encoded into its address ("+" and the unreserved characters kept, so coordinates stay
// as written), and each operation answers whether the system really opened the address.
class Location final : public MapDirections {
public:
    // The names of the map apps a page may choose; `WAZE` has an operation of its own and is
    // not one `openLocation` takes.
    static constexpr const char* GOOGLE_MAPS = "GOOGLE_MAPS";
    static constexpr const char* MAPS = "MAPS";
    static constexpr const char* WAZE = "WAZE";

    Location(std::shared_ptr<platform::UrlOpener> opener, platform::ui::MapOrigins origins);

    // Directions in the app `appName` names exactly: "GOOGLE_MAPS" or "MAPS". Any other name
    // opens nothing and answers false.
    bool openLocation(const std::string& appName, const std::string& originLatitude,
                      const std::string& originLongitude, const std::string& destinationLatitude,
                      const std::string& destinationLongitude,
                      const std::optional<std::string>& travelmode) override;
    // An empty travel mode is left out.
    bool openLocationInGooleMaps(const std::string& originLatitude,
                                 const std::string& originLongitude,
                                 const std::string& destinationLatitude,
                                 const std::string& destinationLongitude,
                                 const std::optional<std::string>& travelmode);
    bool openLocationInMaps(const std::string& originLatitude, const std::string& originLongitude,
                            const std::string& destinationLatitude,
                            const std::string& destinationLongitude,
                            const std::optional<std::string>& travelmode);
    // An empty `navigate` and a negative zoom are left out.
    bool openLocationInWaze(const std::string& latitude, const std::string& longitude,
                            const std::optional<std::string>& navigate,
                            std::int32_t zoom) override;

private:
    bool open(const std::string& url);

    std::shared_ptr<platform::UrlOpener> opener_;
    platform::ui::MapOrigins origins_;
};

}  // namespace tarvo::minimalviewframe
