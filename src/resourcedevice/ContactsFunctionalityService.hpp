#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ContactStore.hpp"

namespace tarvo::resourcedevice {

// A text map that keeps its keys in insertion order.
using OrderedTextMap = std::vector<std::pair<std::string, std::string>>;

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

  private:
    std::shared_ptr<platform::ContactStore> store_;
};

}  // namespace tarvo::resourcedevice
