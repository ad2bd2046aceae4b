#pragma once

#include <string>
#include <vector>

namespace tarvo::login {

// The identity topics LoginFactory serves, in registration order.
std::vector<std::string> identityTopics();

}  // namespace tarvo::login
