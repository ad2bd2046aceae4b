#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdktarvo/Export.hpp"

namespace tarvo::platform {

// One address book of the device (a local book, an account's book).
struct ContactContainer {
    std::string identifier;
    bool operator==(const ContactContainer&) const = default;
};

// The parts of a contact the library reads: names as stored and the phone numbers' texts in
// the contact's own order, unnormalised.
struct Contact {
    std::string givenName;
    std::string familyName;
    std::vector<std::string> phoneNumbers;
    bool operator==(const Contact&) const = default;
};

// Whether the application may read the address books, as the platform answers it.
enum class ContactsAuthorizationStatus { notDetermined, restricted, denied, authorized };

// The device's address books. Each call reads the store afresh; nothing is cached. Calls run
// synchronously on the calling thread (the main thread), so a host's own store answers from
// what it holds without waiting on a network. A host gives its own through
// HostWindow::Settings; the micro-apps' contacts operation reads it only when
// `authorizationStatus` answers authorized.
class SDKT_EXPORT ContactStore {
  public:
    ContactStore() = default;
    ContactStore(const ContactStore&) = delete;
    ContactStore& operator=(const ContactStore&) = delete;
    virtual ~ContactStore() = default;

    // The application's access to the address books.
    virtual ContactsAuthorizationStatus authorizationStatus() const = 0;
    // Every container in store order, or none when the store gives no list (access not
    // granted, the store failing).
    virtual std::optional<std::vector<ContactContainer>> containers() = 0;
    // The contacts of one container in the store's order, or none when the fetch fails.
    virtual std::optional<std::vector<Contact>> contactsInContainer(std::string_view identifier) = 0;
};

// The platform's address books: Evolution's on Linux when built with libebook, else a store
// that gives no container list (as a device without contacts access does).
SDKT_EXPORT std::shared_ptr<ContactStore> makePlatformContactStore();

}  // namespace tarvo::platform
