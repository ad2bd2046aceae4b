#pragma once

#include <memory>
#include <string>

namespace tarvo::viewframe {

// What a line shows of a screen or a view that may be absent: its description (its class name
// and address, made by the library), or "null".
template <class T>
std::string describedOrNull(const std::shared_ptr<T>& object) {
    return object ? object->description() : std::string("null");
}

}  // namespace tarvo::viewframe
