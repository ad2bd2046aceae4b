/*
 * Runs the service that keeps state in a secure store, and checks what its callers see when that
 * store works, refuses or throws. The fixture's service writes into an in-memory store that the
 * tests also hold, so they can look behind the service or make the store refuse. Failures come
 * back as an empty string or false and not as exceptions, and the captured log shows what a failed
 * write prints.
 */
#include <gtest/gtest.h>

#include "appmanagement/store/StoreFixture.hpp"
#include "appmanagement/store/service/AppsRepositoryEncryptedServiceImpl.hpp"
#include "platform/headless/CapturedLog.hpp"
#include "platform/headless/InMemorySecureKeyValueStore.hpp"
#include "platform/linux/FileSecureKeyValueStore.hpp"
#include "privacy/FailureForms.hpp"

namespace tarvo::appmanagement {
namespace {

using platform::headless::InMemorySecureKeyValueStore;
using platform::headless::ScopedLogCapture;

class EncryptedServiceTest : public StoreFixture {
  protected:
    // Declared before service_, which takes this pointer as it is built; the tests keep their own
    // handle to inspect the store.
    std::shared_ptr<InMemorySecureKeyValueStore> keychain_ =
        std::make_shared<InMemorySecureKeyValueStore>();
    AppsRepositoryEncryptedServiceImpl service_{db_, keychain_};
};

TEST_F(EncryptedServiceTest, StoresReplacesAndReadsUnderAppsEncrypted) {
    ScopedLogCapture log;
    // A key without an entry reads as the empty string, so it looks the same as the empty value
    // stored under foo below.
    EXPECT_EQ(service_.getStateEncrypted("tokenActual"), "");
    EXPECT_TRUE(service_.setStateEncrypted("tokenActual", "t1"));
    EXPECT_TRUE(service_.setStateEncrypted("tokenActual", "t2"));
    EXPECT_EQ(service_.getStateEncrypted("tokenActual"), "t2");
    EXPECT_EQ(keychain_->size(), 1u);
    EXPECT_EQ(keychain_->get("appsEncrypted", "tokenActual", ""), "t2");

    EXPECT_TRUE(service_.setStateEncrypted("foo", ""));
    EXPECT_EQ(service_.getStateEncrypted("foo"), "");
    EXPECT_EQ(service_.storageEncrypted().name(), "appsEncrypted");
    EXPECT_TRUE(log->lines().empty());  // values never reach the console
}

TEST_F(EncryptedServiceTest, SecureAndPlainStateAreSeparate) {
    states().insertState("tokenActual", "plain");
    EXPECT_EQ(service_.getStateEncrypted("tokenActual"), "");
    ASSERT_TRUE(service_.setStateEncrypted("tokenActual", "secure"));
    EXPECT_EQ(states().select("tokenActual")->executeAsOne().data, "plain");
}

TEST_F(EncryptedServiceTest, AWriteTheStoreRefusesAnswersFalse) {
    ASSERT_TRUE(service_.setStateEncrypted("tokenActual", "old"));
    keychain_->setRefuseWrites(true);
    EXPECT_FALSE(service_.setStateEncrypted("tokenActual", "new"));
    // The refused write must leave the earlier value in place, not clear it.
    EXPECT_EQ(service_.getStateEncrypted("tokenActual"), "old");
}

// A store that fails the way a broken platform layer might; its writes fail with `writeFailure`.
class ThrowingStore final : public platform::SecureKeyValueStore {
  public:
    // The default carries a cause, so that a printed failure has both parts to show: the cause and
    // the outer message.
    explicit ThrowingStore(foundation::Failure writeFailure = foundation::Failure(
                               "IOException", "write failed", foundation::Failure("Errno", "EIO")))
        : writeFailure_(std::move(writeFailure)) {}
    std::string get(std::string_view, std::string_view, std::string_view) const override {
        throw foundation::Failure("IOException", std::string("read failed"));
    }
    bool put(std::string_view, std::string_view, std::string_view) override { throw writeFailure_; }

  private:
    foundation::Failure writeFailure_;
};

TEST_F(EncryptedServiceTest, StoreFailuresBecomeFallbacks) {
    AppsRepositoryEncryptedServiceImpl service(db_, std::make_shared<ThrowingStore>());
    ScopedLogCapture log;
    EXPECT_EQ(service.getStateEncrypted("tokenActual"), "");
    // A failed read falls back without a log line; the failed write below does print.
    EXPECT_TRUE(log->lines().empty());
    EXPECT_FALSE(service.setStateEncrypted("tokenActual", "secret"));
    // The cause comes first with its type, then the outer message without IOException.
    EXPECT_EQ(log->lines(), (std::vector<std::string>{"Errno: EIO", "write failed"}));
}

// A failed write's two lines: the cause whole ("null" without one), then the message alone.
TEST_F(EncryptedServiceTest, AFailedWritePrintsTheCauseWholeAndTheMessageAlone) {
    using Lines = std::vector<std::string>;
    for (const auto& form : privacy::testing::failureForms()) {
        const auto linesOf = [&](const foundation::Failure& failure) {
            AppsRepositoryEncryptedServiceImpl service(db_,
                                                       std::make_shared<ThrowingStore>(failure));
            // A capture per write keeps the lines of an earlier failure out of the answer.
            ScopedLogCapture log;
            EXPECT_FALSE(service.setStateEncrypted("tokenActual", "secret"));
            return log->lines();
        };
        // First the form is the failure itself, with no cause; next it is the cause inside a plain
        // failure.
        EXPECT_EQ(linesOf(form.failure), (Lines{"null", form.message})) << form.what;
        EXPECT_EQ(linesOf(foundation::Failure("IOException", "write failed", form.failure)),
                  (Lines{form.text, "write failed"}))
            << form.what;
    }
}

TEST_F(EncryptedServiceTest, EntriesSurviveARestartInTheFileStore) {
    using platform::linux_impl::FileSecureKeyValueStore;
    auto secure = dir_.path() / "secure";
    {
        // The block ends the first service and its store before the second opens the same
        // directory, so the value can come from the files alone.
        AppsRepositoryEncryptedServiceImpl first(db_,
                                                 std::make_shared<FileSecureKeyValueStore>(secure));
        ASSERT_TRUE(first.setStateEncrypted("tokenActual", "abc.def.ghi"));
    }
    AppsRepositoryEncryptedServiceImpl second(helper_.createDb(),
                                              std::make_shared<FileSecureKeyValueStore>(secure));
    EXPECT_EQ(second.getStateEncrypted("tokenActual"), "abc.def.ghi");
}

}  // namespace
}  // namespace tarvo::appmanagement
