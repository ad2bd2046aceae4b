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
    // What log lines print of a list, each part worked out the first time a line asks for
    // it: the records' count, the shown form of the list's text and of its records' text form.
    // Every list made of one kept text may share one (see ofText), so that a list answered
    // request after request is read and masked once, not per request.
    struct Printed {
        std::optional<std::size_t> count;
        std::optional<platform::ShownValue> json;
        std::optional<platform::ShownValue> text;
    };

    // The empty list.
    ApplicationList();
    explicit ApplicationList(std::vector<App> apps);
    // A list known by its text alone; its records, when read, get `physicalId`.
    static ApplicationList ofText(std::string json, std::string physicalId);
    // The same for a text kept elsewhere too: shared, not copied (a list kept in memory is
    // answered request after request, each answer sharing its text). `printed`, when given,
    // is what the lines print of that text, kept with it.
    static ApplicationList ofText(foundation::SharedText json, std::string physicalId,
                                  std::shared_ptr<Printed> printed = nullptr);

    // The records; read from the text on first use (none when the text cannot be read).
    const std::vector<App>& apps() const;
    // The records' count; a list known by its text reads its records for it only when its
    // printed count is not known yet.
    std::size_t size() const;
    bool empty() const;
    // The writer's text of the list, when the list carries it.
    const std::string* json() const;
    // The writer's text of the list, shared: the one it carries, else `write`'s of its records,
    // which the list carries from then on (a list kept and answered again is not written again,
    // and an answer carries the text without a copy).
    const foundation::SharedText& writtenJson(
        const std::function<foundation::SharedText(const std::vector<App>&)>& write) const;
    // How a log line shows `writtenJson(write)` (outside JSON), masked on first use.
    const platform::ShownValue& shownJson(
        const std::function<foundation::SharedText(const std::vector<App>&)>& write) const;
    // How a log line shows the records' text form ("[App(...), ...]"), made on first use.
    const platform::ShownValue& shownText() const;
    // foundation::record::hash of the records, worked out on first use.
    std::int32_t recordsHash() const;

  private:
    struct State {
        std::optional<std::vector<App>> apps;
        foundation::SharedText json;
        std::string physicalId;                      // for records read from the text
        std::shared_ptr<Printed> printed = nullptr;  // made on first use when not shared
        std::optional<std::int32_t> recordsHash = std::nullopt;
    };
    Printed& printed() const;
    explicit ApplicationList(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace tarvo::appmanagement
