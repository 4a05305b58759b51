#pragma once

#include "scene/Node.h"
#include "scene/Refresh.h"

namespace mh {

// The inventory's grid: four cells a row, each 0.225 wide and 0.15 high, filled left to right and
// top to bottom from (0.05, 0.8) of the page. The sums are done in 32-bit floats so that the fourth
// cell of a row starts at 0.725 and does not wrap early.
class GridLayout {
public:
    void place(Refresh& r, Node& cell)
    {
        const Vec2 min{x_, y_};
        x_ += 0.225f;
        r.setAnchors(cell.rect, min, {x_, y_ + 0.15f});
        if (x_ > 0.725f) {
            y_ -= 0.15f;
            x_ = 0.05f;
        }
    }

private:
    float x_ = 0.05f;
    float y_ = 0.8f;
};

}  // namespace mh
