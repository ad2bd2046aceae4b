#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/record/Record.hpp"
#include "login/model/Serializer.hpp"
#include "login/model/core/domain/DeviceData.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The sign-up request: the parameters of "createUser", the validated request and the body
// posted to the sign-up endpoint; with only `username` and `confirmationCode` it confirms a
// one-time code. No key is required. A plain object: equal only to itself; build it with every
// value, or by default construction and assigning the properties wanted.
struct CreateUserDataChild : record::Identity<CreateUserDataChild> {
    std::optional<std::string> name;
    std::optional<std::string> fathersName;
    std::optional<std::string> mothersName;
    std::optional<std::string> emailAddress;
    std::optional<std::string> phoneNumber;
    std::shared_ptr<DeviceData> device;
    std::optional<std::string> password;
    std::optional<std::string> username;
    std::optional<std::string> confirmationCode;
    std::optional<std::string> terms;

    CreateUserDataChild() = default;
    CreateUserDataChild(std::optional<std::string> name, std::optional<std::string> fathersName,
                        std::optional<std::string> mothersName,
                        std::optional<std::string> emailAddress,
                        std::optional<std::string> phoneNumber, std::shared_ptr<DeviceData> device,
                        std::optional<std::string> password, std::optional<std::string> username,
                        std::optional<std::string> confirmationCode,
                        std::optional<std::string> terms)
        : name(std::move(name)),
          fathersName(std::move(fathersName)),
          mothersName(std::move(mothersName)),
          emailAddress(std::move(emailAddress)),
          phoneNumber(std::move(phoneNumber)),
          device(std::move(device)),
          password(std::move(password)),
          username(std::move(username)),
          confirmationCode(std::move(confirmationCode)),
          terms(std::move(terms)) {}

    static constexpr auto fields() {
        using C = CreateUserDataChild;
        using record::optional;
        return record::fields(
            "com.orvalis.microapps.login.model.CreateUserDataChild", optional("name", &C::name),
            optional("fathersName", &C::fathersName), optional("mothersName", &C::mothersName),
            optional("emailAddress", &C::emailAddress), optional("phoneNumber", &C::phoneNumber),
            optional("device", &C::device).with(Serializer::DeviceDataChildSerializer),
            optional("password", &C::password), optional("username", &C::username),
            optional("confirmationCode", &C::confirmationCode), optional("terms", &C::terms));
    }
};

}  // namespace tarvo::login
