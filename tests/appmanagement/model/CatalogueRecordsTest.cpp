#include <gtest/gtest.h>

#include "appmanagement/model/adapter/AppImpl.hpp"
#include "appmanagement/model/adapter/RecordMAImpl.hpp"
#include "appmanagement/model/adapter/RequestBus.hpp"
#include "appmanagement/model/adapter/State.hpp"
#include "appmanagement/model/core/domain/ResponseBoolean.hpp"

namespace tarvo::appmanagement {
namespace {

using record::Mode;

TEST(Smoke, State) {
    State s("a", "b");
    EXPECT_EQ(record::write(s), R"({"id":"a","data":"b"})");
    EXPECT_EQ(s.toString(), "State(id=a, data=b)");
    EXPECT_EQ(record::read<State>(R"({"id":"a","data":"b"})"), s);
    AppImpl app("x", "y");
    EXPECT_EQ(record::write(app), R"({"id":"x","name":"y","logo":"","url":"","installed":true,"category":""})");
    ResponseBoolean r(true);
    EXPECT_TRUE(r.toString().starts_with("com.orvalis.microapps.appmanagement.core.domain.ResponseBoolean@"));
}

}  // namespace
}  // namespace tarvo::appmanagement
