#include "bus/core/domain/RequestMessage.hpp"
#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/text/TextHash.hpp"

namespace tarvo::bus {

namespace {

std::int32_t hashOf(const std::optional<std::string>& text) {
    return text ? foundation::text::textHash(*text) : 0;
}

std::int32_t hashOf(const std::optional<Failure>& failure) {
    if (!failure) return 0;
    const auto id = static_cast<std::uint64_t>(failure->identity());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(id ^ (id >> 32)));
}

// 31 x (31 x h1 + h2) + h3 in wrapping 32-bit arithmetic.
std::int32_t combine(std::int32_t h1, std::int32_t h2, std::int32_t h3) {
    std::uint32_t h = static_cast<std::uint32_t>(h1);
    h = 31u * h + static_cast<std::uint32_t>(h2);
    h = 31u * h + static_cast<std::uint32_t>(h3);
    return static_cast<std::int32_t>(h);
}

const std::string& textOrNull(const std::optional<std::string>& text) {
    static const std::string null = "null";
    return text ? *text : null;
}

// Building a request: the handlers' emitter, a finishing handle that completes it, and the
// publisher's stream over an inner buffering emitter fed by a forwarding observer. Attaching
// the forwarding observer releases `emitter` at once, so all buffering happens in the inner
// emitter, whose disposal (its last observer let go) completes the request.
struct Streams {
    rx::Emitter<ResponseMessage> emitter;
    rx::Disposable disposable;
    rx::Observable<ResponseMessage> observable;
};

Streams makeStreams() {
    rx::Emitter<ResponseMessage> emitter;
    // Weak, so the publisher's side does not keep the handlers' side alive: the request is
    // freed when nobody holds it any more, whoever subscribed.
    rx::Disposable disposable([weakEmitter = emitter.weak()] {
        if (auto target = weakEmitter.lock()) target->onComplete();
    });
    rx::Emitter<ResponseMessage> inner(disposable);
    // Where the forwarding observer delivers. While somebody observes the publisher's stream,
    // the handlers' side holds it, so the answers reach that observer whether or not the
    // publisher kept its request; before that it is held weakly, and answers nobody can read
    // any more are dropped. Once the request has completed no answer can reach the publisher's
    // observers, so they are let go without a notice: publishers' callbacks usually hold the
    // request itself to complete it.
    struct Target {
        rx::Emitter<ResponseMessage>::Weak weak;
        std::optional<rx::Emitter<ResponseMessage>> held;
        std::optional<rx::Emitter<ResponseMessage>> lock() const {
            return held ? held : weak.lock();
        }
    };
    auto target = std::make_shared<Target>(Target{inner.weak(), std::nullopt});
    emitter.attach(rx::Observer<ResponseMessage>{
        [target](const ResponseMessage& answer) {
            if (auto inner = target->lock()) inner->onNext(answer);
        },
        {},
        [target] {
            auto inner = target->lock();
            target->held.reset();
            if (inner) inner->release();
        }});
    rx::Observable<ResponseMessage> observable(
        [inner, weakTarget = std::weak_ptr<Target>(target)](rx::Observer<ResponseMessage> o) {
            rx::Disposable handle = inner.attach(std::move(o));
            auto target = weakTarget.lock();
            if (target && inner.hasObservers()) target->held = inner;
            return handle;
        });
    return Streams{emitter, disposable, observable};
}

}  // namespace

std::int32_t ResponseMessage::hashCode() const {
    return combine(hashOf(id_), hashOf(result_), hashOf(error_));
}

std::string ResponseMessage::toString() const {
    return "ResponseMessage(id=" + textOrNull(id_) + ", result=" + textOrNull(result_) +
           ", error=" + (error_ ? error_->text() : std::string("null")) + ")";
}

RequestMessage::RequestMessage(std::string id, std::optional<std::string> headers,
                               std::optional<std::string> parameters) {
    Streams streams = makeStreams();
    data_ = std::make_shared<const Data>(Data{std::move(id), std::move(headers),
                                              std::move(parameters), std::move(streams.emitter),
                                              std::move(streams.disposable),
                                              std::move(streams.observable)});
}

void RequestMessage::complete() const {
    if (data_->emitter.isCompleted()) return;
    data_->disposable.dispose();
}

bool RequestMessage::operator==(const RequestMessage& other) const {
    return data_ == other.data_ ||
           (id() == other.id() && headers() == other.headers() && parameters() == other.parameters());
}

std::int32_t RequestMessage::hashCode() const {
    return combine(foundation::text::textHash(id()), hashOf(headers()), hashOf(parameters()));
}

std::string RequestMessage::toString() const {
    return "RequestMessage(id=" + id() + ", headers=" + textOrNull(headers()) +
           ", parameters=" + textOrNull(parameters()) + ")";
}

}  // namespace tarvo::bus
