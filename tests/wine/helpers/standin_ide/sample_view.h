// The code sample the stand-in shows, drawn in the editor's colours and font.
#pragma once

#include <windows.h>

#include "editor_look.h"

namespace standin {

HFONT create_editor_font(const EditorLook& look);

// Draws a few lines at the top left; the caller has filled the background.
void paint_sample(HDC dc, const EditorLook& look, HFONT font);

}  // namespace standin
