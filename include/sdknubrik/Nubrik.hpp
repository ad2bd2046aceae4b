#pragma once

// The companion library's host-facing interface: the OTP service, its records, the decoder the
// consumer-data record reads from, and the version symbols.

#include "nubrik/Version.hpp"
#include "nubrik/decoding/Decoder.hpp"
#include "nubrik/decoding/DecodingError.hpp"
#include "nubrik/decoding/JsonDecoder.hpp"
#include "nubrik/otp/OtpService.hpp"
#include "nubrik/otp/model/GetConsumerDataModel.hpp"
#include "nubrik/otp/model/ModelCommon.hpp"
#include "nubrik/otp/model/ValidateOTPModel.hpp"
