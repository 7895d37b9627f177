#pragma once
#include <string>

// One item of a page of the page-layout table: where a fixed picture of a window goes, from which
// atlas, and the background it sits on. Shared by every window that shows the page; read only.
struct LayoutModel {
    std::string type;
    std::string assets;  // atlas of the picture and of its background
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
    int count = 0;
    std::string bg;  // background picture in the same atlas, or empty
};
