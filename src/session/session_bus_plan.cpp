#include "session_bus_plan.h"

#include <optional>
#include <vector>

namespace vortema {
namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) {
      return parts;
    }
    text.remove_prefix(end + 1);
  }
}

// The value of `key` in an entry's "key=value,key=value" part, still
// escaped as D-Bus addresses are.
std::optional<std::string_view> entry_value(std::string_view parameters,
                                            std::string_view key) {
  for (const auto pair : split(parameters, ',')) {
    if (pair.size() > key.size() && pair.starts_with(key) &&
        pair[key.size()] == '=') {
      return pair.substr(key.size() + 1);
    }
  }
  return std::nullopt;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// A value with its %XX escapes undone; none for a broken escape.
std::optional<std::string> unescaped(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      text += value[i];
      continue;
    }
    if (i + 2 >= value.size()) {
      return std::nullopt;
    }
    const int high = hex_digit(value[i + 1]);
    const int low = hex_digit(value[i + 2]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    text += static_cast<char>((high * 16) + low);
    i += 2;
  }
  return text;
}

// Whether a client could reach a bus through this one entry of a list.
bool usable_entry(std::string_view entry, const SocketCheck &is_socket) {
  const auto colon = entry.find(':');
  if (colon == std::string_view::npos) {
    return false;
  }
  const auto transport = entry.substr(0, colon);
  const auto parameters = entry.substr(colon + 1);
  if (transport == "autolaunch" || transport == "disabled") {
    return false;
  }
  if (transport != "unix") {
    return true; // tcp and the rest: only a connection tells
  }
  if (entry_value(parameters, "abstract")) {
    return true;
  }
  const auto path = entry_value(parameters, "path");
  if (!path) {
    return false; // dir= and tmpdir= are for servers
  }
  const auto file = unescaped(*path);
  return file && is_socket(*file);
}

// The runtime folder's bus as an address: every byte but the few that
// D-Bus addresses leave bare is escaped.
std::string runtime_bus_address(std::string_view runtime_folder) {
  std::string address = "unix:path=";
  const std::string path = std::string(runtime_folder) + "/bus";
  for (const unsigned char c : path) {
    const bool bare = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                      (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
                      c == '/' || c == '.' || c == '\\' || c == '*';
    if (bare) {
      address += static_cast<char>(c);
    } else {
      constexpr const char *digits = "0123456789abcdef";
      address += '%';
      address += digits[c >> 4];
      address += digits[c & 15];
    }
  }
  return address;
}

} // namespace

SessionBusPlan plan_session_bus(const char *address, const char *runtime_folder,
                                const SocketCheck &is_socket) {
  if (address == nullptr || *address == '\0') {
    // GLib and libdbus look in the runtime folder while no address is set
    // at all: an empty one is unset.
    if (runtime_folder == nullptr || *runtime_folder == '\0' ||
        !is_socket(std::string(runtime_folder) + "/bus")) {
      return {};
    }
    return {SessionBusPlan::Kind::try_address,
            runtime_bus_address(runtime_folder)};
  }
  std::string usable;
  for (const auto entry : split(address, ';')) {
    if (usable_entry(entry, is_socket)) {
      if (!usable.empty()) {
        usable += ';';
      }
      usable += entry;
    }
  }
  if (usable.empty()) {
    return {};
  }
  return {SessionBusPlan::Kind::try_address, usable};
}

} // namespace vortema
