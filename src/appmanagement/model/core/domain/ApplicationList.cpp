#include "appmanagement/model/core/domain/ApplicationList.hpp"

#include "foundation/Failure.hpp"
#include "foundation/record/Record.hpp"

#include <mutex>

namespace tarvo::appmanagement {

namespace record = foundation::record;

ApplicationList::ApplicationList() : ApplicationList(std::vector<App>()) {}

ApplicationList::ApplicationList(std::vector<App> apps)
    : state_(std::make_shared<State>(State{std::move(apps), nullptr, false, {}})) {}

ApplicationList::ApplicationList(std::vector<App> apps, std::string json)
    : state_(std::make_shared<State>(
          State{std::move(apps), std::make_shared<std::string>(std::move(json)), true, {}})) {}

ApplicationList ApplicationList::ofText(std::string json, std::string physicalId) {
    return ApplicationList(
        std::make_shared<State>(State{std::nullopt, std::make_shared<std::string>(std::move(json)),
                                      true, std::move(physicalId)}));
}

ApplicationList ApplicationList::ofText(std::shared_ptr<const std::string> json,
                                        std::string physicalId) {
    return ApplicationList(std::make_shared<State>(
        State{std::nullopt, std::move(json), false, std::move(physicalId)}));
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

namespace {

using Outline = ApplicationList::Outline;

// The last list known by its text that was outlined, with its outline: the same cached list is
// answered request after request, and its records would otherwise be read for every request
// whose log lines are printed. Found by the text it shares (the one kept list answered again),
// else compared by the whole text, so an outline is only ever reused for the very text it was
// made of.
struct Outlined {
    std::shared_ptr<const std::string> json;
    std::string physicalId;
    std::shared_ptr<const Outline> outline;
};

class LastOutlined {
  public:
    std::shared_ptr<const Outline> find(const std::shared_ptr<const std::string>& json,
                                        const std::string& physicalId) {
        std::shared_ptr<const Outlined> last;
        {
            std::lock_guard lock(mutex_);
            last = last_;
        }
        if (!last || last->physicalId != physicalId) return nullptr;
        if (last->json != json && *last->json != *json) return nullptr;
        return last->outline;
    }
    void keep(std::shared_ptr<const Outlined> outlined) {
        std::lock_guard lock(mutex_);
        last_ = std::move(outlined);
    }

  private:
    std::mutex mutex_;
    std::shared_ptr<const Outlined> last_;
};

LastOutlined& lastOutlined() {
    static LastOutlined* instance = new LastOutlined();  // never destroyed: lists may outlive it
    return *instance;
}

std::shared_ptr<const Outline> outlineOf(const std::vector<App>& apps) {
    auto outline = std::make_shared<Outline>();
    outline->count = apps.size();
    std::string text = record::text(apps);
    outline->textSize = text.size();
    if (text.size() > Outline::kHeadBytes) text.resize(Outline::kHeadBytes);
    outline->textHead = std::move(text);
    return outline;
}

}  // namespace

std::size_t ApplicationList::size() const {
    if (state_->apps) return state_->apps->size();
    return outline().count;
}

const ApplicationList::Outline& ApplicationList::outline() const {
    State& s = *state_;
    if (s.outline) return *s.outline;
    if (!s.apps) s.outline = lastOutlined().find(s.json, s.physicalId);
    if (s.outline) return *s.outline;
    const bool fromText = !s.apps;
    s.outline = outlineOf(apps());
    if (fromText) {
        lastOutlined().keep(
            std::make_shared<const Outlined>(Outlined{s.json, s.physicalId, s.outline}));
    }
    return *s.outline;
}

bool ApplicationList::empty() const {
    // Texts are written compactly: an empty list is "[]".
    if (!state_->apps) return *state_->json == "[]";
    return state_->apps->empty();
}

const std::string* ApplicationList::json() const {
    return state_->json ? &*state_->json : nullptr;
}

const std::string& ApplicationList::writtenJson(
    const std::function<std::string(const std::vector<App>&)>& write) const {
    State& s = *state_;
    if (!s.json) {
        s.json = std::make_shared<std::string>(write(apps()));
        s.ownJson = true;
    }
    return *s.json;
}

std::int32_t ApplicationList::recordsHash() const {
    State& s = *state_;
    if (!s.recordsHash) s.recordsHash = record::hash(apps());
    return *s.recordsHash;
}

std::string ApplicationList::takeJson() && {
    std::shared_ptr<State> state = std::move(state_);
    if (state.use_count() != 1 || !state->ownJson || state->json.use_count() != 1) {
        return *state->json;
    }
    // The last handle of a text made non-const here: nobody can read it again.
    return std::move(const_cast<std::string&>(*state->json));
}

}  // namespace tarvo::appmanagement
