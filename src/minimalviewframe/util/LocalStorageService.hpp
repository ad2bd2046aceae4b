#pragma once

#include <string>

#include "foundation/rx/Single.hpp"

namespace tarvo::minimalviewframe {

// The minimal frame's reader of the secure state, over the bus topic "GET_STATE_ENCRYPTED"
// (served by the catalogue). The login subsystem has a reader of its own; the frame reaches it
// only over the bus.
class LocalStorageService {
public:
    // The text stored under `key`, the empty text when nothing is. The request (id "3333",
    // empty headers, {"idState":"<key>"}) is published at once, before anyone subscribes, and
    // completed on its first answer. The stream fails when nobody serves the topic, when the
    // answer is an error, or when its result is not the strict {"id","data"} object.
    foundation::rx::Single<std::string> getState(const std::string& key) const;
};

}  // namespace tarvo::minimalviewframe
