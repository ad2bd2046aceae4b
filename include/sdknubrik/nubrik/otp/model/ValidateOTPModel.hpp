/*
 * Holds three independent optional texts that constructors or setters move in and getters lend out
 * by reference, with no check of their contents.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "sdknubrik/nubrik/Export.hpp"

namespace nubrik {

// The answer of an OTP validation. Built by its constructors only; it is not read from JSON.
class NUBRIK_EXPORT ValidateOTPModel {
public:
    // Leaves all three fields absent, which differs from holding an empty text.
    ValidateOTPModel() = default;
    ValidateOTPModel(std::optional<std::string> responseCode,
                     std::optional<std::string> responseMessage, std::optional<std::string> url)
        : responseCode_(std::move(responseCode)),
          responseMessage_(std::move(responseMessage)),
          url_(std::move(url)) {}

    // The code is text here, not the integer of ModelCommon, to which this class is unrelated. The
    // reference points into this record: it shows later setter changes and must not outlive the
    // record.
    const std::optional<std::string>& responseCode() const { return responseCode_; }
    void setResponseCode(std::optional<std::string> value) { responseCode_ = std::move(value); }
    const std::optional<std::string>& responseMessage() const { return responseMessage_; }
    void setResponseMessage(std::optional<std::string> value) {
        responseMessage_ = std::move(value);
    }
    const std::optional<std::string>& url() const { return url_; }
    void setUrl(std::optional<std::string> value) { url_ = std::move(value); }

private:
    std::optional<std::string> responseCode_;
    std::optional<std::string> responseMessage_;
    std::optional<std::string> url_;
};

}  // namespace nubrik
