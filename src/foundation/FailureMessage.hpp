#pragma once

#include "foundation/Failure.hpp"
#include "foundation/text/LineText.hpp"

namespace tarvo::foundation {

// A failure's message alone, as a line shows it, for lines that print the message without the
// type: the library's own words as they stand, a message from outside as its length and hash,
// "null" when there is none.
inline text::ShownValue failureMessage(const Failure& failure) {
    if (failure.shownMessage()) return text::ShownValue(text::shown(*failure.shownMessage()));
    return text::ShownValue(failure.message());
}

}  // namespace tarvo::foundation
