/*
 * Asks for a save path and hands the answer to a callback, with no blocking while the dialog is
 * open. askWhereToSave packs the dialog and callback into a heap record, which onResponse takes
 * back and frees. When the test variable is set, the callback runs before askWhereToSave returns.
 */
#include "save_dialog.hpp"

#include <cstdlib>
#include <memory>

#include "gobject_ptr.hpp"

namespace tessary::shell {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTestAnswerVariable = "TESSARY_SAVE_DIALOG_ANSWER";

// Holds the only owning reference to the dialog, released in onResponse.
struct PendingSave {
    GtkFileChooserNative* dialog;
    std::function<void(std::optional<fs::path>)> chosen;
};

void onResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<PendingSave> pending(static_cast<PendingSave*>(data));
    // Stays empty on cancel, and also when an accepted choice has no local filename.
    std::optional<fs::path> path;
    if (response == GTK_RESPONSE_ACCEPT) {
        const GCharPtr name(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
        if (name) path = fs::path(name.get());
    }
    pending->chosen(path);
    g_object_unref(pending->dialog);
}

// Only the name of the proposal: a proposed folder is the dialog's to choose.
std::string bareName(const std::string& proposedName) {
    // "plans/a.pdf" becomes "a.pdf"; "plans/" has an empty filename and becomes "Untitled".
    const std::string name = fs::path(proposedName).filename().string();
    return name.empty() || name == "." || name == ".." ? "Untitled" : name;
}

} // namespace

void askWhereToSave(GtkWindow* parent, const std::string& proposedName,
                    std::function<void(std::optional<fs::path>)> chosen) {
    // A variable that is set but empty counts as unset, so the real dialog appears.
    if (const char* folder = std::getenv(kTestAnswerVariable); folder && *folder) {
        chosen(fs::path(folder) / bareName(proposedName));
        return;
    }
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        "Save a copy", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), bareName(proposedName).c_str());
    auto* pending = new PendingSave{dialog, std::move(chosen)};
    g_signal_connect(dialog, "response", G_CALLBACK(onResponse), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

} // namespace tessary::shell
