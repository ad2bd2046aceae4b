#include "foundation/rx/Emitter.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarvo::foundation::rx {
namespace {

// Records what an observer is told, as "n:<value>" and "complete".
struct Recorder {
    std::vector<std::string> seen;
    Observer<int> observer() {
        return Observer<int>{[this](const int& v) { seen.push_back("n:" + std::to_string(v)); },
                             {}, [this] { seen.push_back("complete"); }};
    }
};

TEST(Emitter, BacklogGoesOnceToTheFirstObserverOnly) {
    Emitter<int> emitter;
    emitter.onNext(1);
    emitter.onNext(2);
    Recorder first, second;
    emitter.attach(first.observer());
    EXPECT_EQ(first.seen, (std::vector<std::string>{"n:1", "n:2"}));
    emitter.attach(second.observer());
    EXPECT_TRUE(second.seen.empty());
    emitter.onNext(3);
    EXPECT_EQ(first.seen.back(), "n:3");
    EXPECT_EQ(second.seen, (std::vector<std::string>{"n:3"}));
}

// Counts its copies; moves are free.
struct Counted {
    explicit Counted(int v) : value(v) {}
    Counted(const Counted& other) : value(other.value) { ++copies; }
    Counted(Counted&&) noexcept = default;
    Counted& operator=(const Counted&) = delete;
    int value;
    static inline int copies = 0;
};

TEST(Emitter, ValuesGivenUpAreHeldBackWithoutACopy) {
    Counted::copies = 0;
    Emitter<Counted> emitter;
    emitter.onNext(Counted(1));
    emitter.onNext(Counted(2));
    emitter.onNext(Counted(3));
    std::vector<int> seen;
    emitter.attach(Observer<Counted>{[&](const Counted& c) { seen.push_back(c.value); }});
    emitter.onNext(Counted(4));  // released: observers read it in place
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Counted::copies, 0);
    emitter.onComplete();
    EXPECT_FALSE(emitter.onNext(Counted(5)));
}

TEST(Emitter, CompletingDisposesRunsTheActionOnceAndRefusesLaterValues) {
    int disposed = 0;
    Emitter<int> emitter(Disposable([&] { ++disposed; }));
    Recorder r;
    emitter.attach(r.observer());
    emitter.onComplete();
    emitter.onComplete();
    EXPECT_EQ(disposed, 1);
    EXPECT_TRUE(emitter.isCompleted());
    EXPECT_TRUE(emitter.isDisposed());
    EXPECT_FALSE(emitter.onNext(9));
    EXPECT_EQ(r.seen, (std::vector<std::string>{"complete"}));
}

TEST(Emitter, FirstObserverAfterCompletionGetsTheBacklogThenComplete) {
    Emitter<int> emitter;
    emitter.onNext(1);
    emitter.onComplete();
    Recorder r;
    auto handle = emitter.attach(r.observer());
    EXPECT_EQ(r.seen, (std::vector<std::string>{"n:1", "complete"}));
    EXPECT_TRUE(handle.isDisposed());
}

TEST(Emitter, DetachingTheLastObserverCompletes) {
    int disposed = 0;
    Emitter<int> emitter(Disposable([&] { ++disposed; }));
    Recorder a, b;
    auto ha = emitter.attach(a.observer());
    auto hb = emitter.attach(b.observer());
    ha.dispose();
    EXPECT_FALSE(emitter.isCompleted());
    hb.dispose();
    EXPECT_TRUE(emitter.isCompleted());
    EXPECT_EQ(disposed, 1);
    // The observer that let go is not told complete.
    EXPECT_TRUE(b.seen.empty());
}

TEST(Emitter, AnObserverMayDetachItselfAndEmitWhileNotified) {
    Emitter<int> emitter;
    std::vector<int> seen;
    Disposable self;
    emitter.attach(Observer<int>{[&](const int& v) {
        seen.push_back(v);
        if (v == 1) emitter.onNext(2);  // nested emission reaches every observer, in order
    }});
    self = emitter.attach(Observer<int>{[&](const int& v) {
        seen.push_back(100 + v);
        self.dispose();
    }});
    emitter.onNext(1);
    emitter.onNext(3);
    // The second observer let go during the nested emission, so the outer one skips it.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 102, 3}));
}

TEST(Emitter, AKeptHandleDoesNotKeepItsObserver) {
    // What keeps a handle is often what its observer holds: once the observer is detached, or
    // the emitter is gone, the observer goes although its handle is still kept.
    std::weak_ptr<int> detached, orphaned;
    Disposable first, second;
    {
        Emitter<int> emitter;
        auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
        detached = a;
        orphaned = b;
        first = emitter.attach(Observer<int>{[a](const int&) {}});
        second = emitter.attach(Observer<int>{[b](const int&) {}});
    }
    EXPECT_TRUE(orphaned.expired());
    EXPECT_TRUE(detached.expired());
    second.dispose();  // the emitter is gone: nothing to do

    Emitter<int> emitter;
    auto a = std::make_shared<int>(1);
    detached = a;
    Recorder other;
    auto otherHandle = emitter.attach(other.observer());
    first = emitter.attach(Observer<int>{[a](const int&) {}});
    a.reset();
    first.dispose();
    EXPECT_TRUE(detached.expired());
    EXPECT_FALSE(emitter.isCompleted());
    emitter.onNext(4);
    EXPECT_EQ(other.seen, (std::vector<std::string>{"n:4"}));
}

}  // namespace
}  // namespace tarvo::foundation::rx
