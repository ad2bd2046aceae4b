#pragma once

#include <string>

#include "foundation/rx/Single.hpp"
#include "login/model/core/domain/GenerateOTPTData.hpp"
#include "login/model/core/domain/GenerateOTPTResponse.hpp"
#include "login/model/core/domain/ValidateOTPTData.hpp"
#include "login/model/core/domain/ValidateOTPTResponse.hpp"

namespace tarvo::login {

// One-time passwords, produced and checked by the host application over the calling thread's
// bus. Each operation publishes its request when called and settles when the host replies;
// without a reply it never settles. A number shorter than 3 characters, or a request topic
// that the host does not serve, throws during the call.
class OTPService {
  public:
    template <class T>
    using Single = foundation::rx::Single<T>;

    virtual ~OTPService() = default;

    virtual Single<GenerateOTPTResponse> sendOTPRequest(const std::string& mdn) = 0;
    virtual Single<GenerateOTPTResponse> sendOTPRequest(const GenerateOTPTData& data) = 0;
    virtual Single<ValidateOTPTResponse> validateOTP(const ValidateOTPTData& data) = 0;
};

}  // namespace tarvo::login
