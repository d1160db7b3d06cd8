// The page zoom steps of Ctrl+plus and Ctrl+minus: the same ladder of percentages that users
// know from their browser, from 25 % to 500 %.
#pragma once

namespace kolve {

// The next zoom level (1.0 is 100 %) above `current` when `direction` is positive, below it
// otherwise; the end of the ladder stays where it is.
double NextZoomLevel(double current, int direction);

} // namespace kolve
