/*
 * Opens the shared task window on the newbie reward state.
 */
#include "ui/screens/homescreen/shop/TaskNewbie.h"

#include "manager/R.h"

TaskNewbie::TaskNewbie() : TaskWindow(R::WINDOW_STATUS_ASSIGNMENTREWARD, layoutInfo) {}
