#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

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
    // An answer whose result is JSON the library wrote of records it keeps, the members named
    // in `members` made by the library (a kept record's stamped date); `members` is a static
    // table.
    static ResponseMessage withMadeMembers(std::optional<std::string> id, std::string result,
                                           std::span<const std::string_view> members) {
        return ResponseMessage(std::move(id),
                               foundation::MadeText::withMadeMembers(std::move(result), members));
    }
    // The members of the result the library made; none for any other answer.
    static std::span<const std::string_view> madeMembers(const ResponseMessage& answer) {
        return foundation::MadeText::madeMembers(answer.sharedResult_);
    }
};

// An answer's result as a line shows it: as written when the library wrote it, else as outside
// JSON with the members the library made shown; "null" when there is none.
struct ResultOnLine {
    const ResponseMessage& answer;
};
inline ResultOnLine resultOnLine(const ResponseMessage& answer) {
    return {answer};
}
inline void appendShown(foundation::text::LineText& line, ResultOnLine value) {
    const auto& result = value.answer.result();
    if (!result)
        line.words("null");
    else if (MadeAnswer::resultMade(value.answer))
        line.words(*result);
    else
        line.json(*result, MadeAnswer::madeMembers(value.answer));
}

}  // namespace tarvo::bus
