/*
 * Makes screens from names through two maps: class name to factory, and storyboard to its scenes'
 * class names. A scene is resolved to a class name first and then goes through create(), so both
 * routes share the same checks and errors.
 */
#include "platform/ui/ScreenRegistry.hpp"

#include "foundation/MadeFailure.hpp"
#include "platform/ui/ViewController.hpp"

namespace tarvo::platform::ui {

using foundation::text::token;

// Registering a name again replaces its factory. An empty factory is accepted and makes the name
// known but not creatable.
void ScreenRegistry::registerScreen(std::string name, ScreenFactory factory) {
    screens_[std::move(name)] = std::move(factory);
}

bool ScreenRegistry::isRegistered(const std::string& name) const {
    return screens_.count(name) != 0;
}

bool ScreenRegistry::isCreatable(const std::string& name) const {
    auto it = screens_.find(name);
    return it != screens_.end() && it->second != nullptr;
}

std::shared_ptr<ViewController> ScreenRegistry::create(
    const std::string& name, const Coder& coder,
    std::shared_ptr<const ScreenEnvironment> env) const {
    auto it = screens_.find(name);
    if (it == screens_.end()) {
        throw foundation::madeFailure("ScreenFailure", "Unknown screen class {}", token(name));
    }
    // Kept apart from the unknown name so that the error tells which of the two happened; calling
    // an empty std::function would throw std::bad_function_call instead.
    if (!it->second) {
        throw foundation::madeFailure("ScreenFailure", "{} cannot be created by name", token(name));
    }
    return it->second(coder, std::move(env));
}

// Replaces the whole scene map of a storyboard with the same name, without merging. Class names
// are not checked here, so a wrong one surfaces only in instantiate().
void ScreenRegistry::addStoryboard(std::string name, std::map<std::string, std::string> scenes) {
    storyboards_[std::move(name)] = std::move(scenes);
}

bool ScreenRegistry::hasStoryboard(const std::string& name) const {
    return storyboards_.count(name) != 0;
}

std::shared_ptr<ViewController> ScreenRegistry::instantiate(
    const std::string& storyboard, const std::string& identifier,
    std::shared_ptr<const ScreenEnvironment> env) const {
    auto board = storyboards_.find(storyboard);
    if (board == storyboards_.end()) {
        throw foundation::madeFailure("ScreenFailure", "Could not find a storyboard named '{}'",
                                      token(storyboard));
    }
    auto scene = board->second.find(identifier);
    if (scene == board->second.end()) {
        throw foundation::madeFailure(
            "ScreenFailure",
            "Storyboard ({}) doesn't contain a view controller with identifier '{}'",
            token(storyboard), token(identifier));
    }
    // With "Main" mapping "start" to "StartScreen", asking for "Main" and "start" ends as
    // create("StartScreen").
    return create(scene->second, *Coder::empty(), std::move(env));
}

}  // namespace tarvo::platform::ui
