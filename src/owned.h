#pragma once

#include <glib-object.h>

#include <memory>

namespace vortema {

// A reference to a GObject held by a C++ object, given back when it goes.
// (Locals use GLib's own g_autoptr.)
struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using Owned = std::unique_ptr<T, ObjectUnref>;

} // namespace vortema
