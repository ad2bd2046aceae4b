/*
 * Serves both steps of a sign-up with one record whose members are all optional, so the values
 * present tell the steps apart. The Builder fills a record it holds, setter by setter, and build()
 * hands out a copy; fields() then gives the JSON keys.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/record/Value.hpp"
#include "minimalviewframe/model/Device.hpp"

namespace tarvo::minimalviewframe {

// Sign-up data, published on "createUser" both to start a sign-up (phone number and password)
// and to confirm it (user name and code). Every field may hold no value and is then written as
// null. Build it whole, or with the Builder, which leaves out whatever it is not given.
struct CreateUserRequest : record::Value<CreateUserRequest> {
    using Text = std::optional<std::string>;

    Text name;
    Text fathersName;
    Text mothersName;
    Text emailAddress;
    Text phoneNumber;
    std::shared_ptr<Device> device;
    Text password;
    Text username;
    Text confirmationCode;

    CreateUserRequest() = default;
    // Eight of the nine parameters have the same type, so swapped arguments still compile. The
    // Builder avoids this by naming each value.
    CreateUserRequest(Text name, Text fathersName, Text mothersName, Text emailAddress,
                      Text phoneNumber, std::shared_ptr<Device> device, Text password,
                      Text username, Text confirmationCode)
        : name(std::move(name)),
          fathersName(std::move(fathersName)),
          mothersName(std::move(mothersName)),
          emailAddress(std::move(emailAddress)),
          phoneNumber(std::move(phoneNumber)),
          device(std::move(device)),
          password(std::move(password)),
          username(std::move(username)),
          confirmationCode(std::move(confirmationCode)) {}

    // Leaves out whatever it is not given:
    // CreateUserRequest::Builder().phoneNumber(p).password(pw).build()
    class Builder;

    static constexpr auto fields() {
        using C = CreateUserRequest;
        using record::optional;
        // With phone number "55" and password "pw" set, those two keys carry values and the other
        // seven, username and confirmationCode among them, are written as null.
        return record::fields(
            "com.orvalis.microapps.minimalviewframe.model.CreateUserRequest",
            optional("name", &C::name), optional("fathersName", &C::fathersName),
            optional("mothersName", &C::mothersName), optional("emailAddress", &C::emailAddress),
            optional("phoneNumber", &C::phoneNumber),
            optional("device", &C::device).with(DeviceSerializer),
            optional("password", &C::password), optional("username", &C::username),
            optional("confirmationCode", &C::confirmationCode));
    }
};

// Defined after the record because it holds one by value, which needs the complete type.
class CreateUserRequest::Builder {
  public:
    Builder& name(Text v) { return set(&CreateUserRequest::name, std::move(v)); }
    Builder& fathersName(Text v) { return set(&CreateUserRequest::fathersName, std::move(v)); }
    Builder& mothersName(Text v) { return set(&CreateUserRequest::mothersName, std::move(v)); }
    Builder& emailAddress(Text v) { return set(&CreateUserRequest::emailAddress, std::move(v)); }
    Builder& phoneNumber(Text v) { return set(&CreateUserRequest::phoneNumber, std::move(v)); }
    Builder& device(std::shared_ptr<Device> v) {
        return set(&CreateUserRequest::device, std::move(v));
    }
    Builder& password(Text v) { return set(&CreateUserRequest::password, std::move(v)); }
    Builder& username(Text v) { return set(&CreateUserRequest::username, std::move(v)); }
    Builder& confirmationCode(Text v) {
        return set(&CreateUserRequest::confirmationCode, std::move(v));
    }
    // Returns a copy, so the builder can be changed and used again without touching records
    // already built; a device set on it is shared by them all, though.
    CreateUserRequest build() const { return value_; }

  private:
    // T is deduced from both the member and the value, so the two types must match exactly.
    // Setting a member twice keeps the last value.
    template <class T>
    Builder& set(T CreateUserRequest::*member, T v) {
        value_.*member = std::move(v);
        // Returning the builder itself allows chaining. On a temporary builder the reference is
        // good only until the end of the full expression, so call build() within it.
        return *this;
    }
    CreateUserRequest value_;
};

}  // namespace tarvo::minimalviewframe
