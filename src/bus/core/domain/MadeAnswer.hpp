#pragma once

#include <optional>
#include <string>

#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/MadeText.hpp"
#include "foundation/text/LineText.hpp"

namespace tarvo::bus {

// Answers whose result the library wrote (its own constant answers, JSON of its own values),
// never text that came from a host, a page or a backend. Log lines show such a result as
// written; the same text answered by any other handler stays hidden.
class MadeAnswer {
  public:
    static ResponseMessage make(std::optional<std::string> id, std::string result) {
        return ResponseMessage(std::move(id), foundation::MadeText::make(std::move(result)));
    }
    static bool resultMade(const ResponseMessage& answer) {
        return foundation::MadeText::isMade(answer.sharedResult_);
    }
};

}  // namespace tarvo::bus
