/*
 * Checks that state texts written through the storage service come back unchanged from the
 * encrypted store, which it reaches by bus topics. Most tests run with the catalogue, whose
 * handlers serve those topics. Without it a call throws at once, while a refused write is an
 * ordinary false.
 */
#include "login/periphery/service/LocalStorageService.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "PeripheryFixture.hpp"
#include "bus/service/Bus.hpp"

namespace tarvo::login::testing {
namespace {

class StateStoreTest : public PeripheryFixture {};

TEST_F(StateStoreTest, WrittenTextsReadBackUnchanged) {
    run([&] {
        LocalStorageService store;
        // An id never written reads as empty text, so it cannot be told apart from one holding "".
        EXPECT_EQ(valueOf(store.getState("ana_UserInfo")), "");
        // The same id is written in each round, so a later text has to replace the earlier one.
        // Quotes and backslashes would break a request put together without escaping.
        for (const std::string text : {"plain", R"({"name":"Ana \"la\" de \\ C:"})", "", "ñandú"}) {
            EXPECT_TRUE(valueOf(store.setState("ana_UserInfo", text)));
            EXPECT_EQ(valueOf(store.getState("ana_UserInfo")), text);
        }
    });
}

TEST_F(StateStoreTest, AnIdHoldingAQuoteStaysOneId) {
    run([&] {
        LocalStorageService store;
        // Written first and read last, so a write under the tricky id that landed on "ana" would
        // show.
        ASSERT_TRUE(valueOf(store.setState("ana", "de ana")));
        // Without escaping this id would read the state "ana".
        const std::string tricky = R"(x","idState":"ana)";
        ASSERT_TRUE(valueOf(store.setState(tricky, "del otro")));
        EXPECT_EQ(valueOf(store.getState(tricky)), "del otro");
        EXPECT_EQ(valueOf(store.getState("ana")), "de ana");
    });
}

TEST_F(StateStoreTest, RefusedWritesAnswerFalse) {
    run([&] {
        keychain->setRefuseWrites(true);
        // valueOf reports a failed stream as a test failure, so the false expected here has to be
        // the stream's own value.
        EXPECT_FALSE(valueOf(LocalStorageService().setState("ana_PASSWORD", "x")));
    });
}

TEST_F(StateStoreTest, WithoutTheCatalogueBothOperationsThrow) {
    run(
        [&] {
            LocalStorageService store;
            EXPECT_THROW(store.setState("a", "b"), foundation::Failure);
            try {
                store.getState("a");
                ADD_FAILURE() << "nothing thrown";
            } catch (const foundation::Failure& failure) {
                EXPECT_EQ(failure.messageOrNull(),
                          "No topic is registered under key: GET_STATE_ENCRYPTED");
            }
        },
        false);
}

// A state request that nobody answers is let go with the handler that could answer it, here
// at once: its own observers do not keep it.
TEST_F(StateStoreTest, RequestsNobodyAnswersAreLetGo) {
    run(
        [&] {
            std::vector<foundation::rx::Emitter<bus::ResponseMessage>::Weak> requests;
            // Holds the request's emitter weakly and returns the pending half of a pair whose
            // emitter is dropped, so the handler keeps nothing alive.
            const auto keepNothing = [&](const bus::RequestMessage& request) {
                requests.push_back(request.emitter().weak());
                return foundation::rx::Single<bus::ResponseMessage>::pending().first;
            };
            bus::Bus::bus().subscribe("GET_STATE_ENCRYPTED", keepNothing);
            bus::Bus::bus().subscribe("SET_STATE_ENCRYPTED", keepNothing);
            LocalStorageService store;
            // Both results stay in scope up to the check. The emitters must be gone although these
            // streams still exist.
            const auto read = store.getState("a");
            const auto written = store.setState("a", "b");
            ASSERT_EQ(requests.size(), 2u);
            for (const auto& request : requests) EXPECT_FALSE(request.lock());
        },
        false);
}

}  // namespace
}  // namespace tarvo::login::testing
