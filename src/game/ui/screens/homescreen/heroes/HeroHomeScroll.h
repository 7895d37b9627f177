#pragma once
#include <memory>
#include <string>
#include <vector>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/MultiSelectScroll.h"
#include "utils/ResetRegistry.h"

class Hero;

// The decomposition list: the roster bar used-up rented heroes, the saved team first. Only free
// bought heroes (HeroListItem::isDecomposable) can be ticked, with no cap; the bar opens with the
// first tick and closes with the last, and shows the count and the experience the ticked heroes
// would pay: their summed exp times the server's hero_exp_explode, cut toward zero.
//
// Decomposing asks first, then sends the ticked heroes' ids; on the server's answer the pool rises
// by the answer's exp (not by the preview) and the heroes leave the roster, even when the window has
// gone meanwhile. The list is then drawn again on its page (the last one when that no longer
// exists), at the top. While the request is under way ticks and Cancel do nothing.
//
// The list opens on the page it was left at, at the top; the page statics are zeroed when a
// decomposition is sent and at a new sign-in.
class HeroHomeScroll : public MultiSelectScroll {
public:
    static inline int keepCurrentPanel_sell = 0;
    static inline int keepCurrentPanel = 0;
    static inline double keepPrevY = 0;
    static inline double keepPrevY_sell = 0;

    // Loads the equipment table and the warehouse when needed, then fills the list.
    static std::shared_ptr<HeroHomeScroll> create(const std::string& itemName,
                                                  std::shared_ptr<engine::Sprite> windowContainer,
                                                  GameObject::Children& windowChildren,
                                                  std::shared_ptr<const PageLayout::Page> page);

    // The list's heroes in list order.
    static std::vector<std::shared_ptr<Hero>> setHeroData();
    // The preview of a summed experience.
    static int preview(double sum);

    HeroHomeScroll();

    bool started = false;

    // The decompose button: the question, then asunderHero.
    void askAsunder();
    // Sends the decomposition of the ticked heroes; nothing while a request is under way.
    void asunderHero();

    static void resetting();

private:
    void configure(std::shared_ptr<const PageLayout::Page> page);
    void start();
    void explodeCall();

    std::string itemName_;
    std::shared_ptr<engine::Sprite> windowContainer_;
    GameObject::Children* windowChildren_ = nullptr;
};

inline const bool kHeroHomeScrollRelogin = ResetRegistry::atRelogin("HeroHomeScroll", &HeroHomeScroll::resetting);
inline const bool kHeroHomeScrollReset = ResetRegistry::atFresh("HeroHomeScroll", &HeroHomeScroll::resetting);
