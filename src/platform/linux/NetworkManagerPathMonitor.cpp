// The network path on Linux, from NetworkManager: the devices of its primary connection.
#include <NetworkManager.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/LogLine.hpp"
#include "platform/PathMonitor.hpp"

namespace tarvo::platform {
namespace {

// These words go only into the description. The flags in pathOf test the same device types on
// their own, so a new kind has to be added in both places.
const char* kindOf(NMDeviceType type) {
    switch (type) {
        case NM_DEVICE_TYPE_WIFI: return "wifi";
        case NM_DEVICE_TYPE_MODEM: return "cellular";
        case NM_DEVICE_TYPE_ETHERNET: return "wired";
        default: return "other";
    }
}

// The path of `client`'s primary connection: the kinds of its devices and a description such
// as "satisfied (Casa: wifi)"; "unsatisfied" without one.
NetworkPath pathOf(NMClient* client) {
    NetworkPath path;
    NMActiveConnection* primary = nm_client_get_primary_connection(client);
    if (!primary) {
        path.description = "unsatisfied";
        return path;
    }
    std::string kinds;
    // The array belongs to the connection, so it is not freed here. It may be null, which leaves
    // all flags as they were and the list of kinds empty.
    if (const GPtrArray* devices = nm_active_connection_get_devices(primary)) {
        for (guint i = 0; i < devices->len; ++i) {
            const NMDeviceType type =
                nm_device_get_device_type(NM_DEVICE(g_ptr_array_index(devices, i)));
            path.usesWifi = path.usesWifi || type == NM_DEVICE_TYPE_WIFI;
            path.usesCellular = path.usesCellular || type == NM_DEVICE_TYPE_MODEM;
            path.usesWired = path.usesWired || type == NM_DEVICE_TYPE_ETHERNET;
            kinds += std::string(kinds.empty() ? "" : ", ") + kindOf(type);
        }
    }
    const char* id = nm_active_connection_get_id(primary);
    // A connection "Office" over wifi and ethernet reads "satisfied (Office: wifi, wired)", and
    // without devices "satisfied (Office: -)". The "?" keeps a null id out of the string
    // concatenation.
    path.description =
        std::string("satisfied (") + (id ? id : "?") + ": " + (kinds.empty() ? "-" : kinds) + ")";
    return path;
}

// Creation of the client is asynchronous: beginWatching starts it, onClient takes the client and
// subscribes, and each later signal leads through onChange to update, which reads the whole path
// afresh. No lock guards the members, so callbacks must not run concurrently with endWatching.
class NetworkManagerPathMonitor final : public PathMonitor {
  public:
    explicit NetworkManagerPathMonitor(std::shared_ptr<MainQueue> mainQueue)
        : PathMonitor(std::move(mainQueue)) {}
    // Cancelled here because, once the base destructor runs, a virtual call no longer reaches this
    // class's endWatching.
    ~NetworkManagerPathMonitor() override { cancel(); }

  protected:
    void beginWatching() override {
        // The link is shared with the pending callback, which can run after the monitor is
        // destroyed and so must not hold a bare pointer to it.
        link_ = std::make_shared<Link>(Link{this});
        cancellable_ = g_cancellable_new();
        // The callback runs once, also when cancelled; it owns its copy of the link.
        nm_client_new_async(cancellable_, &NetworkManagerPathMonitor::onClient,
                            new std::shared_ptr<Link>(link_));
    }

    // Repeatable, and harmless before beginWatching: each pointer is tested before use, and the
    // two GObject pointers are cleared once released.
    void endWatching() override {
        if (link_) link_->monitor = nullptr;
        if (cancellable_) {
            g_cancellable_cancel(cancellable_);
            g_object_unref(cancellable_);
            cancellable_ = nullptr;
        }
        if (client_) {
            // Matches handlers by the data pointer given at connection. This comes before the
            // unref, since another holder could keep the client alive and signalling to a dead
            // monitor.
            g_signal_handlers_disconnect_by_data(client_, this);
            g_object_unref(client_);
            client_ = nullptr;
        }
    }

  private:
    struct Link {
        NetworkManagerPathMonitor* monitor;
    };

    static void onClient(GObject*, GAsyncResult* result, gpointer data) {
        // Takes over the heap copy of the link, so every return below frees it.
        const std::unique_ptr<std::shared_ptr<Link>> link(static_cast<std::shared_ptr<Link>*>(data));
        GError* error = nullptr;
        NMClient* client = nm_client_new_finish(result, &error);
        NetworkManagerPathMonitor* monitor = (*link)->monitor;
        if (!monitor) {
            // The client may have been completed before the cancellation took hold; nobody else
            // would release it.
            if (client) g_object_unref(client);
            if (error) g_error_free(error);
            return;
        }
        if (!client) {
            // The message belongs to the error, so it is used before the error is freed.
            if (error) monitor->absent(error->message);
            else monitor->absent(shown("no client"));
            if (error) g_error_free(error);
            return;
        }
        // The reference from the finish call passes to client_ and is released in endWatching.
        monitor->client_ = client;
        for (const char* property : {"notify::nm-running", "notify::primary-connection",
                                     "notify::state", "notify::active-connections"}) {
            g_signal_connect(client, property, G_CALLBACK(&NetworkManagerPathMonitor::onChange),
                             monitor);
        }
        // Signals tell only of later changes, so the path at the start is reported here.
        monitor->update();
    }

    static void onChange(GObject*, GParamSpec*, gpointer self) {
        static_cast<NetworkManagerPathMonitor*>(self)->update();
    }

    void update() {
        if (!nm_client_get_nm_running(client_)) {
            absent(shown("not running"));
            return;
        }
        // Rearms the log line: if NetworkManager stops, runs and stops again, each stop is logged.
        absentLogged_ = false;
        report(pathOf(client_));
    }

    // Logged once per absence: the monitor stays quiet until NetworkManager runs.
    // `why` is the library's own reason, or the system's message (shown as its length).
    template <class Why>
    void absent(const Why& why) {
        if (absentLogged_) return;
        absentLogged_ = true;
        printLine("PathMonitor: NetworkManager is not reachable ({}); no network path updates", why);
    }

    std::shared_ptr<Link> link_;
    GCancellable* cancellable_ = nullptr;
    // Null until onClient succeeds; update uses it unchecked and so may be called only after that.
    NMClient* client_ = nullptr;
    bool absentLogged_ = false;
};

}  // namespace

std::unique_ptr<PathMonitor> makePlatformPathMonitor(std::shared_ptr<MainQueue> mainQueue) {
    return std::make_unique<NetworkManagerPathMonitor>(std::move(mainQueue));
}

}  // namespace tarvo::platform
