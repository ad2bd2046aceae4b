/*
 * Holds a required user name with an optional question and answer, and lists them in a field table
 * that the record base works from.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

// The start of a password recovery, published on "forgotPassword".
struct ForgotPasswordRequest : record::Value<ForgotPasswordRequest> {
    std::string username;
    // No value differs from an empty text, and nothing here ties a question to an answer: either
    // may be set alone.
    std::optional<std::string> question;
    std::optional<std::string> answer;

    // Must be spelt out, as the constructor below suppresses the implicit one.
    ForgotPasswordRequest() = default;
    ForgotPasswordRequest(std::string username, std::optional<std::string> question,
                          std::optional<std::string> answer)
        : username(std::move(username)), question(std::move(question)), answer(std::move(answer)) {}

    static constexpr auto fields() {
        using F = ForgotPasswordRequest;
        return record::fields("com.orvalis.microapps.minimalviewframe.model.ForgotPasswordRequest",
                              record::required("username", &F::username),
                              record::optional("question", &F::question),
                              record::optional("answer", &F::answer));
    }
};

}  // namespace tarvo::minimalviewframe
