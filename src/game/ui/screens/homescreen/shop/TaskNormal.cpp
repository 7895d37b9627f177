/*
 * Opens the shared task window on the normal reward state.
 */
#include "ui/screens/homescreen/shop/TaskNormal.h"

#include "manager/R.h"

TaskNormal::TaskNormal() : TaskWindow(R::STATE_ASSIGNMENTNORMALREWARD, layoutInfo) {}
