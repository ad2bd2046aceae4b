#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appmanagement/model/core/domain/App.hpp"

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
    // Records and the text the writer wrote of them.
    ApplicationList(std::vector<App> apps, std::string json);
    // A list known by its text alone; its records, when read, get `physicalId`.
    static ApplicationList ofText(std::string json, std::string physicalId);

    // The records; read from the text on first use (none when the text cannot be read).
    const std::vector<App>& apps() const;
    std::size_t size() const { return apps().size(); }
    bool empty() const;
    // The writer's text of the list, when the list carries it.
    const std::string* json() const;
    // The same text for a list that is used up (it must carry one): moved out when this is the
    // list's only handle, so nobody can read it again; copied otherwise. Afterwards this handle
    // may only be destroyed or assigned.
    std::string takeJson() &&;

  private:
    struct State {
        std::optional<std::vector<App>> apps;
        std::optional<std::string> json;
        std::string physicalId;  // for records read from the text
    };
    explicit ApplicationList(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace tarvo::appmanagement
