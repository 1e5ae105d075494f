#pragma once

#include <vector>

class QWidget;

namespace orlivo {

// Puts the widgets one after the other in the keyboard focus chain, in the order given (a row of
// boxes left to right, then the next row), so Tab and the Left/Right keys of the value fields
// follow the rows as they are drawn rather than the order the widgets were made in.
void chainTabOrder(const std::vector<QWidget*>& widgets);

}  // namespace orlivo
