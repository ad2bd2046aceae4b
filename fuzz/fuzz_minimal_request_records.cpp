// Any bytes through a reader of the minimal frame's bus request records, in either mode (the
// first byte picks which). The bridge writes these records and only the state answer is read in the product, but
// every record reads its own written form again; a successful read must write, print, hash
// and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "RecordRoundTrip.hpp"
#include "minimalviewframe/model/AddFavoritesRequest.hpp"
#include "minimalviewframe/model/AddMetadataRequest.hpp"
#include "minimalviewframe/model/AddRecentRequest.hpp"
#include "minimalviewframe/model/ChangePasswordRequest.hpp"
#include "minimalviewframe/model/ConfirmForgotPasswordRequest.hpp"
#include "minimalviewframe/model/CreateProfileRequest.hpp"
#include "minimalviewframe/model/CreateUserRequest.hpp"
#include "minimalviewframe/model/Device.hpp"
#include "minimalviewframe/model/ExternalValidationRequest.hpp"
#include "minimalviewframe/model/ForgotPasswordRequest.hpp"
#include "minimalviewframe/model/GenerateOTPTRequest.hpp"
#include "minimalviewframe/model/GetFavoritesRequest.hpp"
#include "minimalviewframe/model/GetRecentRequest.hpp"
#include "minimalviewframe/model/LoginRequest.hpp"
#include "minimalviewframe/model/MetadataQueryRequest.hpp"
#include "minimalviewframe/model/PaymentRequest.hpp"
#include "minimalviewframe/model/PaymentServiceRequest.hpp"
#include "minimalviewframe/model/RemoveFavoritesRequest.hpp"
#include "minimalviewframe/model/RemoveRecentRequest.hpp"
#include "minimalviewframe/model/SendVerificationCodeRequest.hpp"
#include "minimalviewframe/model/StateResponseLocal.hpp"
#include "minimalviewframe/model/TransferAccountInfo.hpp"
#include "minimalviewframe/model/ValidateOTPTRequest.hpp"

using namespace tarvo;
using namespace tarvo::minimalviewframe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    static constexpr auto kReaders = fuzzing::roundTrips<
        Device, LoginRequest, CreateUserRequest, ChangePasswordRequest,
        ForgotPasswordRequest, ConfirmForgotPasswordRequest, GenerateOTPTRequest,
        CreateProfileRequest, AddFavoritesRequest, AddRecentRequest, GetFavoritesRequest,
        GetRecentRequest, AddMetadataRequest, MetadataQueryRequest,
        ExternalValidationRequest, PaymentRequest, RemoveFavoritesRequest,
        RemoveRecentRequest, SendVerificationCodeRequest, ValidateOTPTRequest,
        TransferAccountInfo, StateResponseLocal, PaymentServiceRequest>();
    fuzzing::readWithOne(input, kReaders);
    return 0;
}
