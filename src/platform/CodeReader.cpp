/*
 * Reads codes from camera frames on a dedicated thread. A frame enters through submit(), is
 * decoded for the wanted types, and its detections are posted to the main queue, where the
 * delegate hears them. There is a single slot for a frame: while one waits or is being decoded,
 * further ones are refused, so a slow decoder skips frames instead of building a backlog. The
 * mutex guards the slot, the flags and the types, while the delegate stays on the main thread and
 * needs no lock.
 */
#include "platform/CodeReader.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "foundation/Failure.hpp"
#include "platform/LogLine.hpp"

namespace tarvo::platform {

std::string_view codeTypeName(CodeType type) {
    switch (type) {
        case CodeType::upce: return "UPC-E";
        case CodeType::code39: return "Code 39";
        case CodeType::code39Mod43: return "Code 39 mod 43";
        case CodeType::code93: return "Code 93";
        case CodeType::code128: return "Code 128";
        case CodeType::ean8: return "EAN-8";
        case CodeType::ean13: return "EAN-13";
        case CodeType::aztec: return "Aztec";
        case CodeType::pdf417: return "PDF417";
        case CodeType::itf14: return "ITF-14";
        case CodeType::dataMatrix: return "Data Matrix";
        case CodeType::interleaved2of5: return "Interleaved 2 of 5";
        case CodeType::qr: return "QR";
    }
    return "unknown";
}

// Smallest upright rectangle around the corners, as origin and size: (2,1), (6,2), (5,5), (1,4)
// give origin (1,1), width 5 and height 4.
ui::Rect CodeDetection::bounds() const {
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

// The worker thread and what it shares with the submitting threads. Queued deliveries reach it
// weakly, so those that come after the reader's end are dropped.
struct CodeReader::Worker {
    Worker(std::shared_ptr<MainQueue> queue, std::shared_ptr<const CodeDecoder> codeDecoder)
        : mainQueue(std::move(queue)), decoder(std::move(codeDecoder)) {}

    bool submit(CameraFrame frame) {
        {
            std::lock_guard lock(mutex);
            if (busy || stopping || !frame) return false;
            // Set here and not by the worker, so a second frame arriving before the thread wakes
            // is already refused.
            busy = true;
            pending = std::move(frame);
        }
        wake.notify_one();
        return true;
    }

    // Worker thread: one frame at a time until the reader ends.
    void run(std::weak_ptr<Worker> self) {
        bool codesSeen = false;
        for (;;) {
            CameraFrame frame;
            std::vector<CodeType> wanted;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || pending; });
                if (stopping) return;
                frame = std::move(pending);
                // The wait above tests this slot, so it must be empty before the next round.
                pending.reset();
                // Copied under the lock: a setTypes() during decoding takes effect from the next
                // frame taken.
                wanted = types;
            }
            std::vector<CodeDetection> found;
            // With no types wanted the decoder is not called, and the empty list still clears
            // codes reported earlier. A decoder that throws has the same effect.
            if (!wanted.empty()) {
                try {
                    found = decoder->decode(*frame, wanted);
                } catch (...) {
                    printError("CodeReader: decoding failed: {}", foundation::Failure::fromCurrentException());
                }
            }
            // Every list with codes, and one empty list when the codes are gone.
            if (!found.empty() || codesSeen) {
                // Results A, A, none, none post three lists: A, A and one empty; the last adds
                // nothing.
                codesSeen = !found.empty();
                mainQueue->post([self, found = std::move(found)] {
                    if (const auto worker = self.lock()) worker->tell(found);
                });
            }
            std::lock_guard lock(mutex);
            // Cleared after the post, so once idle() is true the frame's delivery, if it has one,
            // is already queued.
            busy = false;
        }
    }

    // Main thread.
    void tell(const std::vector<CodeDetection>& found) {
        if (!delegate) return;
        const auto current = delegate;  // the delegate may replace itself
        try {
            current(found);
        } catch (...) {
            printError("CodeReader: the delegate failed: {}", foundation::Failure::fromCurrentException());
        }
    }

    const std::shared_ptr<MainQueue> mainQueue;
    const std::shared_ptr<const CodeDecoder> decoder;
    Delegate delegate;  // main thread only

    std::mutex mutex;
    std::condition_variable wake;
    CameraFrame pending;
    bool busy = false;  // a frame waits or is being decoded
    bool stopping = false;
    std::vector<CodeType> types;
    std::thread thread;
};

CodeReader::CodeReader(std::shared_ptr<MainQueue> mainQueue,
                       std::shared_ptr<const CodeDecoder> decoder)
    : worker_(std::make_shared<Worker>(std::move(mainQueue), std::move(decoder))) {
    // The thread gets a plain pointer and a weak one, so it does not keep the worker alive; the
    // destructor's join keeps that pointer valid.
    worker_->thread = std::thread(&Worker::run, worker_.get(), std::weak_ptr<Worker>(worker_));
}

CodeReader::~CodeReader() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    worker_->wake.notify_one();
    // Waits for a decode under way; a frame still in the slot is dropped.
    worker_->thread.join();
}

// Keeps the first of each repeated type, in the order given: QR, EAN-8, QR becomes QR, EAN-8. An
// empty list turns decoding off.
void CodeReader::setTypes(std::span<const CodeType> types) {
    std::vector<CodeType> unique;
    for (auto type : types)
        if (std::find(unique.begin(), unique.end(), type) == unique.end()) unique.push_back(type);
    std::lock_guard lock(worker_->mutex);
    worker_->types = std::move(unique);
}

void CodeReader::setDelegate(Delegate delegate) { worker_->delegate = std::move(delegate); }

bool CodeReader::submit(CameraFrame frame) { return worker_->submit(std::move(frame)); }

bool CodeReader::idle() const {
    std::lock_guard lock(worker_->mutex);
    return !worker_->busy;
}

std::uint64_t CodeReader::attach(Camera& camera) {
    // Held weakly, so an observer left on the camera after the reader's end does nothing. The id
    // returned is what removeFrameObserver takes.
    return camera.addFrameObserver([weak = std::weak_ptr<Worker>(worker_)](const CameraFrame& f) {
        if (const auto worker = weak.lock()) worker->submit(f);
    });
}

}  // namespace tarvo::platform
