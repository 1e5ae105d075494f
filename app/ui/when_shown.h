#pragma once

#include <QWidget>
#include <functional>

namespace orlivo {

// Wraps a redraw of `owner`, a widget that only shows what models hold. While `owner` is hidden in
// a window that is on screen (a page that is not the current one), calling the wrapper only notes
// the redraw; each noted redraw runs once, in the order first asked, when `owner` is next shown,
// before it is painted. A transfer that refreshes every model thus costs the hidden pages nothing.
// Outside a window on screen (building, tests without one) the redraw runs at once. Wrappers of
// one redraw made once and used for several models run once per showing. Either side may go
// first: a wrapper called after `owner` is gone does nothing, and a noted redraw is dropped when
// every copy of its wrapper is gone (with the model that held it).
std::function<void()> whenShown(QWidget* owner, std::function<void()> redraw);

}  // namespace orlivo
