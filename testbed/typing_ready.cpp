/*
 * Waits for the effects of typing by polling the clipboard through callbacks, which keeps it
 * independent of the display system. The probe loop types, waits for a change relative to the last
 * text seen, clears the field and looks for the probe.
 */
#include "typing_ready.h"

#include "poll_until.h"

namespace vortema::testbed {

using namespace std::chrono_literals;

std::string wait_for_change(const std::function<std::string()> &read,
                            const std::string &from,
                            std::chrono::milliseconds limit) {
  std::string now;
  poll_until(
      [&] {
        now = read();
        return !now.empty() && now != from;
      },
      limit, 100ms);
  return now;
}

std::optional<std::string>
wait_until_typing_reaches_field(const TypingDriver &driver,
                                std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string copied = driver.clipboard();
  // Checked between tries, so a try begun just before the deadline can overrun `limit` by its
  // whole length.
  while (std::chrono::steady_clock::now() < deadline) {
    driver.type_and_enter("probe");
    copied = wait_for_change(driver.clipboard, copied, 3s);
    driver.clear_field();
    if (copied.find("**probe**") != std::string::npos) {
      return copied;
    }
  }
  return std::nullopt;
}

} // namespace vortema::testbed
