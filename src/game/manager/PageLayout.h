#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "dataclass/LayoutModel.h"
#include "utils/HashMap.h"

// The page-layout table: one page per screen or window, each a map from item name (also the name
// of the picture the item places) to its layout. Built in full on the first request.
class PageLayout {
public:
    PageLayout() = delete;

    using Page = HashMap<std::shared_ptr<const LayoutModel>>;

    static constexpr std::string_view PageLayoutXml = "page_layout.xml";

    // The page's items, or null when the table has no such page.
    static std::shared_ptr<const Page> gamePageLayout(std::string_view pageName);
    // One item of a page, or null.
    static std::shared_ptr<const LayoutModel> item(std::string_view pageName, std::string_view itemName);

    // Builds the table from a parsed layout file (tests; the first request reads the embedded file).
    static void build(const std::string& xmlText);
    static void reset();
};
