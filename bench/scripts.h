#pragma once

#include <string_view>

// What the benchmarks run inside a page, compiled in from bench/scripts/.
namespace vortema::bench::scripts {

// window.benchStopwatch, a stopwatch finer than performance.now().
std::string_view stopwatch();
// The timed draws: the body of an async function of `draws`.
std::string_view draw_timing();
// window.ipc for a browser, writing the clipboard text with its own clipboard.
std::string_view ipc_stand_in();

} // namespace vortema::bench::scripts
