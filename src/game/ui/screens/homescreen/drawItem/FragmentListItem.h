#pragma once
#include <memory>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "ui/screens/homescreen/drawItem/ComposeListItem.h"

class FragmentModel;

// A row of the hero fragment list, drawn from one FragmentModel (shared_ptr): the hero's portrait in
// a quality-1 frame with the fragment mark over it, the hero's name, the gold one composition costs,
// the fragments held against those it takes, and a stamp saying whether they suffice.
//
// Touch names: an invisible area over the whole row and the stamp are "bg_" + id, the portrait
// "head" + id; the divider along the foot takes no touch. The universal fragment's record draws a
// blank row: the divider and an unnamed area that answers nothing.
class FragmentListItem : public ComposeListItem {
public:
    // A blank row has no stamp and no texts.
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;
};
