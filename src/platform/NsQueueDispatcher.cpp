/*
 * Posts blocks to a held dispatch queue, and hands out the main-thread dispatcher once its queue
 * passes a check; both throw a Failure when the queue is absent.
 */
#include "platform/NsQueueDispatcher.hpp"

#include "foundation/Failure.hpp"

namespace tarvo::platform {

void NsQueueDispatcher::dispatch(std::function<void()> block) const {
    if (!dispatchQueue_) throw foundation::Failure("NsQueueDispatcher has no dispatch queue");
    dispatchQueue_->post(std::move(block));
}

const NsQueueDispatcher& MainThreadDispatcher::get() const {
    const auto& queue = dispatcher_.dispatchQueue();
    // Null is tested first, as the next call dereferences the queue.
    if (!queue || !queue->isMainThread()) {
        throw foundation::Failure("IllegalThreadAccess",
                                  name_ + " may be read on the main thread only");
    }
    return dispatcher_;
}

}  // namespace tarvo::platform
