#pragma once

// The companion library's host-facing interface: the OTP service, its records, the decoder the
// consumer-data record reads from, and the version symbols.

#include "sdknubrik/nubrik/Version.hpp"
#include "sdknubrik/nubrik/decoding/Decoder.hpp"
#include "sdknubrik/nubrik/decoding/DecodingError.hpp"
#include "sdknubrik/nubrik/decoding/JsonDecoder.hpp"
#include "sdknubrik/nubrik/otp/OtpService.hpp"
#include "sdknubrik/nubrik/otp/model/GetConsumerDataModel.hpp"
#include "sdknubrik/nubrik/otp/model/ModelCommon.hpp"
#include "sdknubrik/nubrik/otp/model/ValidateOTPModel.hpp"
