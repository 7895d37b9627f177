#pragma once
#include <string>
#include <vector>

namespace testing_support {

// The equipment table of the equipment windows' tests: the game's codes (only they have token
// classes) with values of our own.
//
//   code       quality slot      target  p     cost    sale  damage freezer
//   Eyebrow    1       weapon    Stick   0.3   500     100   0      0
//   Ironsword  1       weapon    Sword   0.3   500     100   0.1    0
//   Sword      2       weapon    Pestle  0.25  200     250   0      0
//   Stick      2       weapon    Pestle  0.18  2000    400   120    0      (push-back, several targets)
//   Pestle     3       weapon    Bar     0.18  100000  1500  300    0
//   Bar        4       weapon    -       0     0       100   1000   0
//   PurpleXia  4       weapon    -       0     0       5000  0.25   0
//   Leather    1       robe      Skirt   0.3   500     100   0      0
//   Skirt      2       robe      -       0     0       400   0      0
//   Kam        1       shoe      Cloud   0.3   500     100   0      0
//   Cloud      2       shoe      -       0     0       400   0      0
//   Cymbals    2       treasure  -       0.5   10      5000  0      2
void installEquipTable();

struct Held {
    int id;
    std::string code;
    int count;
};
// UserData::userEquip made of these entries, in this order (as the bag's answer would make it).
void setBag(const std::vector<Held>& entries);
// The count of the first bag entry with the code; -1 when there is none.
int heldCount(const std::string& code);

}  // namespace testing_support
