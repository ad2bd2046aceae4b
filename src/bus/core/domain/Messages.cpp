#include "bus/core/domain/MadeRequest.hpp"
#include "bus/core/domain/RequestMessage.hpp"
#include "bus/core/domain/ResponseMessage.hpp"
#include "foundation/RecyclingAllocator.hpp"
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

}  // namespace

std::int32_t ResponseMessage::hashCode() const {
    return combine(hashOf(id_), hashOf(result()), hashOf(error_));
}

std::string ResponseMessage::toString() const {
    return "ResponseMessage(id=" + textOrNull(id_) + ", result=" + textOrNull(result()) +
           ", error=" + (error_ ? error_->text() : std::string("null")) + ")";
}

// A request is one allocation: its fields, the handlers' emitter and the publisher's buffering
// emitter, and the stream source over the latter.
//
// The handlers' emitter never buffers (it is released from the start) and has one observer of
// its own, the relay, which passes each answer into the publisher's emitter; completing the
// handlers' emitter (complete(), or the publisher letting go) releases the publisher's one,
// which drops its observers without a notice: once the request has completed no answer can
// reach them, and publishers' callbacks usually hold the request itself to complete it. The
// publisher's emitter, disposed when its last observer lets go, completes the handlers' one.
//
// The relay is the handlers' emitter's first observer, kept in place: the observer list holds
// it without owning it, as the request holds both.
//
// Internal to the library: nothing of it is exported with RequestMessage.
struct __attribute__((visibility("hidden"))) RequestMessage::Block final
    : rx::Observable<ResponseMessage>::SourceBase {
    using State = rx::EmitterState<ResponseMessage>;
    using Slot = rx::ObserverList<ResponseMessage>::Slot;

    struct PublisherSide final : State {
        State* handlers = nullptr;
        void whenDisposed() override { handlers->complete(); }
    };

    struct HandlersSide final : State {
        State* publisher = nullptr;

    protected:
        // While the relay is the only observer, an answer its handler gave up moves on into the
        // publisher's emitter, which holds it back until the publisher subscribes; through the
        // relay it would be copied there.
        bool pass(ResponseMessage&& answer) override {
            if (disposed || observers.size() != 1) return State::pass(std::move(answer));
            publisher->next(std::move(answer));
            return true;
        }
    };

    Block(std::string id, std::optional<std::string> headers,
          std::optional<std::string> parameters)
        : fields{std::move(id), std::move(headers), std::move(parameters)},
          relay{rx::Observer<ResponseMessage>{
                    [this](const ResponseMessage& answer) { publisher.next(answer); },
                    {},
                    [this] { publisher.release(); }},
                true} {
        publisher.handlers = &handlers;
        handlers.publisher = &publisher;
        handlers.released = true;
        handlers.observers.add(std::shared_ptr<Slot>(std::shared_ptr<Slot>(), &relay));
    }

    rx::Disposable subscribe(rx::Observer<ResponseMessage>&& observer,
                             const std::shared_ptr<const SourceBase>& self) const override {
        auto owner = std::const_pointer_cast<SourceBase>(self);
        return rx::Emitter<ResponseMessage>::attach(
            std::shared_ptr<State>(std::move(owner), const_cast<PublisherSide*>(&publisher)),
            std::move(observer));
    }

    Fields fields;
    // The relay before the emitters: the handlers' observer list lets go of it when it goes.
    Slot relay;
    HandlersSide handlers;
    PublisherSide publisher;
};

RequestMessage::RequestMessage(std::string id, std::optional<std::string> headers,
                               std::optional<std::string> parameters)
    : RequestMessage(std::allocate_shared<Block>(foundation::RecyclingAllocator<Block>(),
                                                 std::move(id), std::move(headers),
                                                 std::move(parameters))) {}

// The stream's handle takes the block's reference over; only the emitter's adds one.
RequestMessage::RequestMessage(std::shared_ptr<Block>&& block)
    : fields_(&block->fields),
      emitter_(std::shared_ptr<Block::State>(block, &block->handlers)),
      observable_(std::shared_ptr<const Block::SourceBase>(std::move(block))) {}

void RequestMessage::complete() const { emitter_.onComplete(); }

bool RequestMessage::operator==(const RequestMessage& other) const {
    return fields_ == other.fields_ ||
           (id() == other.id() && headers() == other.headers() && parameters() == other.parameters());
}

std::int32_t RequestMessage::hashCode() const {
    return combine(foundation::text::textHash(id()), hashOf(headers()), hashOf(parameters()));
}

std::string RequestMessage::toString() const {
    return "RequestMessage(id=" + id() + ", headers=" + textOrNull(headers()) +
           ", parameters=" + textOrNull(parameters()) + ")";
}

// The fields are the request's own (its block is not const): only their reader is const.
RequestMessage MadeRequest::make(std::string id, std::optional<std::string> headers,
                                 std::optional<std::string> parameters) {
    RequestMessage request(std::move(id), std::move(headers), std::move(parameters));
    const_cast<RequestMessage::Fields*>(request.fields_)->idMade = true;
    return request;
}

RequestMessage MadeRequest::sameId(const RequestMessage& from, std::optional<std::string> headers,
                                   std::optional<std::string> parameters) {
    if (idMade(from)) return make(from.id(), std::move(headers), std::move(parameters));
    return RequestMessage(from.id(), std::move(headers), std::move(parameters));
}

}  // namespace tarvo::bus
