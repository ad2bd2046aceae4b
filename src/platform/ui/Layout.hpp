#pragma once

#include "platform/ui/Geometry.hpp"

namespace tarvo::platform::ui {

class TextMeasurer;
class View;

// The layout pass: turns the active constraints of the tree under `root` into frames.
//
// `root` keeps its frame; `safeAreaInsets` are the screen's insets as they fall on `root`.
// Every constraint is a required equality, met in this order of precedence:
//   1. frames of views that translate their autoresizing mask (they stay where they are set);
//   2. active constraints, in the order they were made;
//   3. the arrangements of stack views (hidden arranged views take no place);
// then, filling only what is still open: intrinsic sizes (text, images, then stacks), a
// position at the superview's origin, and a size of zero. A required constraint that
// contradicts the ones before it is a conflict: it is logged and left out, so the earlier
// constraint wins, the same way every time. Sizes that come out negative stay negative.
void layoutTree(View& root, EdgeInsets safeAreaInsets, const TextMeasurer& measurer);

}  // namespace tarvo::platform::ui
