/*
 * Opens the shared task window on the daily reward state.
 */
#include "ui/screens/homescreen/shop/TaskDaily.h"

#include "manager/R.h"

TaskDaily::TaskDaily() : TaskWindow(R::STATE_ASSIGNMENTDAILYREWARD, layoutInfo) {}
