#pragma once

// One society fight the player won.
class SocietyHistoryModel {
public:
    int created = 0;  // day of the month (1..31) of the win; 0 when its date did not read
    int id = 0;       // 0 for records the client adds
    int target_id = 0;  // the beaten player
    int user_id = 0;    // not filled
};
