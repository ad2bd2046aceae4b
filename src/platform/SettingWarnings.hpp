#pragma once

#include <initializer_list>
#include <string_view>

#include "sdktarvo/platform/SdkConfig.hpp"

namespace tarvo::platform {

enum class Setting { ApiGatewayKey, OrganizationId, StaticFilesOrigin };

// Writes one warning line for each of `settings` that `config` leaves empty, naming the
// setting and `starting` (what is being started, e.g. "the catalogue"), at the error level so
// that a host that keeps only errors sees it. The library still works then, with the empty
// value: a host may mean it, but it is rarely what it wants.
void warnAboutEmptySettings(const SdkConfig& config, std::string_view starting,
                            std::initializer_list<Setting> settings);

}  // namespace tarvo::platform
