#pragma once
#include <memory>
#include <vector>

#include "support/HeroCardTestEnv.h"
#include "ui/character/Character.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace testing_support {

// One page of the hero card (Page is built from the hero it shows) drawn on the home screen by
// itself, as the card draws it; every page drawn is disposed at the end of the case.
template <class Page>
class RoleInfoPageEnv : public HeroCardTestEnv {
protected:
    std::shared_ptr<Page> drawPage(const std::shared_ptr<Character>& hero) { return show(std::make_shared<Page>(hero)); }
    // The page put on the stage, `frameCount` frames run.
    std::shared_ptr<Page> show(const std::shared_ptr<Page>& page, int frameCount = 1) {
        home()->container->addChild(page->container);
        frames(frameCount);
        pages_.push_back(page);
        return page;
    }
    void TearDown() override {
        for (auto& p : pages_) p->dispose();
        pages_.clear();
        HeroCardTestEnv::TearDown();
    }

    // The pages to dispose at the end of the case.
    std::vector<std::shared_ptr<Page>> pages_;
};

}  // namespace testing_support
