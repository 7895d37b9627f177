/*
 * Sets up TaskWindow with the normal reward state and layoutInfo.
 */
#include "ui/screens/homescreen/TaskNormal.h"

#include "manager/R.h"

TaskNormal::TaskNormal() : TaskWindow(R::STATE_ASSIGNMENTNORMALREWARD, layoutInfo) {}
