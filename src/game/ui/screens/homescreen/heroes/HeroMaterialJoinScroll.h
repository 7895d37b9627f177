#pragma once
#include <memory>
#include <string>

#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/ScrollPanel.h"
#include "utils/ResetRegistry.h"

class FragmentModel;

// The hero fragment list: one FragmentListItem per fragment record of UserData::FragmentDatasArr, in
// their stored order, under a panel with the universal fragments held; with no records only the cue
// shows, and no panel. It opens on the page and offset it was left at (brought into range).
//
// A tap on a row composes its hero, the re-entry latch held from the tap to the answer or to any
// refusal on the way: own fragments first, the universal ones making up a shortfall ("未集齐" when
// even they do not), then the gold test against the record's price, the question, and the roster
// capacity offer. On the server's answer the universal count falls by those used, the gold becomes
// the answer's when above 0, a new level-1 hero joins the roster and the record loses one set (and
// leaves the list at 0 or below), even when the window has gone meanwhile; the list is then drawn
// again at the top of its page, not sorted again.
class HeroMaterialJoinScroll : public ScrollPanel {
public:
    static constexpr int kExtraScroll = 120;
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    // Asks for the fragments (at once when loaded) and fills the list a moment after they are there.
    static std::shared_ptr<HeroMaterialJoinScroll> create(const std::string& itemName,
                                                          std::shared_ptr<engine::Sprite> windowContainer,
                                                          GameObject::Children& windowChildren);

    HeroMaterialJoinScroll();

    // The composition under way.
    std::string heroCode;
    int price = 0;
    int omnipotentUsed = 0;
    std::string clickName;
    // "个数:" and the universal count; null without the panel.
    std::shared_ptr<engine::TextField> omnipotentText;
    bool started = false;

    // The record of that id; null when there is none.
    static std::shared_ptr<FragmentModel> getHeroMaterial(int id);
    void synthetiseFragmentClick(int id);

    static void reset() {
        keepPrevY = 0;
        keepCurrentPanel = 0;
    }

protected:
    void mouseUpClick() override;

private:
    void start();
    void initOmnipotent();
    void updateOmnipotent();
    void ask(const std::string& firstLine);
    void synthetise();
    void composeHero();
    void composeHeroComplete(int heroId, const std::shared_ptr<FragmentModel>& record);
    void showNewHero(const std::shared_ptr<class Hero>& hero);
    void updataItem();

    std::string itemName_;
    std::shared_ptr<engine::Sprite> windowContainer_;
    GameObject::Children* windowChildren_ = nullptr;
    std::shared_ptr<engine::Sprite> omnipotentPanel_;
};

inline const bool kHeroMaterialJoinScrollReset =
    ResetRegistry::atFresh("HeroMaterialJoinScroll", &HeroMaterialJoinScroll::reset);
