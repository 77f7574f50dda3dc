/*
 * Reads another process's accessibility tree through libatspi and passes its events on to the
 * tests. A test usually starts with application_of(), which picks the app out of the desktop by
 * process id, narrows down with find(), and then reads roles, names, states or positions from what
 * it got. Most reads ignore libatspi's errors, so a failed call looks like an empty answer. Events
 * arrive only while the main loop runs, which serve_until() sees to between its checks.
 */
#include "accessible.h"

#include "poll_until.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace vortema::testing {
namespace {

using namespace std::chrono_literals;

// Takes a string that libatspi hands over, NULL when the call failed.
std::string take(gchar *text) {
  // A null string becomes an empty one, and g_free() accepts null, so both cases share one path.
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

} // namespace

std::string role_of(AtspiAccessible *object) {
  return take(atspi_accessible_get_role_name(object, nullptr));
}

std::string name_of(AtspiAccessible *object) {
  return take(atspi_accessible_get_name(object, nullptr));
}

std::string text_of(AtspiAccessible *object) {
  AtspiText *text = atspi_accessible_get_text_iface(object);
  if (text == nullptr) {
    return collapse_white_space(name_of(object));
  }
  // An end offset of -1 reads to the end of the text.
  std::string result = take(atspi_text_get_text(text, 0, -1, nullptr));
  g_object_unref(text);
  return collapse_white_space(result);
}

bool has_state(AtspiAccessible *object, AtspiStateType state) {
  AtspiStateSet *states = atspi_accessible_get_state_set(object);
  const bool result = atspi_state_set_contains(states, state) != FALSE;
  g_object_unref(states);
  return result;
}

std::string attribute_of(AtspiAccessible *object, const char *name) {
  GHashTable *attributes = atspi_accessible_get_attributes(object, nullptr);
  if (attributes == nullptr) {
    return {};
  }
  const auto *value =
      static_cast<const gchar *>(g_hash_table_lookup(attributes, name));
  // The table owns the value, so it is copied before the table is released.
  std::string result = value != nullptr ? value : "";
  g_hash_table_unref(attributes);
  return result;
}

int process_of(AtspiAccessible *object) {
  return static_cast<int>(atspi_accessible_get_process_id(object, nullptr));
}

GPtrArray *children_of(AtspiAccessible *object) {
  GPtrArray *children = g_ptr_array_new_with_free_func(g_object_unref);
  // A failed call gives -1, which skips the loop and returns an empty array.
  const gint count = atspi_accessible_get_child_count(object, nullptr);
  for (gint i = 0; i < count; ++i) {
    AtspiAccessible *child =
        atspi_accessible_get_child_at_index(object, i, nullptr);
    // A child can vanish between the count and the fetch. It is left out, so positions in the
    // array may differ from the app's own child indexes.
    if (child != nullptr) {
      g_ptr_array_add(children, child);
    }
  }
  return children;
}

AtspiAccessible *find(AtspiAccessible *root,
                      const std::function<bool(AtspiAccessible *)> &match) {
  if (match(root)) {
    return ATSPI_ACCESSIBLE(g_object_ref(root));
  }
  g_autoptr(GPtrArray) children = children_of(root);
  for (guint i = 0; i < children->len; ++i) {
    if (AtspiAccessible *found =
            find(ATSPI_ACCESSIBLE(g_ptr_array_index(children, i)), match)) {
      // The recursive call took a reference of its own, so the object outlives the array, which
      // drops its references on this return.
      return found;
    }
  }
  return nullptr;
}

std::pair<int, int> centre_of(AtspiAccessible *object) {
  AtspiComponent *component = atspi_accessible_get_component_iface(object);
  if (component == nullptr) {
    throw std::runtime_error(name_of(object) + " has no place on screen");
  }
  AtspiRect *area =
      atspi_component_get_extents(component, ATSPI_COORD_TYPE_WINDOW, nullptr);
  g_object_unref(component);
  if (area == nullptr) {
    throw std::runtime_error(name_of(object) + " has no extents");
  }
  // Halves are rounded down: x 100 and width 41 give 120.
  const std::pair<int, int> centre = {area->x + area->width / 2,
                                      area->y + area->height / 2};
  g_boxed_free(ATSPI_TYPE_RECT, area);
  return centre;
}

AtspiAccessible *application_of(int pid, std::chrono::milliseconds limit) {
  g_autoptr(AtspiAccessible) found = nullptr;
  serve_until(
      [&] {
        g_autoptr(AtspiAccessible) desktop = atspi_get_desktop(0);
        g_autoptr(GPtrArray) apps = children_of(desktop);
        for (guint i = 0; i < apps->len && found == nullptr; ++i) {
          auto *app = ATSPI_ACCESSIBLE(g_ptr_array_index(apps, i));
          if (process_of(app) == pid) {
            // Needs its own reference, because the list of apps is released at the end of each
            // attempt.
            found = ATSPI_ACCESSIBLE(g_object_ref(app));
          }
        }
        return found != nullptr;
      },
      limit);
  // Hands the reference to the caller; otherwise the automatic cleanup would drop it on return.
  return static_cast<AtspiAccessible *>(g_steal_pointer(&found));
}

// A space is only noted when seen and written once a further character follows, so leading and
// trailing ones vanish: " a \n b " becomes "a b".
std::string collapse_white_space(const std::string &text) {
  std::string result;
  bool space = false;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      space = !result.empty();
    } else {
      if (space) {
        result += ' ';
      }
      space = false;
      result += c;
    }
  }
  return result;
}

bool serve_until(const std::function<bool()> &done,
                 std::chrono::milliseconds limit) {
  return testbed::poll_until(
      [&] {
        if (done()) {
          return true;
        }
        // Handles whatever is waiting without blocking. The next poll then judges `done` with
        // those events delivered.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        return false;
      },
      limit, 10ms);
}

EventListener::EventListener(const std::vector<std::string> &types,
                             Handler handler)
    : handler_(std::move(handler)), types_(types) {
  // The C callback finds its way back through `this`, so the object must stay at one address. The
  // event is freed once the handler returns; a handler that needs it later must copy what it
  // wants.
  listener_ = atspi_event_listener_new(
      +[](AtspiEvent *event, void *data) {
        static_cast<EventListener *>(data)->handler_(*event);
        g_boxed_free(ATSPI_TYPE_EVENT, event);
      },
      this, nullptr);
  for (const auto &type : types_) {
    GError *error = nullptr;
    if (!atspi_event_listener_register(listener_, type.c_str(), &error)) {
      const std::string reason = error != nullptr ? error->message : type;
      g_clear_error(&error);
      throw std::runtime_error("cannot listen to " + type + ": " + reason);
    }
  }
}

// Deregisters first, so that no event is sent to an object that has gone.
EventListener::~EventListener() {
  for (const auto &type : types_) {
    atspi_event_listener_deregister(listener_, type.c_str(), nullptr);
  }
  g_object_unref(listener_);
}

std::string upper(const std::string &text) {
  // Works on whole UTF-8 characters, not bytes, so the result can differ in length from the input.
  g_autofree gchar *up = g_utf8_strup(text.c_str(), -1);
  return up;
}

std::string without_bold_marks(const std::string &line) {
  std::string plain;
  for (std::size_t at = 0; at < line.size(); ++at) {
    // Near the end compare() sees only what is left, so a single last asterisk stays: "**a** b*"
    // becomes "a b*".
    if (line.compare(at, 2, "**") == 0) {
      ++at;
    } else {
      plain += line[at];
    }
  }
  return plain;
}

EnvironmentChanges accessible_app_environment() {
  // An inherited NO_AT_BRIDGE would keep GTK's bridge off.
  return {{"NO_AT_BRIDGE", std::nullopt},
          {"DBUS_SESSION_BUS_ADDRESS", std::getenv("DBUS_SESSION_BUS_ADDRESS")},
          {"AT_SPI_BUS_ADDRESS", std::nullopt}};
}

} // namespace vortema::testing
