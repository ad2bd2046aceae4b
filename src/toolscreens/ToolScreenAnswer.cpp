/*
 * Builds the records a tool screen sends back: both carry the same id and fill just one of result
 * and error, which is how a reader tells success from failure.
 */
#include "toolscreens/ToolScreenAnswer.hpp"

#include "foundation/json/JsonEscape.hpp"

namespace tarvo::toolscreens {

std::string answerResult(std::string_view value) {
    std::string out = R"({"data":")";
    // Only the value is escaped, not the JSON around it: the text a"b becomes {"data":"a\"b"}.
    foundation::json::appendEscaped(out, value);
    out += R"("})";
    return out;
}

bus::ResponseMessage answerRecord(std::string_view value) {
    return bus::ResponseMessage(std::string(kToolScreenAnswerId), answerResult(value),
                                std::nullopt);
}

bus::ResponseMessage failureRecord(foundation::Failure error) {
    return bus::ResponseMessage(std::string(kToolScreenAnswerId), std::nullopt, std::move(error));
}

}  // namespace tarvo::toolscreens
