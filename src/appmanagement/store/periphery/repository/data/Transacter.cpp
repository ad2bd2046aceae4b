#include "appmanagement/store/periphery/repository/data/Transacter.hpp"

#include "appmanagement/store/periphery/repository/data/SqliteDriver.hpp"

namespace tarvo::appmanagement {

// Out of line: the driver is complete only here.
Transacter::~Transacter() = default;

void Transacter::transaction(const std::function<void()>& body) {
    driver_->transaction(body);
}

}  // namespace tarvo::appmanagement
