#pragma once

#include <string>

#include "corefunctionality/core/domain/QRResponse.hpp"
#include "foundation/rx/Single.hpp"

namespace tarvo::corefunctionality {

// The QR generation gateway.
class ApiClientService {
  public:
    virtual ~ApiClientService() = default;

    // Reads `parameters` as a QR request (throws the reader's failure when it is not one, before
    // anything is sent) and asks the gateway. Main thread only. The stream yields the
    // gateway's answer or fails with whatever ended the request.
    virtual foundation::rx::Single<QRResponse> getQR(const std::string& parameters) = 0;
};

}  // namespace tarvo::corefunctionality
