#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appmanagement/model/core/domain/App.hpp"
#include "foundation/SharedText.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::appmanagement {

// An application list as it travels from the use cases through the streams to the topics:
// shared and read-only, so that no step copies the records.
//
// A list may also carry its JSON text as the list writer writes it. A list answered from the
// cache is only that text (the cache stores what the writer wrote): its records are read from
// it the first time somebody asks for them, which the answer itself never does. Single-threaded,
// like the streams it travels in.
class ApplicationList {
  public:
    // The empty list.
    ApplicationList();
    explicit ApplicationList(std::vector<App> apps);
    // A list known by its text alone; its records, when read, get `physicalId`.
    static ApplicationList ofText(std::string json, std::string physicalId);
    // The same for a text kept elsewhere too: shared, not copied (a list kept in memory is
    // answered request after request, each answer sharing its text).
    static ApplicationList ofText(foundation::SharedText json, std::string physicalId);

    // What the log lines print of a list: how many records it has, and the start of their text
    // form (foundation::record::text of the records) with that form's full length in bytes.
    struct Outline {
        std::size_t count = 0;
        // The whole text form, or its first kHeadBytes bytes when it is longer: enough for
        // any log line that starts with a prefix and goes on with the text form to be cut as
        // the log cuts lines.
        std::string textHead;
        std::size_t textSize = 0;
        static constexpr std::size_t kHeadBytes = platform::kMaxLineBytes + 1;
    };

    // The records; read from the text on first use (none when the text cannot be read).
    const std::vector<App>& apps() const;
    // The records' count; a list known by its text reads its records for it only when its
    // outline is not known yet (see outline()).
    std::size_t size() const;
    // The outline, worked out on first use. For a list known by its text it comes from the last
    // list outlined when that list had the same text and `physicalId` (a list answered from the
    // cache request after request is read once, not per request); otherwise the records are read.
    const Outline& outline() const;
    bool empty() const;
    // The writer's text of the list, when the list carries it.
    const std::string* json() const;
    // The writer's text of the list, shared: the one it carries, else `write`'s of its records,
    // which the list carries from then on (a list kept and answered again is not written again,
    // and an answer carries the text without a copy).
    const foundation::SharedText& writtenJson(
        const std::function<foundation::SharedText(const std::vector<App>&)>& write) const;
    // foundation::record::hash of the records, worked out on first use.
    std::int32_t recordsHash() const;

  private:
    struct State {
        std::optional<std::vector<App>> apps;
        foundation::SharedText json;
        std::string physicalId;  // for records read from the text
        std::shared_ptr<const Outline> outline = nullptr;
        std::optional<std::int32_t> recordsHash = std::nullopt;
    };
    explicit ApplicationList(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace tarvo::appmanagement
