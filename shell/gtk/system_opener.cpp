/*
 * Hands files and URLs to the desktop. revealInFileManager makes an asynchronous D-Bus call and
 * falls back to opening the folder when there is no bus, no usable URI or an error reply. Both
 * fallback paths end in openInSystem.
 */
#include "system_opener.hpp"

#include <gio/gio.h>

#include "gobject_ptr.hpp"

namespace tessary::shell {

namespace fs = std::filesystem;

namespace {

constexpr int kFileManagerTimeoutMs = 5000;

// Empty when the path can't be converted, for example because it is relative. Callers treat the
// empty string as failure.
std::string fileUri(const fs::path& path) {
    const GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    return uri ? uri.get() : "";
}

void openFolderOf(const fs::path& item) {
    std::error_code ec;
    // "/a/b.pdf" opens "/a", and "/a" itself opens if it is a folder. An item that can't be
    // examined counts as a file, so its parent is used.
    const fs::path folder = fs::is_directory(item, ec) ? item : item.parent_path();
    openInSystem(fileUri(folder));
}

void onShowItemsAnswered(GObject* bus, GAsyncResult* result, gpointer data) {
    // The path copy made for the call is owned here and freed on both outcomes.
    std::unique_ptr<fs::path> item(static_cast<fs::path*>(data));
    GError* error = nullptr;
    GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
    if (answer) {
        g_variant_unref(answer);
        return;
    }
    // A null answer guarantees that error is set, a timeout included.
    g_error_free(error);
    openFolderOf(*item);
}

} // namespace

void revealInFileManager(const fs::path& item) {
    GError* error = nullptr;
    const GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    const std::string uri = fileUri(item);
    if (!bus || uri.empty()) {
        if (error) g_error_free(error);
        openFolderOf(item);
        return;
    }
    const gchar* uris[] = {uri.c_str(), nullptr};
    // The pending call keeps its own reference to the connection, so bus may go out of scope on
    // return.
    g_dbus_connection_call(bus.get(), "org.freedesktop.FileManager1",
                           "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
                           "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, kFileManagerTimeoutMs, nullptr,
                           onShowItemsAnswered, new fs::path(item));
}

bool openInSystem(const std::string& url) {
    if (url.empty()) return false;
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) return true;
    g_error_free(error);
    return false;
}

} // namespace tessary::shell
