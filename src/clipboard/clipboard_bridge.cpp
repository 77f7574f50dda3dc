#include "clipboard_bridge.h"

#include "page_message.h"

#include <utility>
#include <vector>

namespace vortema {
namespace {

constexpr guint handover_wait_at_exit_ms = 100;

GdkAtom clipboard_manager_selection() {
  return gdk_atom_intern_static_string("CLIPBOARD_MANAGER");
}

// The targets gtk_clipboard_set_text offers: UTF-8 text and the usual
// legacy text targets. The table goes back with gtk_target_table_free.
GtkTargetEntry *text_target_table(int *count) {
  g_autoptr(GtkTargetList) list = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_text_targets(list, 0);
  return gtk_target_table_new_from_list(list, count);
}

std::vector<GdkAtom> text_targets() {
  int count = 0;
  GtkTargetEntry *entries = text_target_table(&count);
  std::vector<GdkAtom> targets;
  targets.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    targets.push_back(gdk_atom_intern(entries[i].target, FALSE));
  }
  gtk_target_table_free(entries, count);
  return targets;
}

// Offers the text under the text targets, as gtk_clipboard_set_text does.
// Where the display can hand the clipboard over to a clipboard manager (X11),
// it also offers SAVE_TARGETS, the target of that hand-over. Elsewhere
// (Wayland) nobody would answer a request for it, and a reader that asked for
// it would stall every later read of the clipboard.
void set_text(GtkClipboard *clipboard, std::string_view text) {
  int count = 0;
  GtkTargetEntry *entries = text_target_table(&count);
  // The clipboard frees its copy of the text when it lets it go.
  gtk_clipboard_set_with_data(
      clipboard, entries, static_cast<guint>(count),
      +[](GtkClipboard *, GtkSelectionData *data, guint, gpointer copy) {
        gtk_selection_data_set_text(data, static_cast<gchar *>(copy), -1);
      },
      +[](GtkClipboard *, gpointer copy) { g_free(copy); },
      g_strndup(text.data(), text.size()));
  if (gdk_display_supports_clipboard_persistence(
          gtk_clipboard_get_display(clipboard))) {
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
  }
  gtk_target_table_free(entries, count);
}

} // namespace

ClipboardBridge::ClipboardBridge(GtkWindow *window)
    : window_(window),
      handover_answer_handler_(g_signal_connect(
          window, "selection-notify-event",
          G_CALLBACK(+[](GtkWidget *, GdkEventSelection *event,
                         gpointer self) -> gboolean {
            if (event->selection == clipboard_manager_selection()) {
              static_cast<ClipboardBridge *>(self)->handover_answered();
            }
            return FALSE;
          }),
          this)) {
  // The window may go first, when start-up gives up on it.
  g_object_add_weak_pointer(G_OBJECT(window_),
                            reinterpret_cast<gpointer *>(&window_));
}

ClipboardBridge::~ClipboardBridge() {
  g_clear_handle_id(&handover_limit_, g_source_remove);
  if (window_ != nullptr) {
    g_signal_handler_disconnect(window_, handover_answer_handler_);
    g_object_remove_weak_pointer(G_OBJECT(window_),
                                 reinterpret_cast<gpointer *>(&window_));
  }
}

void ClipboardBridge::handle_page_message(std::string_view body) {
  const auto text = clipboard_text(body);
  if (!text) {
    return;
  }
  GtkClipboard *clipboard =
      gtk_widget_get_clipboard(GTK_WIDGET(window_), GDK_SELECTION_CLIPBOARD);
  set_text(clipboard, *text);
  request_handover();
}

// Asks the clipboard manager, if one runs, to fetch the text now. The request
// returns at once; the manager's fetches are served by the main loop.
void ClipboardBridge::request_handover() {
  GdkDisplay *display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkWindow *requestor = gtk_widget_get_window(GTK_WIDGET(window_));
  if (requestor == nullptr ||
      !gdk_display_supports_clipboard_persistence(display)) {
    return;
  }
  const auto targets = text_targets();
  gdk_display_store_clipboard(display, requestor, GDK_CURRENT_TIME,
                              targets.data(),
                              static_cast<gint>(targets.size()));
  handover_pending_ = true;
}

void ClipboardBridge::after_handover(std::function<void()> done) {
  GdkDisplay *display = gtk_widget_get_display(GTK_WIDGET(window_));
  const bool still_owner = gdk_selection_owner_get_for_display(
                               display, GDK_SELECTION_CLIPBOARD) != nullptr;
  if (!handover_pending_ || !still_owner) {
    done();
    return;
  }
  after_handover_ = std::move(done);
  if (handover_limit_ == 0) {
    handover_limit_ = g_timeout_add(
        handover_wait_at_exit_ms,
        +[](gpointer self) -> gboolean {
          auto &bridge = *static_cast<ClipboardBridge *>(self);
          bridge.handover_limit_ = 0;
          std::exchange(bridge.after_handover_, nullptr)();
          return G_SOURCE_REMOVE;
        },
        this);
  }
}

void ClipboardBridge::handover_answered() {
  handover_pending_ = false;
  if (after_handover_) {
    g_clear_handle_id(&handover_limit_, g_source_remove);
    std::exchange(after_handover_, nullptr)();
  }
}

} // namespace vortema
