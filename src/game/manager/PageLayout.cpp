/*
 * Parses the layout file once into a map of pages, each a map of items, and answers lookups from
 * it. Both lookups pass through loaded(), which calls build() with the shipped file when there is
 * no table yet; a table that build() was given earlier is used instead. Pages are shared and
 * read-only, so a caller that holds one keeps it after build() or reset() drops the table.
 */
#include "manager/PageLayout.h"

#include <cmath>
#include <map>

#include "engine/Xml.h"
#include "manager/DataAssets.h"

namespace {

using Table = std::map<std::string, std::shared_ptr<const PageLayout::Page>, std::less<>>;

// A null pointer means not built yet, which differs from a built table with no pages: the latter
// is not read again.
std::unique_ptr<Table>& table() {
    static std::unique_ptr<Table> t;
    return t;
}

LayoutModel readItem(const pugi::xml_node& node) {
    LayoutModel m;
    m.type = node.attribute("type").as_string();
    m.assets = node.attribute("image").as_string();
    m.x = node.attribute("x").as_double();
    m.y = node.attribute("y").as_double();
    m.dx = node.attribute("dx").as_double();
    m.dy = node.attribute("dy").as_double();
    const double count = node.attribute("count").as_double();
    // The count is cut towards zero, so "3.7" gives 3 and "-1.9" gives -1. An infinite or
    // not-a-number value becomes 0, since converting it to int is undefined.
    m.count = std::isfinite(count) ? static_cast<int>(std::trunc(count)) : 0;
    m.bg = node.attribute("bg").as_string();
    return m;
}

Table& loaded() {
    if (!table()) PageLayout::build(DataAssets::bytes(PageLayout::PageLayoutXml));
    return *table();
}

}  // namespace

void PageLayout::build(const std::string& xmlText) {
    // Filled aside and put in place at the end, so the old table stays until the new one is
    // complete. When two pages share a name, the later one replaces the earlier.
    auto t = std::make_unique<Table>();
    {
        const engine::XmlDocument doc = engine::XmlDocument::parse(xmlText);
        for (const pugi::xml_node pageNode : doc.root().children()) {
            if (pageNode.type() != pugi::node_element) continue;
            auto page = std::make_shared<Page>();
            for (const pugi::xml_node itemNode : pageNode.children()) {
                if (itemNode.type() != pugi::node_element) continue;
                const std::string name = itemNode.attribute("name").as_string();
                page->put(name, std::make_shared<const LayoutModel>(readItem(itemNode)));
            }
            (*t)[pageNode.attribute("name").as_string()] = std::move(page);
        }
    }  // the parse tree goes here; only the items stay
    table() = std::move(t);
}

std::shared_ptr<const PageLayout::Page> PageLayout::gamePageLayout(std::string_view pageName) {
    Table& t = loaded();
    const auto it = t.find(pageName);
    return it == t.end() ? nullptr : it->second;
}

std::shared_ptr<const LayoutModel> PageLayout::item(std::string_view pageName, std::string_view itemName) {
    const auto page = gamePageLayout(pageName);
    return page ? page->get(std::string(itemName)) : nullptr;
}

void PageLayout::reset() { table().reset(); }
