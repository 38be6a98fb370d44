// Allowed: its own private header, the platform, text.
#include "prefs/store_internal.h"
#include "platform/platform.h"
#include "text/ascii.h"
#include <string>
// Refused: upward, to a module above.
#include "ui/ui.h"
