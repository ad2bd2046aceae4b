#pragma once

#include "sdktarvo/RequiresCxx20.hpp"

#include <cstddef>
#include <memory>
#include <vector>

#include "sdktarvo/foundation/rx/Observer.hpp"

namespace tarvo::foundation::rx {

// The observers of one stream, in the order they were attached.
//
// Re-entrant: an observer may attach or detach observers (itself included) while being
// notified. A notification goes to the observers attached when it started that are still
// attached when their turn comes; observers attached during it wait for the next one.
// Detached slots are swept once the outermost notification has finished.
//
// Most streams have one observer (a request's stream, a topic with one handler), so the first
// slot is held in place and the vector is used only from the second on.
template <class T>
class ObserverList {
public:
    struct Slot {
        Observer<T> observer;
        bool attached = true;
    };
    using SlotPtr = std::shared_ptr<Slot>;

    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;
    // A slot may outlive its list (a detach handle may hold it): its observer goes with the
    // list, so what the observer holds is not kept by the handle.
    ~ObserverList() {
        if (first_) first_->observer.reset();
        for (auto& slot : rest_) slot->observer.reset();
    }

    SlotPtr add(Observer<T> observer) {
        auto slot = std::make_shared<Slot>(Slot{std::move(observer), true});
        add(SlotPtr(slot));
        return slot;
    }

    // Attaches a slot its caller made: a slot allocated together with its detach handle, or
    // one kept inside a larger allocation and passed by a pointer that does not own it.
    void add(SlotPtr&& slot) {
        slot->attached = true;
        if (!first_) {
            first_ = std::move(slot);
        } else {
            rest_.push_back(std::move(slot));
        }
        ++live_;
    }

    // Returns whether the slot was attached.
    bool remove(const SlotPtr& slot) { return slot && remove(*slot); }
    bool remove(Slot& slot) {
        if (!slot.attached) return false;
        slot.attached = false;
        --live_;
        ++detached_;
        sweep();
        return true;
    }

    void clear() {
        if (first_) first_->attached = false;
        for (auto& slot : rest_) slot->attached = false;
        detached_ += live_;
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
        if (!first_) return;
        const std::size_t count = rest_.size();
        // No slot is dropped while a notification runs (sweeping waits for the outermost one to
        // finish), so the slots are used in place, without a counted handle each: an observer
        // detached meanwhile keeps its callback until then. `rest_` may grow meanwhile, so each
        // later slot is looked up by index when its turn comes.
        if (first_->attached) fn(first_->observer);
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = *rest_[i];
            if (slot.attached) fn(slot.observer);
        }
    }

private:
    // Drops detached slots, keeping the order; only outside notifications, so that indices
    // stay valid while one runs. Each dropped observer goes once its slot is out and the list
    // is whole again: what it holds may attach or detach others on its way out.
    //
    // Asked after every notification and change, and almost always with nothing to drop, so the
    // question is answered in place and the work is done out of line.
    void sweep() {
        if (depth_ == 0 && detached_ != 0) sweepDetached();
    }

    [[gnu::noinline]] void sweepDetached() {
        while (depth_ == 0 && detached_ != 0) {
            SlotPtr gone = takeDetached();
            if (!gone) return;
            gone->observer.reset();
        }
    }

    SlotPtr takeDetached() {
        if (first_ && !first_->attached) {
            --detached_;
            SlotPtr gone = std::move(first_);
            if (!rest_.empty()) {
                first_ = std::move(rest_.front());
                rest_.erase(rest_.begin());
            }
            return gone;
        }
        for (auto it = rest_.begin(); it != rest_.end(); ++it) {
            if (!(*it)->attached) {
                --detached_;
                SlotPtr gone = std::move(*it);
                rest_.erase(it);
                return gone;
            }
        }
        detached_ = 0;  // not reached: detached_ counts the detached slots still stored
        return nullptr;
    }

    SlotPtr first_;
    std::vector<SlotPtr> rest_;
    std::size_t live_ = 0;
    std::size_t detached_ = 0;  // stored but detached: what the next sweep drops
    int depth_ = 0;
};

}  // namespace tarvo::foundation::rx
