/*
 * The three operations that return a value throw NotImplementedError, while the two void ones,
 * requestPermissions and scanINE, return at once with no effect and no error.
 */
#include "resourcedevice/OCRINEFunctionalityService.hpp"

namespace tarvo::resourcedevice {

bool OCRINEFunctionalityService::checkPermission() { throw foundation::NotImplementedError(); }

bool OCRINEFunctionalityService::turnCameraOn() { throw foundation::NotImplementedError(); }

std::int32_t OCRINEFunctionalityService::requestPermissionCode() {
    throw foundation::NotImplementedError();
}

void OCRINEFunctionalityService::requestPermissions() {}

void OCRINEFunctionalityService::scanINE(const std::string&) {}

}  // namespace tarvo::resourcedevice
