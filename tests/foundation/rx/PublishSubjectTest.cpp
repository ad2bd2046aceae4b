/*
 * Checks that a subject passes each value only to those subscribed at that moment, and that filter
 * drops values on the way.
 */
#include "foundation/rx/PublishSubject.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo::foundation::rx {
namespace {

TEST(PublishSubject, HotWithoutBuffering) {
    PublishSubject<int> subject;
    subject.onNext(1);  // nobody listens: lost
    std::vector<int> seen;
    auto handle = subject.subscribe(nextOnly<int>([&](const int& v) { seen.push_back(v); }));
    subject.onNext(2);
    handle.dispose();
    subject.onNext(3);
    EXPECT_EQ(seen, (std::vector<int>{2}));
    EXPECT_FALSE(subject.hasObservers());
}

TEST(PublishSubject, ObserversChangedDuringADeliveryAffectOnlyLaterOnes) {
    PublishSubject<int> subject;
    std::vector<std::string> seen;
    // Declared ahead of the first observer, whose lambda captures it by reference, and assigned
    // before the first value is sent.
    Disposable second;
    // The returned handle is dropped, yet the observer still hears both values: letting a handle
    // go does not unsubscribe.
    subject.subscribe(nextOnly<int>([&](const int& v) {
        seen.push_back("a" + std::to_string(v));
        if (v == 1) {
            second.dispose();  // removed before its turn: skipped
            // Subscribed while 1 is being delivered, so its first value is 2 and no "c1" appears.
            subject.subscribe(nextOnly<int>([&](const int& w) { seen.push_back("c" + std::to_string(w)); }));
        }
    }));
    second = subject.subscribe(nextOnly<int>([&](const int& v) { seen.push_back("b" + std::to_string(v)); }));
    subject.onNext(1);
    subject.onNext(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "c2"}));
}

TEST(Observable, FilterPassesOnlyMatchingValues) {
    PublishSubject<int> subject;
    std::vector<int> seen;
    // The filtered observable is a temporary, but the subscription outlives it.
    subject.asObservable()
        .filter([](const int& v) { return v % 2 == 0; })
        .subscribe([&](const int& v) { seen.push_back(v); });
    for (int i = 1; i <= 5; ++i) subject.onNext(i);
    EXPECT_EQ(seen, (std::vector<int>{2, 4}));
}

}  // namespace
}  // namespace tarvo::foundation::rx
