#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ContactStore.hpp"

namespace tarvo::platform::headless {

// Address books a test fills as a user would: containers in order, contacts in order. The test
// can take the container list away (access not granted), make one container's fetch fail or
// set the authorisation the store reports (granted unless told otherwise).
class InMemoryContactStore final : public ContactStore {
  public:
    // Adds a container at the end and answers its identifier.
    std::string addContainer(std::vector<Contact> contacts = {}) {
        std::string identifier = "container-" + std::to_string(books_.size() + 1);
        books_.emplace_back(identifier, std::move(contacts));
        return identifier;
    }
    void addContact(std::string_view container, Contact contact) {
        for (auto& [identifier, contacts] : books_)
            if (identifier == container) contacts.push_back(std::move(contact));
    }
    void setContainerListAbsent(bool absent) { listAbsent_ = absent; }
    void setAuthorizationStatus(ContactsAuthorizationStatus status) { status_ = status; }

    ContactsAuthorizationStatus authorizationStatus() const override { return status_; }
    void setFetchFails(std::string_view container) { failing_.emplace(container); }

    std::optional<std::vector<ContactContainer>> containers() override {
        if (listAbsent_) return std::nullopt;
        std::vector<ContactContainer> all;
        for (const auto& book : books_) all.push_back({book.first});
        return all;
    }

    std::optional<std::vector<Contact>> contactsInContainer(std::string_view identifier) override {
        ++fetches_;
        if (failing_.count(std::string(identifier)) != 0) return std::nullopt;
        for (const auto& [id, contacts] : books_)
            if (id == identifier) return contacts;
        return std::vector<Contact>{};
    }

    int fetches() const { return fetches_; }

  private:
    std::vector<std::pair<std::string, std::vector<Contact>>> books_;
    std::set<std::string, std::less<>> failing_;
    bool listAbsent_ = false;
    ContactsAuthorizationStatus status_ = ContactsAuthorizationStatus::authorized;
    int fetches_ = 0;
};

}  // namespace tarvo::platform::headless
