// The page reaches nothing outside itself: every request a page script can
// make is refused before it leaves WebKit.
#include "page_scripts.h"
#include "page_view.h"
#include "poll_until.h"
#include "process_tree.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vortema::testing {
namespace {

using json = nlohmann::ordered_json;

// A TCP listener on 127.0.0.1, served from its own thread: it counts every
// connection, keeps the path of every request ("GET /path HTTP/1.1") and
// answers each with an empty 204. Connections that send nothing (a
// preconnect) do not hold up the others.
class RequestListener {
public:
  RequestListener() {
    socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto *raw = reinterpret_cast<sockaddr *>(&address);
    if (bind(socket_, raw, length) != 0 || listen(socket_, 16) != 0 ||
        getsockname(socket_, raw, &length) != 0 ||
        pipe2(stop_, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "the listener cannot be set up";
      return;
    }
    port_ = ntohs(address.sin_port);
    serving_ = std::thread([this] { serve(); });
  }
  ~RequestListener() {
    if (serving_.joinable()) {
      (void)!write(stop_[1], "x", 1);
      serving_.join();
      close(stop_[1]);
      close(stop_[0]);
    }
    close(socket_);
  }
  RequestListener(const RequestListener &) = delete;
  RequestListener &operator=(const RequestListener &) = delete;
  RequestListener(RequestListener &&) = delete;
  RequestListener &operator=(RequestListener &&) = delete;

  int port() const { return port_; }

  int connections() {
    std::lock_guard lock(mutex_);
    return connections_;
  }

  // The paths requested so far, in order of arrival.
  std::vector<std::string> paths() {
    std::lock_guard lock(mutex_);
    return paths_;
  }

private:
  void serve() {
    std::map<int, std::string> heads; // per open client, what it sent
    for (;;) {
      std::vector<pollfd> watched = {{stop_[0], POLLIN, 0},
                                     {socket_, POLLIN, 0}};
      for (const auto &[client, head] : heads) {
        watched.push_back({client, POLLIN, 0});
      }
      if (poll(watched.data(), watched.size(), -1) < 0 ||
          watched[0].revents != 0) {
        break;
      }
      if (watched[1].revents != 0) {
        const int client = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
          heads[client];
          std::lock_guard lock(mutex_);
          ++connections_;
        }
      }
      for (std::size_t i = 2; i < watched.size(); ++i) {
        if (watched[i].revents != 0 && read_from(watched[i].fd, heads)) {
          heads.erase(watched[i].fd);
          close(watched[i].fd);
        }
      }
    }
    for (const auto &[client, head] : heads) {
      close(client);
    }
  }

  // Reads what a client sent; once its request head is complete, keeps the
  // path and answers. Whether the client is done with.
  bool read_from(int client, std::map<int, std::string> &heads) {
    char buffer[1024];
    const ssize_t got = read(client, buffer, sizeof buffer);
    if (got <= 0) {
      return true;
    }
    std::string &head = heads[client];
    head.append(buffer, static_cast<std::size_t>(got));
    if (head.find("\r\n\r\n") == std::string::npos) {
      return false;
    }
    const auto start = head.find(' ') + 1;
    {
      std::lock_guard lock(mutex_);
      paths_.push_back(head.substr(start, head.find(' ', start) - start));
    }
    constexpr std::string_view reply =
        "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
    (void)!write(client, reply.data(), reply.size());
    return true;
  }

  int socket_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  std::mutex mutex_;
  int connections_ = 0;
  std::vector<std::string> paths_;
  std::thread serving_;
};

// A plain WebKit view with default settings (and website data kept in
// memory) in a window of its own: what any page can do when nothing stops it.
class BareView {
public:
  BareView() {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_autoptr(WebKitWebContext) context = webkit_web_context_new_ephemeral();
    GtkWidget *view = webkit_web_view_new_with_context(context);
    gtk_container_add(GTK_CONTAINER(window_), view);
    gtk_widget_show_all(window_);
    view_ = WEBKIT_WEB_VIEW(view);
    webkit_web_view_load_html(view_, "<!DOCTYPE html><title>bare</title>",
                              nullptr);
    if (!testbed::spin_until(
            [this] { return !webkit_web_view_is_loading(view_); },
            std::chrono::seconds(30))) {
      ADD_FAILURE() << "the bare view did not load";
    }
  }
  ~BareView() { gtk_widget_destroy(window_); }
  BareView(const BareView &) = delete;
  BareView &operator=(const BareView &) = delete;
  BareView(BareView &&) = delete;
  BareView &operator=(BareView &&) = delete;

  WebKitWebView *view() const { return view_; }

private:
  GtkWidget *window_;
  WebKitWebView *view_;
};

const std::vector<std::string> ways = {"fetch", "xhr", "image", "websocket",
                                       "beacon"};

std::vector<std::string> paths_for(const std::string &tag) {
  std::vector<std::string> paths;
  for (const auto &way : ways) {
    paths.push_back("/" + tag + "-" + way);
  }
  return paths;
}

bool holds_all(const std::vector<std::string> &seen,
               const std::vector<std::string> &wanted) {
  return std::all_of(wanted.begin(), wanted.end(), [&](const auto &path) {
    return std::find(seen.begin(), seen.end(), path) != seen.end();
  });
}

// Defines the network script's functions in the page that `view` shows.
void define_network_script(WebKitWebView *view) {
  run_script_in_page(view, page_scripts::network());
}

// Runs the network script in `view` (which has it already) towards a fresh
// listener, then in a bare view: none of the view's requests may arrive,
// while each of the bare view's does, which shows that the listener would
// have seen the view's.
void expect_no_request_leaves(WebKitWebView *view) {
  RequestListener listener;
  const std::string port = std::to_string(listener.port());
  const json outcomes =
      run_in_page(view, "return tryEveryWayOut(" + port + ", 'page');");
  for (const auto &way : ways) {
    EXPECT_NE(outcomes[way], "answered") << way;
  }
  EXPECT_EQ(listener.connections(), 0);

  // After the page's attempts have ended.
  BareView bare;
  define_network_script(bare.view());
  run_in_page(bare.view(), "return tryEveryWayOut(" + port + ", 'bare');");
  EXPECT_TRUE(testbed::spin_until(
      [&] { return holds_all(listener.paths(), paths_for("bare")); },
      std::chrono::seconds(30)))
      << "the listener saw only " << json(listener.paths()).dump();

  const auto seen = listener.paths();
  for (const auto &path : paths_for("page")) {
    EXPECT_EQ(std::count(seen.begin(), seen.end(), path), 0) << path;
  }
}

TEST(PageRequests, NoWayOutOfThePageReachesAListenerThatABareViewReaches) {
  PageView page;
  define_network_script(WEBKIT_WEB_VIEW(page.view()));
  expect_no_request_leaves(WEBKIT_WEB_VIEW(page.view()));
}

// The filter lives on in memory only: a web process started later, for the
// page loaded again after its process died, gets it all the same.
TEST(PageRequests, StayRefusedInThePageLoadedAgainAfterItsWebProcessDied) {
  PageView page;
  bool loaded = false;
  g_signal_connect(
      page.view(), "load-changed",
      G_CALLBACK(+[](WebKitWebView *, WebKitLoadEvent event, gpointer flag) {
        if (event == WEBKIT_LOAD_FINISHED) {
          *static_cast<bool *>(flag) = true;
        }
      }),
      &loaded);
  const auto web_processes =
      testbed::descendants_named(getpid(), testbed::web_process_name);
  ASSERT_FALSE(web_processes.empty());
  for (const int pid : web_processes) {
    kill(pid, SIGKILL);
  }
  ASSERT_TRUE(
      testbed::spin_until([&] { return loaded; }, std::chrono::seconds(60)))
      << "the page was not loaded again";
  g_signal_handlers_disconnect_by_data(page.view(), &loaded);

  define_network_script(WEBKIT_WEB_VIEW(page.view()));
  expect_no_request_leaves(WEBKIT_WEB_VIEW(page.view()));
}

} // namespace
} // namespace vortema::testing
