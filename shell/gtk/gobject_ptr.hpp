// Owning pointers for the GLib objects and strings the shell holds for a moment.
#pragma once

#include <glib-object.h>

#include <memory>

namespace tessary::shell {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};

template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
using GCharPtr = std::unique_ptr<char, GFree>;

} // namespace tessary::shell
