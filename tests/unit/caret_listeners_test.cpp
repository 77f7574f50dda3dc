/*
 * Replays a list of registrations and deregistrations into a fresh CaretListeners and then asks
 * once whether anyone still listens for caret moves. Only the state after the last change is
 * compared, so the order of the changes in a case matters. The cases treat an event name as
 * covering what lies below it, both when it is added and when it is taken away.
 */
#include "caret_listeners.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vortema {
namespace {

// One registry signal: a registration (true) or deregistration.
struct Change {
  bool registered;
  // The listener's name on the bus; a deregistration takes away only what the same name
  // registered.
  const char *listener;
  // Empty stands for every event: registering it includes caret moves, and deregistering it drops
  // what the listener had before.
  const char *event;
};

struct ListenerCase {
  const char *name;
  std::vector<Change> changes;
  bool any;
};

class CaretListenersTest : public ::testing::TestWithParam<ListenerCase> {};

TEST_P(CaretListenersTest, HearTheCaretWhileAListenerForItRemains) {
  CaretListeners listeners;
  for (const auto &[registered, listener, event] : GetParam().changes) {
    if (registered) {
      listeners.registered(listener, event);
    } else {
      listeners.deregistered(listener, event);
    }
  }
  EXPECT_EQ(listeners.any(), GetParam().any);
}

// WholeKindDeregistered takes away "Object:" and with it the narrower "Object:TextCaretMoved". In
// LeftTheBus the empty event clears both entries of ":1.5"; in AnotherListenerRemains the same
// call leaves ":1.9", so the answer stays true. "Object:StateChanged" does not cover caret moves,
// so taking it away changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaretListenersTest,
    ::testing::Values(
        ListenerCase{"None", {}, false},
        ListenerCase{
            "CaretMoves", {{true, ":1.5", "Object:TextCaretMoved"}}, true},
        ListenerCase{"CaretMovesWithDetail",
                     {{true, ":1.5", "Object:TextCaretMoved:"}},
                     true},
        ListenerCase{"EveryObjectEvent", {{true, ":1.5", "Object:"}}, true},
        ListenerCase{"EveryEvent", {{true, ":1.5", ""}}, true},
        ListenerCase{"OtherEventsOnly",
                     {{true, ":1.5", "Object:StateChanged:focused"},
                      {true, ":1.5", "Window:Activate"}},
                     false},
        ListenerCase{"Deregistered",
                     {{true, ":1.5", "Object:TextCaretMoved"},
                      {false, ":1.5", "Object:TextCaretMoved"}},
                     false},
        ListenerCase{"LeftTheBus",
                     {{true, ":1.5", "Object:TextCaretMoved"},
                      {true, ":1.5", "Object:"},
                      {false, ":1.5", ""}},
                     false},
        ListenerCase{"WholeKindDeregistered",
                     {{true, ":1.5", "Object:TextCaretMoved"},
                      {false, ":1.5", "Object:"}},
                     false},
        ListenerCase{"AnotherListenerRemains",
                     {{true, ":1.5", "Object:TextCaretMoved"},
                      {true, ":1.9", "Object:TextCaretMoved"},
                      {false, ":1.5", ""}},
                     true},
        ListenerCase{"OtherEventDeregistered",
                     {{true, ":1.5", "Object:TextCaretMoved"},
                      {false, ":1.5", "Object:StateChanged"}},
                     true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema
