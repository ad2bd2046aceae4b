#pragma once

#include "foundation/Failure.hpp"
#include "platform/HttpClient.hpp"

namespace tarvo::platform {

// The cause a failure carries when it comes from a backend's answer of status 300 or more, so
// that a host can tell why when the user's sentence cannot say it: "HTTP <status>", then ": "
// and the backend's own message when its body has one (a JSON "message", else "description"),
// as it came; log lines show that message only when it is a short token. The gateway's refusal
// of the API key (403 "Forbidden") says so. Type "BadResponse".
foundation::Failure backendRefusal(const HttpResponse& response);

// A transport failure (`result` has no response) as a Failure of type "TransportFailure": the
// transport's message for the host, its shown form on log lines.
foundation::Failure transportFailure(const HttpResult& result);

}  // namespace tarvo::platform
