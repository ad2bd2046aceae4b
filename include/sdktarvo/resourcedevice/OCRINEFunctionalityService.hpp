#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>
#include <string>

#include "sdktarvo/Export.hpp"
#include "sdktarvo/foundation/NotImplementedError.hpp"

namespace tarvo::resourcedevice {

// The ID-card OCR surface a host hands to the facade. Only a surface: the working ID-card scan
// is a screen of its own. No state; any thread.
class SDKT_EXPORT OCRINEFunctionalityService {
public:
    OCRINEFunctionalityService() = default;

    // Not performed: each throws foundation::NotImplementedError, which a caller catches by
    // that type (or as any Failure or std::exception).
    bool checkPermission();
    bool turnCameraOn();
    std::int32_t requestPermissionCode();

    // Return at once and do nothing.
    void requestPermissions();
    void scanINE(const std::string& tarvoId);
};

}  // namespace tarvo::resourcedevice

// The name the host knows the service by.
using SDKTPRDSOCRINEFunctionalityService = tarvo::resourcedevice::OCRINEFunctionalityService;
