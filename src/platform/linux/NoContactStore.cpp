#include "platform/ContactStore.hpp"

namespace tarvo::platform {
namespace {

// A system without an address book the library reads: like a device that has not granted
// access, it lists no containers. Nobody can grant access to what is not there, so its access
// reads as restricted rather than denied.
class NoContactStore final : public ContactStore {
  public:
    ContactsAuthorizationStatus authorizationStatus() const override {
        return ContactsAuthorizationStatus::restricted;
    }
    std::optional<std::vector<ContactContainer>> containers() override { return std::nullopt; }
    std::optional<std::vector<Contact>> contactsInContainer(std::string_view) override {
        return std::nullopt;
    }
};

}  // namespace

std::shared_ptr<ContactStore> makePlatformContactStore() {
    return std::make_shared<NoContactStore>();
}

}  // namespace tarvo::platform
