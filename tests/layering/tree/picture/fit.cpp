#include "picture/picture.h"
#define SPLIT(a) \
    (a)
// Refused: sideways, prefs is beside picture, not below it.
#include "prefs/prefs.h"
