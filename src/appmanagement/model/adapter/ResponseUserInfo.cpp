#include "appmanagement/model/adapter/ResponseUserInfo.hpp"

namespace tarvo::appmanagement {

// The answer is parsed as the object it is; wrapping it into a larger text by concatenation
// would let a malformed answer change the shape of what is read.
ResponseUserInfo ResponseUserInfo::fromUserInfo(std::string_view answer) {
    ResponseUserInfo info;
    info.data = record::read<record::TextMap>(answer, record::Mode::Strict);
    return info;
}

}  // namespace tarvo::appmanagement
