#include "login/configuration/LoginServiceGraph.hpp"

#include "foundation/Failure.hpp"

namespace tarvo::login {

std::shared_ptr<LoginUserStory> newLoginUserStory() {
    throw foundation::Failure(std::string("IllegalStateException"),
                              std::string("The identity services are not available"));
}

}  // namespace tarvo::login
