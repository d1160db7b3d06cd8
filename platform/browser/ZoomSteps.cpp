// Stepping along the zoom ladder.
#include "platform/browser/ZoomSteps.h"

#include <array>

namespace kolve {
namespace {

constexpr std::array<double, 17> kLevels = {0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                            1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};
// Levels closer than this count as equal, so that rounding never skips a step.
constexpr double kSame = 0.005;

} // namespace

double NextZoomLevel(double current, int direction) {
    if (direction > 0) {
        for (const double level : kLevels) {
            if (level > current + kSame)
                return level;
        }
        return kLevels.back();
    }
    for (auto level = kLevels.rbegin(); level != kLevels.rend(); ++level) {
        if (*level < current - kSame)
            return *level;
    }
    return kLevels.front();
}

} // namespace kolve
