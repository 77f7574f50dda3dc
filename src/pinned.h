#pragma once

namespace vortema {

// A base for objects whose address GTK and WebKit signals hold on to: they
// are built in place and never copied or moved.
class Pinned {
public:
  Pinned(const Pinned &) = delete;
  Pinned &operator=(const Pinned &) = delete;
  Pinned(Pinned &&) = delete;
  Pinned &operator=(Pinned &&) = delete;

protected:
  Pinned() = default;
  ~Pinned() = default;
};

} // namespace vortema
