#pragma once

#include "draw/DrawList.h"
#include "draw/Letterbox.h"

#include <vector>

namespace mh {

// A box of output pixels, left and top inclusive, right and bottom exclusive.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    bool meets(const PixelBox& other) const;
    void add(const PixelBox& other);
};

// The output pixels an item can touch, with a margin for the edge pixels of rotated shapes and
// for text, whose hinted glyphs may reach a little past the line's measured width.
PixelBox pixelsOf(const DrawItem& item, const Letterbox& box);

// What a new frame changes on the screen: nothing, or the area to draw again.
struct FrameChange {
    bool any = false;
    bool whole = false;  // nothing is known to be on the screen: draw all of it
    PixelBox area;
    Letterbox box;  // where the screen lies in the output
};

// What the screen shows, item by item, so that a frame is drawn and presented only where it
// changes. Two items look the same when their kind, picture or line, font and part shown are the
// same, their colours come to the same bytes and no corner moved by half an output pixel or more:
// a slow rock or a slow fade asks for a picture only when it would show.
class ShownFrame {
public:
    FrameChange change(const std::vector<DrawItem>& next, const Letterbox& box) const;
    // After the change was drawn: inside its area the screen now shows `next`, outside it what it
    // showed before (items that moved by less than half a pixel are left where they were).
    void drawn(const std::vector<DrawItem>& next, const FrameChange& change);
    // After a resize or a lost picture nothing on the screen can be relied on.
    void forget() { known_ = false; }
    // What the screen shows, as far as it is known.
    const std::vector<DrawItem>& items() const { return items_; }

private:
    std::vector<DrawItem> items_;
    Letterbox box_;
    bool known_ = false;
};

}  // namespace mh
