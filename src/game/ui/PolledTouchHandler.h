#pragma once
#include <string_view>

// The tap, double-tap and drag handler of the nodes that follow the frame's polled touch through all
// of its phases (MainData::touch and touchPhase), not only its end as UIButton does. A node holds
// one (by deriving from it) and calls pollTouch once per update with its own name; the hooks it
// overrides then run:
//   touch began on the node              -> onBeginClick
//   touch moved, while canDrag           -> hasDrag is set, followTouch
//   touch ended, double-tap window shut  -> onClickHandler (and the window opens for 29 frames)
//   touch ended, double-tap window open  -> onDoubleClickHandler (and the window shuts)
//   touch ended, while hasDrag           -> stopDrag, after the tap hooks
// A touch is on the node when the object it began on bears the node's name, so the end of a touch
// that began on the node is seen wherever the finger is lifted, and a drag that began elsewhere is
// never seen. Nothing reacts while a battle animation plays (MainData::isPlaying) or while the node
// says it is closed, but the double-tap window keeps counting down. The touch is not consumed: nodes
// updated later in the frame see it too.
class PolledTouchHandler {
public:
    // A single tap opens the window at this value; the same update takes one off.
    static constexpr int kDoubleTapWindow = 30;

    PolledTouchHandler(bool canDrag, bool hasDrag, bool skipsBaseBackground)
        : canDrag(canDrag), hasDrag(hasDrag), skipsBaseBackground(skipsBaseBackground) {}
    virtual ~PolledTouchHandler() = default;

    // While true, a move of the touch on the node calls followTouch.
    bool canDrag;
    // While true, a touch end on the node calls stopDrag; a move sets it.
    bool hasDrag;
    // The tap flags of the current frame.
    bool click = false;
    bool doubleClick = false;
    // Frames left in the double-tap window.
    int clickNum = 0;
    // The home screen's backdrop ("baseBackground") never counts as the node, whatever its name.
    bool skipsBaseBackground;

    // One frame: the hooks for this frame's touch when it is on the node named `nodeName` and `open`
    // holds, then the double-tap window counts down.
    void pollTouch(std::string_view nodeName, bool open = true);

protected:
    virtual void onBeginClick() {}
    virtual void followTouch() {}
    virtual void onClickHandler() {}
    virtual void onDoubleClickHandler() {}
    virtual void stopDrag() {}
};
