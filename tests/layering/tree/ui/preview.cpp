#include "picture/picture.h"
#include "themes/themes.h"
#include "ui.h"

// Refused: another folder's private headers, and a path past the folder.
#include "prefs/store_internal.h"
#include "platform/backend_win32.h"
#include "../app/modes.h"
