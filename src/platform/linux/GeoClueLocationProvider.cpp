#include "platform/linux/GeoClueLocationProvider.hpp"

#include <geoclue.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/LogLine.hpp"

namespace tarvo::platform {
namespace linux_impl {

enum class ClientState { notStarted, starting, running, refused, unavailable, inactive };

// The client and what it last said. GLib signals and the start's callback reach it by pointer
// (disconnected when released) or weakly (the start). Outside the anonymous namespace because
// the provider's state, a member type, derives from it.
struct GeoClueClient {
    ClientState client = ClientState::notStarted;
    GClueAccuracyLevel accuracy = GCLUE_ACCURACY_LEVEL_CITY;
    GCancellable* cancellable = nullptr;
    GClueSimple* simple = nullptr;
    std::optional<Coordinate> location;

    void readLocation() {
        GClueLocation* fix = simple ? gclue_simple_get_location(simple) : nullptr;
        if (fix)
            location = Coordinate{gclue_location_get_latitude(fix), gclue_location_get_longitude(fix)};
    }

    void release() {
        if (cancellable) {
            g_cancellable_cancel(cancellable);
            g_clear_object(&cancellable);
        }
        if (simple) {
            g_signal_handlers_disconnect_matched(simple, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                                 nullptr, this);
            if (GClueClient* client = gclue_simple_get_client(simple))
                g_signal_handlers_disconnect_matched(client, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                                     nullptr, this);
            g_clear_object(&simple);
        }
        location.reset();
    }
};

namespace {

namespace authorization = location_authorization;

void locationChanged(GObject*, GParamSpec*, gpointer data) {
    static_cast<GeoClueClient*>(data)->readLocation();
}

void activeChanged(GObject* client, GParamSpec*, gpointer data) {
    auto* state = static_cast<GeoClueClient*>(data);
    if (!gclue_client_get_active(GCLUE_CLIENT(client))) state->client = ClientState::inactive;
}

// Whether GeoClue's refusal says the user or the agent did not allow us.
bool isRefusal(const GError* error) {
    return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_ACCESS_DENIED) ||
           g_error_matches(error, G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED) ||
           (error->message && g_strstr_len(error->message, -1, "not allowed"));
}

}  // namespace

struct GeoClueLocationProvider::State : GeoClueClient {};

GeoClueLocationProvider::GeoClueLocationProvider() : state_(std::make_shared<State>()) {}

GeoClueLocationProvider::~GeoClueLocationProvider() { state_->release(); }

std::shared_ptr<GeoClueLocationProvider> GeoClueLocationProvider::shared() {
    static const auto provider = std::make_shared<GeoClueLocationProvider>();
    return provider;
}

namespace {

// One start of the client, reaching its provider's state weakly: a provider gone by then, or
// started again since, hears nothing.
struct PendingStart {
    std::weak_ptr<GeoClueClient> state;
    GCancellable* cancellable;  // this start's own reference
    std::string desktopId;
    bool retried = false;
    ~PendingStart() { g_object_unref(cancellable); }
};

void beginStart(std::unique_ptr<PendingStart> pending);

void startEnded(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingStart> pending(static_cast<PendingStart*>(data));
    GError* error = nullptr;
    GClueSimple* simple = gclue_simple_new_finish(result, &error);
    const auto state = pending->state.lock();
    if (!state || g_cancellable_is_cancelled(pending->cancellable)) {
        if (simple) g_object_unref(simple);
        if (error) g_error_free(error);
        return;
    }
    // GLib shares one system-bus connection among its clients, and a set-up that another
    // client cancelled fails for every client waiting on it: this start was not cancelled, so
    // it tries once more, on a connection of its own making.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) && !pending->retried) {
        g_error_free(error);
        pending->retried = true;
        beginStart(std::move(pending));
        return;
    }
    g_clear_object(&state->cancellable);
    if (!simple) {
        state->client = isRefusal(error) ? ClientState::refused : ClientState::unavailable;
        if (error) printLine("GeoClue: no location client: {}", error->message);
        else printLine("GeoClue: no location client: unknown error");
        if (error) g_error_free(error);
        return;
    }
    state->simple = simple;
    state->client = ClientState::running;
    g_signal_connect(simple, "notify::location", G_CALLBACK(locationChanged), state.get());
    if (GClueClient* client = gclue_simple_get_client(simple))
        g_signal_connect(client, "notify::active", G_CALLBACK(activeChanged), state.get());
    state->readLocation();
}

void beginStart(std::unique_ptr<PendingStart> pending) {
    const auto state = pending->state.lock();
    gclue_simple_new(pending->desktopId.c_str(), state->accuracy, pending->cancellable,
                     startEnded, pending.get());
    pending.release();  // startEnded owns it now
}

}  // namespace

void GeoClueLocationProvider::start(const std::string& desktopId) {
    if (state_->client == ClientState::starting || state_->client == ClientState::running) return;
    state_->release();
    state_->client = ClientState::starting;
    state_->cancellable = g_cancellable_new();
    beginStart(std::unique_ptr<PendingStart>(new PendingStart{
        state_, G_CANCELLABLE(g_object_ref(state_->cancellable)), desktopId}));
}

void GeoClueLocationProvider::stop() {
    state_->release();
    state_->client = ClientState::notStarted;
}

bool GeoClueLocationProvider::servicesEnabled() const {
    return state_->client != ClientState::unavailable && state_->client != ClientState::inactive;
}

std::int32_t GeoClueLocationProvider::authorizationStatus() const {
    switch (state_->client) {
        case ClientState::running: return authorization::authorizedWhenInUse;
        case ClientState::refused:
        case ClientState::inactive: return authorization::denied;
        default: return authorization::notDetermined;
    }
}

std::optional<Coordinate> GeoClueLocationProvider::lastKnownLocation() const {
    return state_->location;
}

void GeoClueLocationProvider::requestBestAccuracy() { state_->accuracy = GCLUE_ACCURACY_LEVEL_EXACT; }

bool GeoClueLocationProvider::starting() const { return state_->client == ClientState::starting; }

}  // namespace linux_impl

std::shared_ptr<LocationProvider> makePlatformLocationProvider() {
    return linux_impl::GeoClueLocationProvider::shared();
}

}  // namespace tarvo::platform
