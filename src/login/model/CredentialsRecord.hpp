#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/record/Value.hpp"
#include "login/model/Serializer.hpp"
#include "login/model/core/domain/DeviceData.hpp"

namespace tarvo::login {

namespace record = foundation::record;

// The four properties and the one field table shared by the two sign-in credential records,
// which differ only in their names. Equality compares the device by object, as devices are.
// The text form shows the password in clear: nothing prints it.
template <class R>
struct CredentialsRecord : record::Value<R> {
    std::string username;
    std::string password;
    std::optional<std::string> newPassword;
    std::shared_ptr<DeviceData> device;

    CredentialsRecord() = default;
    CredentialsRecord(std::string username, std::string password,
                      std::optional<std::string> newPassword, std::shared_ptr<DeviceData> device)
        : username(std::move(username)),
          password(std::move(password)),
          newPassword(std::move(newPassword)),
          device(std::move(device)) {}

  protected:
    static constexpr auto declare(std::string_view serialName) {
        using C = CredentialsRecord;
        return record::fields(
            serialName, record::required("username", &C::username),
            record::required("password", &C::password),
            record::optional("newPassword", &C::newPassword),
            record::optional("device", &C::device).with(Serializer::DeviceDataChildSerializer));
    }
};

}  // namespace tarvo::login
