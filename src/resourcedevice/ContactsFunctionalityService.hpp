#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ContactStore.hpp"

namespace tarvo::resourcedevice {

// A text map that keeps its keys in insertion order.
using OrderedTextMap = std::vector<std::pair<std::string, std::string>>;

// The keys of every entry of the flat list, in this order.
inline constexpr std::string_view kDisplayNameKey = "displayName";
inline constexpr std::string_view kMobileNumberKey = "mobileNumber";
// The number of an entry for a contact without numbers.
inline constexpr std::string_view kNoNumber = "Not_Number";

// The address book as the store gave it: every container's contacts, in store order. It is
// read as the flat list without a map per entry: a large book is written straight from the
// contacts.
class ContactBook {
  public:
    // Calls `entry(displayName, mobileNumber)` for each entry of the flat list, in order: one
    // per phone number of every contact, or one with kNoNumber for a contact without numbers;
    // the display name is given name + " " + family name. The texts live during the call only.
    template <class Entry>
    void forEachEntry(Entry&& entry) const {
        std::string displayName;
        const platform::Contact* named = nullptr;
        forEachContactEntry([&](const platform::Contact& contact, std::string_view number) {
            if (&contact != named) {
                displayName.assign(contact.givenName).append(" ").append(contact.familyName);
                named = &contact;
            }
            entry(std::string_view(displayName), number);
        });
    }
    // The same entries as `entry(contact, mobileNumber)`, for a caller that writes the display
    // name from the contact's two names without putting it together first.
    template <class Entry>
    void forEachContactEntry(Entry&& entry) const {
        for (const auto& contacts : containers_) {
            for (const auto& contact : contacts) {
                if (contact.phoneNumbers.empty()) entry(contact, kNoNumber);
                for (const auto& number : contact.phoneNumbers)
                    entry(contact, std::string_view(number));
            }
        }
    }
    // The number of entries of the flat list.
    std::size_t entryCount() const;

  private:
    friend class ContactsFunctionalityService;
    std::vector<std::vector<platform::Contact>> containers_;
};

// Reads the address book as a flat list: one map per phone number of every contact of every
// container, {"displayName": given name + " " + family name, "mobileNumber": the number as
// stored}, or "Not_Number" once for a contact without numbers. Store order throughout; nothing
// sorted, trimmed or merged. One instance per request; no state.
class ContactsFunctionalityService {
  public:
    explicit ContactsFunctionalityService(
        std::shared_ptr<platform::ContactStore> store = platform::makePlatformContactStore());

    // The whole address book; empty when the store lists no containers (no access). A
    // container whose fetch fails fails the whole call (a Failure), with no partial list.
    std::vector<OrderedTextMap> getContacts();
    // The same book as read, for walking its entries without making the maps; the same lines
    // and the same failure.
    ContactBook readContacts();

  private:
    std::shared_ptr<platform::ContactStore> store_;
};

}  // namespace tarvo::resourcedevice
