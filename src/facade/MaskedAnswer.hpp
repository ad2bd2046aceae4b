#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bus/core/domain/ResponseMessage.hpp"

namespace tarvo::facade {

// An answer's text form for a log line, with its result as `mask` shows it (the answer's own
// text form otherwise: its id, result and error).
template <class Mask>
std::string maskedAnswerText(const bus::ResponseMessage& answer, Mask&& mask) {
    std::optional<std::string> result = answer.result();
    if (result) result = mask(std::string_view(*result));
    return answer.copy(answer.id(), std::move(result), answer.error()).toString();
}

}  // namespace tarvo::facade
