// A host program that uses the companion library alone.
#include <sdknubrik/Nubrik.hpp>

#include <cstdio>
#include <cstring>

// A failed check prints its text and adds to the count without ending the run, so one run can
// report several failures. The exit status is 0 when the count stays at zero and 1 otherwise,
// however many checks failed.
int main() {
    using namespace nubrik;
    int faults = 0;
    auto check = [&faults](bool ok, const char* what) {
        if (!ok) {
            std::printf("FAILED: %s\n", what);
            ++faults;
        }
    };

    const GetConsumerDataModel model(JsonDecoder(R"({"responseCode":0,"otp":"1234"})"));
    check(model.responseCode() == 0 && model.otp() == "1234", "a record reads from JSON");

    try {
        // The check that follows runs only if this constructor does not throw, so it passes false
        // outright to record the missing failure.
        GetConsumerDataModel failing(JsonDecoder(R"({"responseCode":"0"})"));
        check(false, "a text responseCode fails");
    } catch (const DecodingError& error) {
        check(error.kind() == DecodingError::Kind::TypeMismatch && error.key() == "responseCode",
              "the failure is caught by its type, with its kind and key");
    }

    bool called = false;
    OtpService::shared().sendOtp("", true, "", false, [&called](auto, auto) { called = true; });
    check(&OtpService::shared() == &OtpService::shared() && !called, "the service is inert");

    check(SDKNubrikVersionNumber == 1.0, "version number");
    // Only the first 12 characters, the length of the prefix, are compared; whatever follows them
    // may vary.
    check(std::strncmp(reinterpret_cast<const char*>(SDKNubrikVersionString), "@(#)PROGRAM:", 12) == 0,
          "version string");

    std::printf("%s", reinterpret_cast<const char*>(SDKNubrikVersionString));
    return faults == 0 ? 0 : 1;
}
