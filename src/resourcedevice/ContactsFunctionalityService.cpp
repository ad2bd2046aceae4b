/*
 * Reads the address book container by container into a ContactBook and can flatten that book into
 * a list of two-key maps. getContacts calls readContacts, sizes its result with entryCount and
 * fills it through forEachEntry, so the count and the walk have to agree on how many entries a
 * contact yields.
 */
#include "resourcedevice/ContactsFunctionalityService.hpp"

#include <algorithm>

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::resourcedevice {

std::size_t ContactBook::entryCount() const {
    std::size_t count = 0;
    // The floor of 1 stands for the kNoNumber entry: contacts with 2, 0 and 1 numbers count as 2 +
    // 1 + 1 = 4.
    for (const auto& contacts : containers_)
        for (const auto& contact : contacts)
            count += std::max<std::size_t>(1, contact.phoneNumbers.size());
    return count;
}

ContactsFunctionalityService::ContactsFunctionalityService(
    std::shared_ptr<platform::ContactStore> store)
    : store_(std::move(store)) {}

ContactBook ContactsFunctionalityService::readContacts() {
    platform::printLine("----- getAllContacts 2.1");
    ContactBook book;
    if (const auto containers = store_->containers()) {
        for (const auto& container : *containers) {
            platform::printLine("----- getAllContacts 2.1.1");
            auto contacts = store_->contactsInContainer(container.identifier);
            if (!contacts) throw foundation::Failure(std::string("NullPointerException"), std::nullopt);
            book.containers_.push_back(std::move(*contacts));
        }
    }
    platform::printLine("----- getAllContacts 2.2");
    return book;
}

std::vector<OrderedTextMap> ContactsFunctionalityService::getContacts() {
    const ContactBook book = readContacts();
    std::vector<OrderedTextMap> result;
    result.reserve(book.entryCount());
    book.forEachEntry([&](std::string_view displayName, std::string_view number) {
        // Copied into strings because the name's buffer is reused for the next contact.
        result.push_back({{std::string(kDisplayNameKey), std::string(displayName)},
                          {std::string(kMobileNumberKey), std::string(number)}});
    });
    return result;
}

}  // namespace tarvo::resourcedevice
