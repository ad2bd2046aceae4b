// Any bytes through a login record reader, in either mode (the first byte picks which): the
// token, error, one-time password, user-info and profile texts come from backends and the
// host, the others from bus parameters. A successful read must also write, print and hash
// without trouble, and its written text must read again and write the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "RecordRoundTrip.hpp"
#include "login/model/ChangePasswordDataChild.hpp"
#include "login/model/ConfirmForgotPasswordDataChild.hpp"
#include "login/model/CreateDeviceDataChild.hpp"
#include "login/model/CreateDeviceResponseChild.hpp"
#include "login/model/CreateUserDataChild.hpp"
#include "login/model/CreateUserResponseChild.hpp"
#include "login/model/DeviceDataChild.hpp"
#include "login/model/ForgotPasswordDataChid.hpp"
#include "login/model/ForgotPasswordResponseChild.hpp"
#include "login/model/GenerateOTPTDataChild.hpp"
#include "login/model/GenerateOTPTResponseChild.hpp"
#include "login/model/LoginBadResponseChild.hpp"
#include "login/model/LoginCredentialsNewPasswordChild.hpp"
#include "login/model/LoginResponseMessage.hpp"
#include "login/model/LogoutResponseChild.hpp"
#include "login/model/MetadataDataChild.hpp"
#include "login/model/MetadataDataResponseChild.hpp"
#include "login/model/MetadataQueryDataChild.hpp"
#include "login/model/NIPDataChild.hpp"
#include "login/model/NIPDataResponseChild.hpp"
#include "login/model/PayLoadJWT.hpp"
#include "login/model/ProfileDataChild.hpp"
#include "login/model/SendVerificationCodeDataChild.hpp"
#include "login/model/SendVerificationCodeDataResponseChild.hpp"
#include "login/model/StateResponseLocal.hpp"
#include "login/model/TokenDataChild.hpp"
#include "login/model/UserInfoGetSivlanId.hpp"
#include "login/model/UserInfoResponseLocal.hpp"
#include "login/model/ValidNipLocalResponse.hpp"
#include "login/model/ValidateNIPDataChild.hpp"
#include "login/model/ValidateNIPDataResponseChild.hpp"
#include "login/model/ValidateOTPTDataChild.hpp"
#include "login/model/ValidateOTPTResponseChild.hpp"

using namespace tarvo;
using namespace tarvo::login;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    static constexpr auto kReaders = fuzzing::roundTrips<
        TokenDataChild, LoginBadResponseChild, GenerateOTPTResponseChild,
        ValidateOTPTResponseChild, UserInfoResponseLocal, UserInfoGetSivlanId,
        ProfileDataChild, PayLoadJWT, LoginResponseMessage, StateResponseLocal,
        DeviceDataChild, CreateDeviceDataChild, CreateDeviceResponseChild,
        LoginCredentialsNewPasswordChild, ChangePasswordDataChild,
        ConfirmForgotPasswordDataChild, ForgotPasswordDataChid, ForgotPasswordResponseChild,
        CreateUserDataChild, CreateUserResponseChild, GenerateOTPTDataChild,
        MetadataDataChild, MetadataDataResponseChild, MetadataQueryDataChild, NIPDataChild,
        NIPDataResponseChild, LogoutResponseChild, SendVerificationCodeDataChild,
        SendVerificationCodeDataResponseChild, ValidateNIPDataChild, ValidNipLocalResponse,
        ValidateNIPDataResponseChild, ValidateOTPTDataChild>();
    fuzzing::readWithOne(input, kReaders);
    return 0;
}
