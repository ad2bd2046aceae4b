#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstdint>

#include "sdktarvo/Export.hpp"

namespace tarvo::foundation {

// Marks a class whose objects compare by identity: a record that holds one gives it the
// object's own equality (itself only), hash and text, not those of its fields.
struct IdentityTag {};

// The identity number of an object compared by identity: unique among the objects made in
// this process (until 2^32 of them), fixed for the object's life. A copy is a new object and
// gets a new number; assignment keeps the target's number.
class SDKT_EXPORT ObjectIdentity {
  public:
    ObjectIdentity() : number_(next()) {}
    ObjectIdentity(const ObjectIdentity&) : number_(next()) {}
    ObjectIdentity& operator=(const ObjectIdentity&) { return *this; }

    std::uint32_t number() const { return number_; }

  private:
    static std::uint32_t next();

    std::uint32_t number_;
};

}  // namespace tarvo::foundation
