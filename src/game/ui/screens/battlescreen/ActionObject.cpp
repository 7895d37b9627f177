#include "ui/screens/battlescreen/ActionObject.h"

#include "data/MainData.h"

ActionObject::ActionObject() { name = "ActionObject"; }

bool ActionObject::isPlaying() const { return MainData::isPlaying; }
