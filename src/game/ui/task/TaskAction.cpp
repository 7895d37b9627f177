/*
 * Empties the pending task slot by zeroing taskType alone; the old taskCode text stays behind but
 * is ignored.
 */
#include "ui/task/TaskAction.h"

#include "data/MainData.h"
#include "data/TaskData.h"
#include "data/UserData.h"

int TaskAction::update() {
    if (MainData::taskType > 0) {
        if (UserData::taskDatas) TaskData::openTask(MainData::taskCode);
        MainData::taskType = 0;
    }
    return 1;
}
