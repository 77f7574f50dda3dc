#include "startup.h"

// Exit statuses: 0 when the window's close is requested, 1 when the web view
// cannot be created, 101 after a fatal start-up error.
int main() { return vortema::run_app(vortema::standard_swap_points()); }
