#include "appmanagement/model/core/domain/ApplicationList.hpp"

#include "foundation/Failure.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

ApplicationList::ApplicationList() : ApplicationList(std::vector<App>()) {}

ApplicationList::ApplicationList(std::vector<App> apps)
    : state_(std::make_shared<State>(State{std::move(apps), std::nullopt, {}})) {}

ApplicationList::ApplicationList(std::vector<App> apps, std::string json)
    : state_(std::make_shared<State>(State{std::move(apps), std::move(json), {}})) {}

ApplicationList ApplicationList::ofText(std::string json, std::string physicalId) {
    return ApplicationList(
        std::make_shared<State>(State{std::nullopt, std::move(json), std::move(physicalId)}));
}

const std::vector<App>& ApplicationList::apps() const {
    State& s = *state_;
    if (!s.apps) {
        try {
            s.apps = record::read<std::vector<App>>(*s.json, record::Mode::Lenient);
        } catch (const foundation::Failure&) {
            s.apps.emplace();  // only the log lines read these records; the answer is the text
        }
        for (App& app : *s.apps) app.physicalId = s.physicalId;
    }
    return *s.apps;
}

bool ApplicationList::empty() const {
    // Texts are written compactly: an empty list is "[]".
    if (!state_->apps) return *state_->json == "[]";
    return state_->apps->empty();
}

const std::string* ApplicationList::json() const {
    return state_->json ? &*state_->json : nullptr;
}

std::string ApplicationList::takeJson() && {
    std::shared_ptr<State> state = std::move(state_);
    if (state.use_count() != 1) return *state->json;
    return std::move(*state->json);
}

}  // namespace tarvo::appmanagement
