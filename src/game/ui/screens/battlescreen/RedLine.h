#pragma once
#include "ui/GameObject.h"

// A guide line of the hero drag zone: a red bar six cells wide that pulses while it is shown. The
// battle screen places two (the zone's top and bottom edges); a dragged hero shows them.
//
// The pulse, once a frame while shown: the alpha falls by 0.01 until it drops below 0.21, then rises
// by 0.01 until it exceeds 0.61, and so on. It starts from 1, so the first showing fades from full
// strength; a hidden line keeps its alpha and resumes from there.
class RedLine : public GameObject {
public:
    static constexpr int kWidth = 576;
    static constexpr int kHeight = 5;

    RedLine();

    bool fading = true;

    int update() override;
};
