#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "ui/screens/GameScreen.h"

class Mask;
class SelectRect;

// The shape the item pop-ups share: a dimmer over the stage, the frame with the item's picture, its
// name on the title plate and a close button, and below them two pages, the item's attributes and how
// to obtain it, switched by two tabs. The kinds differ only in the record they read and in the texts
// they put on the pages, which they hand over as a Content.
//
// Pop-ups are made through their kind's create(), which builds them whole; the caller adds them to
// the current screen.
class ItemInfoDialog : public GameScreen {
public:
    // What a kind shows of its record.
    struct Content {
        // False when the code has no record: then only the dimmer, the frame, the title plate and the
        // close button are shown.
        bool found = false;
        std::shared_ptr<engine::Image> picture;
        std::string cname;
        // False for the attribute page alone, without tabs and without the obtain page.
        bool tabs = true;
        std::string attributeHeading;
        std::string descriptionHeading;
        // The first line stands on its own row, the next two share the row below it.
        std::vector<std::string> attributes;
        std::string description;
        std::string way;
    };

    // Takes the dimmer away and sets die: the screen removes the pop-up on its next pass. A second
    // close does nothing.
    void close();
    // The close button's handler.
    void deleteThis(const std::string& name);
    bool isClosed() const { return closed_; }

    std::shared_ptr<engine::Image> bg;
    std::shared_ptr<Mask> mask;
    std::string maskName;
    // The pages; null when the code has no record (the obtain page also without tabs).
    std::shared_ptr<engine::Sprite> attDes;
    std::shared_ptr<engine::Sprite> obtainWay;
    // The highlighted and the plain tab picture, and the x of the left and the right tab place.
    std::shared_ptr<engine::Image> attbg;
    std::shared_ptr<engine::Image> waybg;
    int bgX1 = 0;
    int bgX2 = 0;
    // The texts as shown: the title, the attribute lines, the description and the way to obtain it.
    std::shared_ptr<engine::TextField> title;
    std::vector<std::shared_ptr<engine::TextField>> attributeFields;
    std::shared_ptr<engine::TextField> descriptionField;
    std::shared_ptr<engine::TextField> wayField;

protected:
    explicit ItemInfoDialog(std::string nodeName);
    // Builds the whole pop-up; `serial` is the kind's pop-up count, which names the dimmer.
    void build(int serial, const Content& content);
    // Centres the frame on the stage.
    void setPosition();

private:
    void drawHead(const Content& content);
    void drawPages(const Content& content);
    void drawTabs();
    void attbgClick(const std::string& name);
    void waybgClick(const std::string& name);

    bool closed_ = false;
};
