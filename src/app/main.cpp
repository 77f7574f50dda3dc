#include "startup.h"

// Exit statuses: 0 when the window's close is requested, SIGTERM, SIGINT or
// SIGHUP ends the app, or a running copy was asked to present its window;
// 101 after a fatal start-up error.
int main() { vortema::run_app(); }
