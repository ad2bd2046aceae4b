#include "appmanagement/model/core/domain/ApplicationList.hpp"

#include "foundation/Failure.hpp"
#include "foundation/record/Record.hpp"

#include <mutex>

namespace tarvo::appmanagement {

namespace record = foundation::record;

ApplicationList::ApplicationList() : ApplicationList(std::vector<App>()) {}

ApplicationList::ApplicationList(std::vector<App> apps)
    : state_(std::make_shared<State>(State{std::move(apps), {}, {}})) {}

ApplicationList ApplicationList::ofText(std::string json, std::string physicalId) {
    return ofText(foundation::SharedText(std::move(json)), std::move(physicalId));
}

ApplicationList ApplicationList::ofText(foundation::SharedText json, std::string physicalId) {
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

namespace {

using Outline = ApplicationList::Outline;

// The last list known by its text that was outlined, with its outline: the same cached list is
// answered request after request, and its records would otherwise be read for every request
// whose log lines are printed. Found by the text it shares (the one kept list answered again),
// else compared by the whole text, so an outline is only ever reused for the very text it was
// made of.
struct Outlined {
    foundation::SharedText json;
    std::string physicalId;
    std::shared_ptr<const Outline> outline;
};

class LastOutlined {
  public:
    std::shared_ptr<const Outline> find(const foundation::SharedText& json,
                                        const std::string& physicalId) {
        std::shared_ptr<const Outlined> last;
        {
            std::lock_guard lock(mutex_);
            last = last_;
        }
        if (!last || last->physicalId != physicalId) return nullptr;
        if (!last->json.sameAs(json) && *last->json != *json) return nullptr;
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

const foundation::SharedText& ApplicationList::writtenJson(
    const std::function<foundation::SharedText(const std::vector<App>&)>& write) const {
    State& s = *state_;
    if (!s.json) s.json = write(apps());
    return s.json;
}

std::int32_t ApplicationList::recordsHash() const {
    State& s = *state_;
    if (!s.recordsHash) s.recordsHash = record::hash(apps());
    return *s.recordsHash;
}

}  // namespace tarvo::appmanagement
