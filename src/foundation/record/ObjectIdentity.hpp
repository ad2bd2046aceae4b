#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo::foundation::record {

// The identity number of an object compared by identity: unique among the objects made in
// this process (until 2^32 of them), fixed for the object's life. A copy is a new object and
// gets a new number; assignment keeps the target's number.
class ObjectIdentity {
public:
    ObjectIdentity() : number_(next()) {}
    ObjectIdentity(const ObjectIdentity&) : number_(next()) {}
    ObjectIdentity& operator=(const ObjectIdentity&) { return *this; }

    std::uint32_t number() const { return number_; }

private:
    static std::uint32_t next();

    std::uint32_t number_;
};

// The generic object text: the qualified class name, "@" and the identity number in
// lower-case hexadecimal without leading zeros.
std::string objectText(std::string_view qualifiedName, std::uint32_t identityNumber);

}  // namespace tarvo::foundation::record
