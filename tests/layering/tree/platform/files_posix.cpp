#include "platform/backend_posix.h"
#  include "base/base.h"
