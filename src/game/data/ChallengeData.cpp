#include "data/ChallengeData.h"

void ChallengeData::reset() { heros.reset(); }
