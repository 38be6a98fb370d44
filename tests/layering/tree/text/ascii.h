#pragma once
#include "text/ascii.h"
#include "platform/platform.h"
