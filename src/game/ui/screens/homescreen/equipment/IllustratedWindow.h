#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class IllustratedScroll;

// The window base of the five handbook tabs (heroes 45, equipment 48, monsters 49, others 50,
// treasures 51). Each tab is one row of `tabs()`: its state, page, tab picture, cells per row, rows
// per page, how its cells are drawn, how its entries are made ready, their count and what a tap on a
// cell's code opens. The tab window class only names its row.
//
// On the stage the window draws its own tab picture as a picture and the other four as buttons
// (each a redirect to its tab unless that tab is showing), makes the entries ready and then builds
// the grid list, `IllustratedScroll`. Getting ready may take time (the heroes' 20 ms, a table load):
// the step holds only a weak handle, and a window that has left the stage by then gets no list.
// The handbook has no back button; the home screen's bottom bar stays.
class IllustratedWindow : public BaseWindow {
public:
    enum class Cells { Heroes, Equipment, Monsters, Others, Treasures };

    struct Tab {
        int state;
        std::string_view page;
        std::string_view tabPicture;
        int perRow;
        int rowsPerPage;
        Cells cells;
        // Makes the entries ready and then calls back (at once, later or never).
        void (*prepare)(std::function<void()> ready);
        // The number of entries, fillers and bookkeeping rows included.
        int (*length)();
        // A tap on a cell named by this code; false when no entry has the code.
        bool (*tap)(const std::string& code);
    };
    static const std::vector<Tab>& tabs();
    // The row of a tab's state; null for any other state.
    static const Tab* tabOf(int state);

    explicit IllustratedWindow(int state);

    const int state;
    std::shared_ptr<IllustratedScroll> list;

    // The return operation handed to the list: the menu. Nothing calls it.
    void back();

protected:
    void onAddedToStage() override;

private:
    void buildList();
};
