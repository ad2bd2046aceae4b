#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "sdktarvo/Export.hpp"

namespace tarvo::foundation {

// How a read treats keys the record does not declare: the strict reader fails on them, the
// lenient one skips them with their values.
enum class JsonReadMode { Strict, Lenient };

// One element of a record's JSON form: its key, the kind of its value ("String") and whether
// a read may leave it out.
struct SerialElement {
    std::string name;
    std::string kind;
    bool optional = false;

    bool operator==(const SerialElement&) const = default;
};

// A record's JSON form: its qualified name and its elements in declared order (the element
// positions are the indices).
struct SerialDescriptor {
    std::string serialName;
    std::vector<SerialElement> elements;

    bool operator==(const SerialDescriptor&) const = default;
};

// The JSON serializer of one exported record. Shared, immutable and usable from any thread.
// Failures of `read` are foundation::Failure exceptions (malformed JSON, a value of the wrong
// kind, an undeclared key in strict mode, a missing required key named by its key).
template <class R>
class SDKT_EXPORT RecordSerializer {
  public:
    const SerialDescriptor& descriptor() const;
    // The serializer of each element, in declared order, by its descriptor.
    std::vector<SerialDescriptor> childSerializers() const;
    R read(std::string_view json, JsonReadMode mode = JsonReadMode::Strict) const;
    // Compact JSON, every element in declared order, empty texts included.
    std::string write(const R& value) const;
};

// The shared companion of an exported record: where its serializer is reached. Made once, on
// first use, safely against concurrent first use.
template <class R>
class SDKT_EXPORT RecordCompanion {
  public:
    static const RecordCompanion& companion();
    const RecordSerializer<R>& serializer() const;

  private:
    RecordCompanion() = default;
};

}  // namespace tarvo::foundation
