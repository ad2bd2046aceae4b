#include "appmanagement/catalogue/core/userhistory/ApplicationsUserHistory.hpp"
#include "appmanagement/catalogue/core/userhistory/MissingOperation.hpp"

namespace tarvo::appmanagement {

foundation::rx::Single<ResponseBoolean> ApplicationsUserHistory::installApplication(
    const std::string&, const std::string&) {
    return missingSingle<ResponseBoolean>("installApplication");
}

}  // namespace tarvo::appmanagement
