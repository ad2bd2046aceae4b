#pragma once

#include <cstdint>
#include <string>

#include "foundation/json/JsonReader.hpp"
#include "foundation/json/JsonWriter.hpp"
#include "foundation/record/Mode.hpp"

namespace tarvo::foundation::record {

// The generic operations on every value a record field can hold (texts, numbers, booleans,
// nested records, lists, maps, optionals). Defined in Record.hpp; declared here so that field
// rules can call them before the definitions are seen.

template <class T>
void readValue(json::JsonReader& reader, Mode mode, T& out);
template <class T>
void writeValue(json::JsonWriter& writer, const T& value);
template <class T>
void appendText(std::string& out, const T& value);
template <class Out, class T>
void writeText(Out& out, const T& value);
template <class T>
std::int32_t hashOf(const T& value);
template <class T>
bool equalValues(const T& a, const T& b);

}  // namespace tarvo::foundation::record
