/*
 * Works out the parts of a list on demand and keeps them. A list starts from records or from text,
 * and the missing side is made when first needed: apps() reads the text, writtenJson() has the
 * records written. Copies of a list share one State, so the const methods fill it for all of them.
 * What log lines print lies in Printed, which separate lists of one text can share too.
 */
#include "appmanagement/model/core/domain/ApplicationList.hpp"

#include "foundation/Failure.hpp"
#include "foundation/record/Record.hpp"

namespace tarvo::appmanagement {

namespace record = foundation::record;

ApplicationList::ApplicationList() : ApplicationList(std::vector<App>()) {}

ApplicationList::ApplicationList(std::vector<App> apps)
    : state_(std::make_shared<State>(State{std::move(apps), {}, {}})) {}

ApplicationList ApplicationList::ofText(std::string json, std::string physicalId) {
    return ofText(foundation::SharedText(std::move(json)), std::move(physicalId));
}

// `json` must hold a text: with no records beside it, apps() and empty() dereference it directly.
ApplicationList ApplicationList::ofText(foundation::SharedText json, std::string physicalId,
                                        std::shared_ptr<Printed> printed) {
    return ApplicationList(std::make_shared<State>(
        State{std::nullopt, std::move(json), std::move(physicalId), std::move(printed)}));
}

const std::vector<App>& ApplicationList::apps() const {
    State& s = *state_;
    if (!s.apps) {
        try {
            s.apps = record::read<std::vector<App>>(*s.json, record::Mode::Lenient);
        } catch (const foundation::Failure&) {
            // An empty vector rather than nullopt, so a text that cannot be read is tried once and
            // counts as 0 records.
            s.apps.emplace();  // only the log lines read these records; the answer is the text
        }
        for (App& app : *s.apps) app.physicalId = s.physicalId;
        // Lists of the same kept text share their printed count: once one of them has read
        // the records, the next one's count line must not read the text again.
        printed().count = s.apps->size();
    }
    return *s.apps;
}

ApplicationList::Printed& ApplicationList::printed() const {
    if (!state_->printed) state_->printed = std::make_shared<Printed>();
    return *state_->printed;
}

std::size_t ApplicationList::size() const {
    if (state_->apps) return state_->apps->size();
    // This reference stays good across apps(), which sets the same count through printed(): a
    // Printed once made is not replaced.
    auto& count = printed().count;
    if (!count) count = apps().size();
    return *count;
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
    // `write` runs only when there is no text yet, so a later call with another writer still gets
    // the first text.
    if (!s.json) s.json = write(apps());
    return s.json;
}

const platform::ShownValue& ApplicationList::shownJson(
    const std::function<foundation::SharedText(const std::vector<App>&)>& write) const {
    auto& shown = printed().json;
    if (!shown) shown.emplace(platform::json(*writtenJson(write)));
    return *shown;
}

const platform::ShownValue& ApplicationList::shownText() const {
    auto& shown = printed().text;
    if (!shown) shown.emplace(record::textForm(apps()));
    return *shown;
}

std::int32_t ApplicationList::recordsHash() const {
    State& s = *state_;
    // Kept in State, not in Printed: copies of this list reuse it, other lists of the same text do
    // not.
    if (!s.recordsHash) s.recordsHash = record::hash(apps());
    return *s.recordsHash;
}

}  // namespace tarvo::appmanagement
