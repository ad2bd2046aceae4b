#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/Coder.hpp"

namespace tarvo::platform::ui {

class ViewController;
struct ScreenEnvironment;

using ScreenFactory = std::function<std::shared_ptr<ViewController>(
    const Coder& coder, std::shared_ptr<const ScreenEnvironment> environment)>;

// Screen classes by their plain names, and the host's storyboards, whose scenes name those
// classes. A class registered without a factory is known but cannot be created by name: only
// the library's own factory makes it.
class ScreenRegistry {
  public:
    void registerScreen(std::string name, ScreenFactory factory);
    bool isRegistered(const std::string& name) const;
    bool isCreatable(const std::string& name) const;

    // A new screen of the named class built from `coder`. Throws a Failure for a name that is
    // not registered or not creatable.
    std::shared_ptr<ViewController> create(const std::string& name, const Coder& coder,
                                           std::shared_ptr<const ScreenEnvironment> env) const;

    // A host storyboard: scene identifier -> class name.
    void addStoryboard(std::string name, std::map<std::string, std::string> scenes);
    bool hasStoryboard(const std::string& name) const;
    // A new screen for the scene, made from an empty coder. Throws a Failure when the
    // storyboard or the scene is missing, or the scene's class cannot be made.
    std::shared_ptr<ViewController> instantiate(const std::string& storyboard,
                                                const std::string& identifier,
                                                std::shared_ptr<const ScreenEnvironment> env) const;

  private:
    std::map<std::string, ScreenFactory> screens_;
    std::map<std::string, std::map<std::string, std::string>> storyboards_;
};

}  // namespace tarvo::platform::ui
