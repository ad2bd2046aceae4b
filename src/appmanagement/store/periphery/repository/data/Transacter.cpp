#include "appmanagement/store/periphery/repository/data/Transacter.hpp"

#include "appmanagement/store/periphery/repository/data/SqliteDriver.hpp"

namespace tarvo::appmanagement {

void Transacter::transaction(const std::function<void()>& body) {
    driver_->transaction(body);
}

std::uint64_t Transacter::writes() const {
    return driver_->writes();
}

bool Transacter::inTransaction() const {
    return driver_->inTransaction();
}

}  // namespace tarvo::appmanagement
