/*
 * Checks how contacts become a flat list of name and number maps. The fixture holds one in-memory
 * store and one log capture for a test. A test fills the store first, then calls read(), and
 * compares the maps, the fetch count and the log lines. A store without a container list gives an
 * empty result, while a failing container gives no result at all.
 */
#include <gtest/gtest.h>

#include "foundation/Failure.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/InMemoryContactStore.hpp"
#include "resourcedevice/ContactsFunctionalityService.hpp"

namespace tarvo::resourcedevice {
namespace {

using platform::Contact;
using platform::headless::InMemoryContactStore;

OrderedTextMap entry(std::string name, std::string number) {
    return {{"displayName", std::move(name)}, {"mobileNumber", std::move(number)}};
}

struct ContactsFixture : ::testing::Test {
    std::shared_ptr<InMemoryContactStore> store = std::make_shared<InMemoryContactStore>();
    platform::headless::ScopedLogCapture log;
    // A new service reads on each call, so only the store carries state between reads.
    std::vector<OrderedTextMap> read() { return ContactsFunctionalityService(store).getContacts(); }
};

TEST_F(ContactsFixture, OneMapPerNumberInStoreOrderNamesAndNumbersAsStored) {
    store->addContainer({
        {"Ana", "López", {"+52 (55) 1234-5678", "5555"}},
        {"", "Solo", {}},
        {"", "", {"1"}},
    });
    // Nothing is trimmed: "Luis " and " Pérez" joined by one space give three spaces in a row.
    store->addContainer({{"Luis ", " Pérez", {"  7 "}}});
    store->addContainer();
    EXPECT_EQ(read(), (std::vector<OrderedTextMap>{
                          entry("Ana López", "+52 (55) 1234-5678"),
                          entry("Ana López", "5555"),
                          entry(" Solo", "Not_Number"),
                          entry(" ", "1"),
                          entry("Luis   Pérez", "  7 "),
                      }));
    // One 2.1.1 line per container, the empty third one included.
    EXPECT_EQ(log->lines(), (std::vector<std::string>{
                                "----- getAllContacts 2.1", "----- getAllContacts 2.1.1",
                                "----- getAllContacts 2.1.1", "----- getAllContacts 2.1.1",
                                "----- getAllContacts 2.2"}));
}

TEST_F(ContactsFixture, NoContainerListGivesAnEmptyList) {
    store->addContainer({{"Ana", "López", {"1"}}});
    store->setContainerListAbsent(true);
    EXPECT_TRUE(read().empty());
    // An absent list ends the read before the container added above is fetched.
    EXPECT_EQ(store->fetches(), 0);
    EXPECT_EQ(log->lines(), (std::vector<std::string>{"----- getAllContacts 2.1",
                                                      "----- getAllContacts 2.2"}));
}

TEST_F(ContactsFixture, AFailingContainerFailsTheWholeRead) {
    store->addContainer({{"Ana", "López", {"1"}}});
    const auto second = store->addContainer({{"Luis", "Pérez", {"2"}}});
    store->addContainer({{"Eva", "Ruiz", {"3"}}});
    store->setFetchFails(second);
    EXPECT_THROW(read(), foundation::Failure);
    // The count includes the failed fetch, and the first container's contact is lost with it.
    EXPECT_EQ(store->fetches(), 2);  // the third container is never read
    EXPECT_FALSE(log->contains("----- getAllContacts 2.2"));
}

}  // namespace
}  // namespace tarvo::resourcedevice
