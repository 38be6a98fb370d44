#include "base/base.h"
#include <sys/stat.h>
int table[] = {1, 2; // brackets and semicolons must not shift the line count
#include "app/modes.h"
