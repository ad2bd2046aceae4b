#include "appmanagement/catalogue/core/userhistory/FirstValue.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarvo::appmanagement {
namespace {

using foundation::rx::Emitter;
using foundation::rx::Observable;

// The ports' streams never complete: an observer that stayed attached would keep what it
// captured for as long as the stream lives.
TEST(FirstValueTest, TakesOneValueAndLetsGoOfItsCallback) {
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "value before subscribing" : "value after subscribing");
        Emitter<int> source;
        auto captured = std::make_shared<std::vector<int>>();
        std::weak_ptr<std::vector<int>> watch = captured;
        if (before) source.onNext(1);
        onFirstValue(Observable<int>::fromEmitter(source),
                     [captured](const int& v) { captured->push_back(v); });
        auto seen = captured;
        captured.reset();
        if (!before) source.onNext(1);
        source.onNext(2);
        EXPECT_EQ(*seen, std::vector<int>{1});
        seen.reset();
        EXPECT_TRUE(watch.expired());
        EXPECT_FALSE(source.hasObservers());
    }
}

}  // namespace
}  // namespace tarvo::appmanagement
