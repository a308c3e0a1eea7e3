#include "command_bridge.hpp"

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "app/ids/random_ids.hpp"
#include "gobject_ptr.hpp"
#include "save_dialog.hpp"
#include "system_opener.hpp"

namespace tessary::shell {

namespace fs = std::filesystem;

namespace {

using GBytesPtr = std::unique_ptr<guchar, GFree>;

constexpr const char* kHandler = "tessary";
constexpr const char* kRefused = "Refused.";

GObjectPtr<JSCValue> property(JSCValue* object, const char* name) {
    if (!jsc_value_is_object(object)) return nullptr;
    return GObjectPtr<JSCValue>(jsc_value_object_get_property(object, name));
}

std::optional<std::string> stringProperty(JSCValue* object, const char* name) {
    const GObjectPtr<JSCValue> value = property(object, name);
    if (!value || !jsc_value_is_string(value.get())) return std::nullopt;
    const GCharPtr text(jsc_value_to_string(value.get()));
    return std::string(text.get());
}

std::optional<fs::path> pathProperty(JSCValue* object) {
    const std::optional<std::string> text = stringProperty(object, "path");
    if (!text || text->empty() || text->find('\0') != std::string::npos) return std::nullopt;
    const fs::path path(*text);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// Bytes cross the bridge as base64 text: its messages carry typed arrays as plain objects.
JSCValue* base64Value(JSCContext* context, const std::string& bytes) {
    const GCharPtr text(
        g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
    return jsc_value_new_string(context, text.get());
}

void replyValue(WebKitScriptMessageReply* reply, JSCValue* value) {
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
}

void replyNull(WebKitScriptMessageReply* reply, JSCContext* context) {
    replyValue(reply, jsc_value_new_null(context));
}

// Creates or replaces the whole file: written beside it under a temporary name, then renamed.
void writeWholeFile(const fs::path& file, const void* data, std::size_t size) {
    const fs::path partial = file.parent_path() / ("." + file.filename().string() + ".partial");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out.flush()) {
            std::error_code ignored;
            fs::remove(partial, ignored);
            throw std::runtime_error("The file " + file.filename().string() +
                                     " could not be written.");
        }
    }
    std::error_code ec;
    fs::rename(partial, file, ec);
    if (ec) {
        fs::remove(partial, ec);
        throw std::runtime_error("The file " + file.filename().string() + " could not be written.");
    }
}

} // namespace

CommandBridge::CommandBridge(std::string ownOrigin, fs::path deliverablesRoot)
    : ownOrigin_(std::move(ownOrigin)), deliverablesRoot_(std::move(deliverablesRoot)),
      key_(randomHex(32)), scope_(deliverablesRoot_) {}

std::string CommandBridge::pageScript() const {
    // The key stays inside this function: scripts of other frames never see it.
    return "(() => {\n"
           "  if (location.origin !== '" +
           ownOrigin_ +
           "') return;\n"
           "  const handler = window.webkit?.messageHandlers?." +
           std::string(kHandler) +
           ";\n"
           "  if (!handler) return;\n"
           "  const key = '" +
           key_ +
           "';\n"
           "  const call = (op, args = {}) => handler.postMessage({ op, key, args });\n"
           "  Object.defineProperty(window, 'tessaryShell', { value: Object.freeze({ call }) });\n"
           "})();\n";
}

void CommandBridge::attach(WebKitUserContentManager* content, WebKitWebView* view,
                           GtkWindow* window) {
    view_ = view;
    window_ = window;
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandler,
                                                                           nullptr);
    g_signal_connect(content, "script-message-with-reply-received::tessary", G_CALLBACK(onMessage),
                     this);
    // Pages of the service's host only (the pattern has no port; the script checks the origin).
    const std::string hostPattern = ownOrigin_.substr(0, ownOrigin_.rfind(':')) + "/*";
    const gchar* allowed[] = {hostPattern.c_str(), nullptr};
    WebKitUserScript* script =
        webkit_user_script_new(pageScript().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

void CommandBridge::offerOpenedFile(const fs::path& file) {
    openedFiles_.push_back(file);
    if (!showingOwnPage()) return;  // the own page takes it when it loads
    constexpr const char* kAnnounce = "window.dispatchEvent(new Event('tessary-file-opened'))";
    webkit_web_view_evaluate_javascript(view_, kAnnounce, -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
}

bool CommandBridge::showingOwnPage() const {
    const char* uri = webkit_web_view_get_uri(view_);
    const std::string shown = uri ? uri : "";
    return shown == ownOrigin_ || shown.starts_with(ownOrigin_ + "/");
}

bool CommandBridge::fromOwnPage(JSCValue* message) const {
    return stringProperty(message, "key") == key_ && showingOwnPage();
}

gboolean CommandBridge::onMessage(WebKitUserContentManager*, JSCValue* message,
                                  WebKitScriptMessageReply* reply, gpointer self) {
    auto* bridge = static_cast<CommandBridge*>(self);
    const std::optional<std::string> op = stringProperty(message, "op");
    if (!op || !bridge->fromOwnPage(message)) {
        webkit_script_message_reply_return_error_message(reply, kRefused);
        return TRUE;
    }
    GObjectPtr<JSCValue> args = property(message, "args");
    try {
        bridge->answer(*op, args.get(), reply);
    } catch (const std::exception& e) {
        webkit_script_message_reply_return_error_message(reply, e.what());
    }
    return TRUE;
}

void CommandBridge::answer(const std::string& op, JSCValue* args, WebKitScriptMessageReply* reply) {
    JSCContext* context = jsc_value_get_context(args);
    if (op == "deliverables_dir") {
        std::error_code ec;
        fs::create_directories(deliverablesRoot_, ec);
        if (ec) throw std::runtime_error(ec.message());
        return replyValue(reply, jsc_value_new_string(context, deliverablesRoot_.c_str()));
    }
    if (op == "make_folder") {
        const std::optional<fs::path> folder = pathProperty(args);
        if (!folder || !scope_.mayMakeFolder(*folder)) throw std::runtime_error(kRefused);
        std::error_code ec;
        fs::create_directories(*folder, ec);
        if (ec) throw std::runtime_error(ec.message());
        return replyNull(reply, context);
    }
    if (op == "write_file") {
        const std::optional<fs::path> file = pathProperty(args);
        const std::optional<std::string> base64 = stringProperty(args, "base64");
        if (!file || !base64 || !scope_.mayWriteFile(*file)) throw std::runtime_error(kRefused);
        gsize length = 0;
        const GBytesPtr data(g_base64_decode(base64->c_str(), &length));
        writeWholeFile(*file, data.get(), length);
        return replyNull(reply, context);
    }
    if (op == "save_dialog") {
        const std::string name = stringProperty(args, "name").value_or("");
        webkit_script_message_reply_ref(reply);
        g_object_ref(context);
        askWhereToSave(window_, name, [this, reply, context](std::optional<fs::path> path) {
            if (path) scope_.allowChosenFile(*path);
            replyValue(reply, path ? jsc_value_new_string(context, path->c_str())
                                   : jsc_value_new_null(context));
            webkit_script_message_reply_unref(reply);
            g_object_unref(context);
        });
        return;
    }
    if (op == "reveal") {
        const std::optional<fs::path> item = pathProperty(args);
        if (!item || !insideFolder(*item, deliverablesRoot_)) throw std::runtime_error(kRefused);
        revealInFileManager(*item);
        return replyNull(reply, context);
    }
    if (op == "open_url") {
        const std::optional<std::string> url = stringProperty(args, "url");
        if (!url || !openableUrl(*url)) throw std::runtime_error(kRefused);
        if (!openInSystem(*url)) throw std::runtime_error("No application opens this address.");
        return replyNull(reply, context);
    }
    if (op == "take_opened_file") {
        if (openedFiles_.empty()) return replyNull(reply, context);
        const fs::path file = openedFiles_.front();
        openedFiles_.pop_front();
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (!in.eof() && !in)
            throw std::runtime_error("The file " + file.filename().string() +
                                     " could not be read.");
        JSCValue* opened = jsc_value_new_object(context, nullptr, nullptr);
        const GObjectPtr<JSCValue> name(jsc_value_new_string(context, file.filename().c_str()));
        const GObjectPtr<JSCValue> data(base64Value(context, bytes));
        jsc_value_object_set_property(opened, "name", name.get());
        jsc_value_object_set_property(opened, "base64", data.get());
        return replyValue(reply, opened);
    }
    throw std::runtime_error(kRefused);
}

} // namespace tessary::shell
