#include "resourcedevice/ContactsFunctionalityService.hpp"

#include "foundation/Failure.hpp"
#include "platform/Log.hpp"

namespace tarvo::resourcedevice {

ContactsFunctionalityService::ContactsFunctionalityService(
    std::shared_ptr<platform::ContactStore> store)
    : store_(std::move(store)) {}

std::vector<OrderedTextMap> ContactsFunctionalityService::getContacts() {
    platform::printLine("----- getAllContacts 2.1");
    std::vector<OrderedTextMap> result;
    if (const auto containers = store_->containers()) {
        for (const auto& container : *containers) {
            platform::printLine("----- getAllContacts 2.1.1");
            const auto contacts = store_->contactsInContainer(container.identifier);
            if (!contacts) throw foundation::Failure(std::string("NullPointerException"), std::nullopt);
            for (const auto& contact : *contacts) {
                const std::string displayName = contact.givenName + " " + contact.familyName;
                if (contact.phoneNumbers.empty())
                    result.push_back({{"displayName", displayName}, {"mobileNumber", "Not_Number"}});
                for (const auto& number : contact.phoneNumbers)
                    result.push_back({{"displayName", displayName}, {"mobileNumber", number}});
            }
        }
    }
    platform::printLine("----- getAllContacts 2.2");
    return result;
}

}  // namespace tarvo::resourcedevice
