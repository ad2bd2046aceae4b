#include "foundation/rx/Single.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tarvo::foundation::rx {
namespace {

TEST(Single, SettledStreamAnswersInsideSubscribe) {
    int got = 0;
    Single<int>::just(7).subscribe([&](const int& v) { got = v; });
    EXPECT_EQ(got, 7);

    Failure failure("nope");
    std::optional<Failure> err;
    Single<int>::error(failure).subscribe([](const int&) { FAIL(); },
                                          [&](const Failure& f) { err = f; });
    EXPECT_EQ(err, failure);
}

TEST(Single, SettlesLaterOnceForEveryObserver) {
    auto [single, emitter] = Single<std::string>::pending();
    std::vector<std::string> seen;
    single.subscribe([&](const std::string& v) { seen.push_back("1:" + v); });
    auto dropped = single.subscribe([&](const std::string& v) { seen.push_back("2:" + v); });
    dropped.dispose();
    EXPECT_FALSE(single.isSettled());
    EXPECT_TRUE(emitter.onSuccess("x"));
    EXPECT_FALSE(emitter.onSuccess("y"));  // the first settlement wins
    EXPECT_FALSE(emitter.onError(Failure("late")));
    single.subscribe([&](const std::string& v) { seen.push_back("3:" + v); });
    EXPECT_EQ(seen, (std::vector<std::string>{"1:x", "3:x"}));
}

TEST(Single, CreateRunsAtOnceAndTurnsAThrowIntoAFailure) {
    bool ran = false;
    auto single = Single<int>::create([&](Single<int>::Emitter) { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(single.isSettled());

    auto failed = Single<int>::create([](Single<int>::Emitter) { throw std::runtime_error("bad"); });
    ASSERT_NE(failed.failure(), nullptr);
    EXPECT_EQ(*failed.failure()->message(), "bad");
}

TEST(Single, MapAndFlatMapCarryValuesAndFailures) {
    auto doubled = Single<int>::just(4).map([](const int& v) { return v * 2; });
    ASSERT_NE(doubled.value(), nullptr);
    EXPECT_EQ(*doubled.value(), 8);

    auto [later, emitter] = Single<int>::pending();
    auto chained = later.flatMap([](const int& v) { return Single<std::string>::just(std::to_string(v)); });
    EXPECT_FALSE(chained.isSettled());
    emitter.onSuccess(5);
    ASSERT_NE(chained.value(), nullptr);
    EXPECT_EQ(*chained.value(), "5");

    auto thrown = Single<int>::just(1).map([](const int&) -> int { throw Failure("map failed"); });
    ASSERT_NE(thrown.failure(), nullptr);
    EXPECT_EQ(thrown.failure()->text(), "Failure: map failed");
}

TEST(Single, OnlyTheLastReaderTakesTheValue) {
    const std::string text(64, 'a');  // past the short-string buffer: a move keeps the bytes
    auto sole = Single<std::string>::just(text);
    const char* bytes = sole.value()->data();
    auto taken = sole.takeIfLastReader();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, text);
    EXPECT_EQ(taken->data(), bytes);

    // A copy of the stream can still read it: nothing is taken while one lives, whether it
    // was copied, assigned or moved.
    auto shared = Single<std::string>::just(text);
    auto copy = shared;
    EXPECT_FALSE(shared.takeIfLastReader());
    auto moved = std::move(copy);
    copy = moved;
    moved = Single<std::string>::just("other");
    EXPECT_FALSE(shared.takeIfLastReader());
    EXPECT_EQ(*copy.value(), text);
    copy = moved;
    EXPECT_TRUE(shared.takeIfLastReader());

    // An emitter its producer kept (as a screen keeps its request's) only settles, never
    // reads: once no other handle lives, the value is taken.
    auto [settled, emitter] = Single<std::string>::pending();
    const auto kept = emitter;
    emitter.onSuccess(text);
    {
        const auto reader = settled;
        EXPECT_FALSE(settled.takeIfLastReader());
    }
    const auto fromSettled = settled.takeIfLastReader();
    ASSERT_TRUE(fromSettled);
    EXPECT_EQ(*fromSettled, text);
    EXPECT_TRUE(kept.isSettled());

    EXPECT_FALSE(Single<std::string>::error(Failure("no")).takeIfLastReader());
    EXPECT_FALSE(Single<std::string>::create([](Single<std::string>::Emitter) {}).takeIfLastReader());
}

}  // namespace
}  // namespace tarvo::foundation::rx
