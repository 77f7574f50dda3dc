#include "startup.h"

// Exit statuses: 0 when the window's close is requested (or a running copy
// was asked to present its window), 1 when the page cannot load, 101 after a
// fatal start-up error.
int main() { vortema::run_app(); }
