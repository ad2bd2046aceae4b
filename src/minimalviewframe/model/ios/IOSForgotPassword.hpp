/*
 * Reads a recovery request whose user is required and whose question and answer may each be left
 * out.
 */
#pragma once

#include <optional>
#include <string>

#include "foundation/record/Value.hpp"

namespace tarvo::minimalviewframe {

namespace record = foundation::record;

// The arguments of the page's "forgotPassword". The page sends the user as "phoneNumber".
struct IOSForgotPassword : record::Value<IOSForgotPassword> {
    std::string user;
    std::optional<std::string> question;
    std::optional<std::string> answer;

    static constexpr auto fields() {
        using F = IOSForgotPassword;
        // `key` sets the name used in the JSON apart from the member's: {"phoneNumber":"555"}
        // gives `user` "555" and leaves the other two without a value.
        return record::fields("com.orvalis.microapps.minimalviewframe.model.ios.IOSForgotPassword",
                              record::required("user", &F::user).key("phoneNumber"),
                              record::optional("question", &F::question),
                              record::optional("answer", &F::answer));
    }
};

}  // namespace tarvo::minimalviewframe
