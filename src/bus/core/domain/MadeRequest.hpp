#pragma once

#include <optional>
#include <string>

#include "bus/core/domain/RequestMessage.hpp"
#include "foundation/text/LineText.hpp"

namespace tarvo::bus {

// Requests whose id the library chose: a constant of its own, or a number it drew or counted,
// never text that came from a host, a page or a backend (nor one joined to such text). Log lines
// show such an id as written and hide any other, whatever it looks like.
class MadeRequest {
  public:
    static RequestMessage make(std::string id, std::optional<std::string> headers = std::nullopt,
                               std::optional<std::string> parameters = std::nullopt);
    // A new request under `from`'s id, which stays the library's only when it was.
    static RequestMessage sameId(const RequestMessage& from, std::optional<std::string> headers,
                                 std::optional<std::string> parameters);
    static bool idMade(const RequestMessage& request) { return request.fields_->idMade; }
};

// The request's id as a log line shows it.
inline foundation::text::ShownWhenMade idOnLine(const RequestMessage& request) {
    return foundation::text::shownWhenMade(MadeRequest::idMade(request), request.id());
}

}  // namespace tarvo::bus
