#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/rx/Observer.hpp"

namespace tarvo::foundation::rx {

// The observers of one stream, in the order they were attached.
//
// Re-entrant: an observer may attach or detach observers (itself included) while being
// notified. A notification goes to the observers attached when it started that are still
// attached when their turn comes; observers attached during it wait for the next one.
// Detached slots are swept once the outermost notification has finished.
template <class T>
class ObserverList {
public:
    struct Slot {
        Observer<T> observer;
        bool attached = true;
    };
    using SlotPtr = std::shared_ptr<Slot>;

    SlotPtr add(Observer<T> observer) {
        slots_.push_back(std::make_shared<Slot>(Slot{std::move(observer), true}));
        ++live_;
        return slots_.back();
    }

    // Returns whether the slot was attached.
    bool remove(const SlotPtr& slot) {
        if (!slot || !slot->attached) return false;
        slot->attached = false;
        --live_;
        sweep();
        return true;
    }

    void clear() {
        for (auto& slot : slots_) slot->attached = false;
        live_ = 0;
        sweep();
    }

    bool empty() const { return live_ == 0; }
    std::size_t size() const { return live_; }

    // Calls fn(observer) for every attached observer, in attach order.
    template <class Fn>
    void forEach(Fn&& fn) {
        ++depth_;
        struct Guard {
            ObserverList* list;
            ~Guard() {
                --list->depth_;
                list->sweep();
            }
        } guard{this};
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            SlotPtr slot = slots_[i];  // keeps the callback alive while it runs
            if (slot->attached) fn(slot->observer);
        }
    }

private:
    void sweep() {
        if (depth_ != 0 || live_ == slots_.size()) return;
        slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                                    [](const SlotPtr& slot) { return !slot->attached; }),
                     slots_.end());
    }

    std::vector<SlotPtr> slots_;
    std::size_t live_ = 0;
    int depth_ = 0;
};

}  // namespace tarvo::foundation::rx
