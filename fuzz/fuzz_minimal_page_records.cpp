// Any bytes as a page's message to the minimal frame's bridge (the first byte picks the
// reader): read strictly as the envelope and, when that reads, its arguments as the record of
// the operation it names, as the bridge does; or the bytes themselves as one argument record.
// The bridge reads strictly only, whatever mode the first byte names.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "RecordRoundTrip.hpp"
#include "minimalviewframe/model/ios/IOSAddFavorites.hpp"
#include "minimalviewframe/model/ios/IOSAddRecent.hpp"
#include "minimalviewframe/model/ios/IOSAddTag.hpp"
#include "minimalviewframe/model/ios/IOSChangePassword.hpp"
#include "minimalviewframe/model/ios/IOSConfirmForgotPassword.hpp"
#include "minimalviewframe/model/ios/IOSCreateProfile.hpp"
#include "minimalviewframe/model/ios/IOSCreateUser.hpp"
#include "minimalviewframe/model/ios/IOSCreateUserConfirmation.hpp"
#include "minimalviewframe/model/ios/IOSExternalValidation.hpp"
#include "minimalviewframe/model/ios/IOSForgotPassword.hpp"
#include "minimalviewframe/model/ios/IOSGenerateOTPT.hpp"
#include "minimalviewframe/model/ios/IOSGetFavorites.hpp"
#include "minimalviewframe/model/ios/IOSGetRecent.hpp"
#include "minimalviewframe/model/ios/IOSLogin.hpp"
#include "minimalviewframe/model/ios/IOSOpenLocation.hpp"
#include "minimalviewframe/model/ios/IOSOpenLocationInWaze.hpp"
#include "minimalviewframe/model/ios/IOSPayment.hpp"
#include "minimalviewframe/model/ios/IOSRemoveFavorites.hpp"
#include "minimalviewframe/model/ios/IOSRemoveRecent.hpp"
#include "minimalviewframe/model/ios/IOSSendVerificationCode.hpp"
#include "minimalviewframe/model/ios/IOSValidateOTPT.hpp"
#include "minimalviewframe/model/ios/MinimalRequest.hpp"

using namespace tarvo;
using namespace tarvo::minimalviewframe;
using foundation::record::Mode;
using fuzzing::roundTrip;

namespace {

// Argument records are reached by two routes. The envelope entry of kReaders reads the input as a
// request, looks its function name up in kOperations and hands its arguments to the matching
// reader; the other entries treat the input itself as the arguments, so a record can be exercised
// without a valid envelope around it. Both tables hold fuzzing::Reader pointers, which is why
// these functions accept a Mode, yet they leave it unnamed and pass Mode::Strict on. An operation
// with a new record therefore needs an entry in both tables.
template <class T>
void readArguments(std::string_view args, Mode = Mode::Strict) {
    roundTrip<T>(args, Mode::Strict);
}

// The operations that read their arguments, by name, each with its record.
void followEnvelope(const MinimalRequest& envelope) {
    // Several names may share one record: addMetadata, queryMetadata and getQueryBalance all read
    // IOSAddTag, so the 23 operations here need only 21 record types.
    static constexpr struct {
        std::string_view functionName;
        fuzzing::Reader read;
    } kOperations[] = {
        {"login", readArguments<IOSLogin>},
        {"createUser", readArguments<IOSCreateUser>},
        {"createUserConfirmation", readArguments<IOSCreateUserConfirmation>},
        {"changePassword", readArguments<IOSChangePassword>},
        {"forgotPassword", readArguments<IOSForgotPassword>},
        {"confirmForgotPassword", readArguments<IOSConfirmForgotPassword>},
        {"sendVerificationCode", readArguments<IOSSendVerificationCode>},
        {"generateOTPT", readArguments<IOSGenerateOTPT>},
        {"validateOTPT", readArguments<IOSValidateOTPT>},
        {"createProfile", readArguments<IOSCreateProfile>},
        {"addFavorites", readArguments<IOSAddFavorites>},
        {"removeFavorites", readArguments<IOSRemoveFavorites>},
        {"getFavorites", readArguments<IOSGetFavorites>},
        {"addRecent", readArguments<IOSAddRecent>},
        {"removeRecent", readArguments<IOSRemoveRecent>},
        {"getRecent", readArguments<IOSGetRecent>},
        {"addMetadata", readArguments<IOSAddTag>},
        {"queryMetadata", readArguments<IOSAddTag>},
        {"getQueryBalance", readArguments<IOSAddTag>},
        {"payment", readArguments<IOSPayment>},
        {"externalValidation", readArguments<IOSExternalValidation>},
        {"openLocation", readArguments<IOSOpenLocation>},
        {"openLocationInWaze", readArguments<IOSOpenLocationInWaze>},
    };
    for (const auto& operation : kOperations) {
        // The match is exact, case included: "login" runs a reader, while "Login" or an unknown
        // name runs none. Names in the table are unique, so at most one entry fires even though
        // the loop does not stop at a match.
        if (operation.functionName == envelope.functionName) {
            operation.read(envelope.args, Mode::Strict);
        }
    }
}

void envelope(std::string_view input, Mode) {
    // Round-trips the envelope itself, outside the try, so a Failure that escapes this call is not
    // swallowed below.
    roundTrip<MinimalRequest>(input, Mode::Strict);
    try {
        // Reads the input a second time because the steps below need the record itself. The
        // temporary lives until followEnvelope returns, so its arguments stay valid for the whole
        // call. Input that is no envelope throws Failure here, which is an ordinary outcome and
        // ends the run quietly.
        followEnvelope(record::read<MinimalRequest>(input, Mode::Strict));
    } catch (const foundation::Failure&) {
    }
}

// The size is one envelope reader plus one entry for each of the 21 record types, with IOSAddTag
// listed once although three operations use it. Keep the number in step with the list: an extra
// entry does not compile, but a missing one does and leaves a null function pointer at the end.
// Position decides which first byte reaches which reader, so reordering gives saved inputs a
// different meaning.
constexpr std::array<fuzzing::Reader, 22> kReaders = {
    envelope,
    readArguments<IOSLogin>,
    readArguments<IOSCreateUser>,
    readArguments<IOSCreateUserConfirmation>,
    readArguments<IOSChangePassword>,
    readArguments<IOSForgotPassword>,
    readArguments<IOSConfirmForgotPassword>,
    readArguments<IOSSendVerificationCode>,
    readArguments<IOSGenerateOTPT>,
    readArguments<IOSValidateOTPT>,
    readArguments<IOSCreateProfile>,
    readArguments<IOSAddFavorites>,
    readArguments<IOSRemoveFavorites>,
    readArguments<IOSGetFavorites>,
    readArguments<IOSAddRecent>,
    readArguments<IOSRemoveRecent>,
    readArguments<IOSGetRecent>,
    readArguments<IOSAddTag>,
    readArguments<IOSPayment>,
    readArguments<IOSExternalValidation>,
    readArguments<IOSOpenLocation>,
    readArguments<IOSOpenLocationInWaze>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The view carries its own length, so zero bytes in the input do not cut it short.
    fuzzing::readWithOne(std::string_view(reinterpret_cast<const char*>(data), size), kReaders);
    return 0;
}
