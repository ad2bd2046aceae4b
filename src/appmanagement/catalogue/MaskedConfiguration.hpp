#pragma once

#include "appmanagement/model/core/domain/Configuration.hpp"
#include "platform/Secret.hpp"

namespace tarvo::appmanagement {

// A launch configuration as a log line may show it: the session token masked.
inline Configuration maskedForLog(Configuration configuration) {
    configuration.tokenSession = platform::masked(configuration.tokenSession);
    return configuration;
}

}  // namespace tarvo::appmanagement
