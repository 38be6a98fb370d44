// The code a theme's picture shows: a short program in the IDE's language, with the marks the
// editor lays over lines, and what the tools panel lists of it.
#include "themes/theme_picture.h"

namespace huebox {

const Sample& code_sample() {
    using enum Ink;
    using enum LineMark;
    // clang-format off
    static const Sample sample = {
        {
            {0, false, none, {{comment, "; Thumbnails: shrink every picture of a folder"}}},
            {0, false, none, {{basic_keyword, "EnableExplicit"}}},
            {0, false, none, {{constant, "#ThumbSize"}, {operator_, " = "}, {number, "160"}}},
            {0, false, marker, {{basic_keyword, "Structure"}, {text, " "}, {structure, "Thumb"}}},
            {1, false, none, {{pointer, "*Image"}}},
            {1, false, none, {{text, "Width.l"}, {separator, " : "}, {text, "Height.l"}}},
            {0, false, none, {{basic_keyword, "EndStructure"}}},
            {0, false, none, {}},
            {0, true, none,
             {{basic_keyword, "Procedure"}, {text, ".i Shrink"}, {separator, "("},
              {pointer, "*T"}, {separator, "."}, {structure, "Thumb"}, {separator, ", "},
              {text, "Factor.f"}, {separator, ")"}}},
            {1, true, breakpoint,
             {{basic_keyword, "Protected"}, {text, " w"}, {operator_, " = "}, {pointer, "*T"},
              {separator, "\\"}, {text, "Width"}, {operator_, " * "}, {text, "Factor"}}},
            {1, true, none,
             {{basic_keyword, "If"}, {text, " w"}, {operator_, " > "}, {constant, "#ThumbSize"}}},
            {2, true, none,
             {{text, "w"}, {operator_, " = "}, {constant, "#ThumbSize"},
              {comment, "   ; keep it small"}}},
            {1, true, none, {{basic_keyword, "EndIf"}}},
            {1, true, warning, {{asm_keyword, "!MOV eax, [p.v_w]"}}},
            {1, true, current,
             {{basic_keyword, "ProcedureReturn"}, {text, " "}, {pure_keyword, "ResizeImage"},
              {good_brace, "("}, {pointer, "*T"}, {separator, "\\"}, {text, "Image"},
              {separator, ", "}, {text, "w"}, {separator, ", "}, {text, "w"}, {good_brace, ")"}}},
            {0, true, none, {{basic_keyword, "EndProcedure"}}},
            {0, false, none,
             {{basic_keyword, "Define"}, {text, " File$"}, {operator_, " = "},
              {string, "\"sunset.png\""}, {separator, ", "}, {text, "t"}, {separator, "."},
              {structure, "Thumb"}}},
            {0, false, none, {{label, "Retry:"}}},
            {0, false, debugger,
             {{text, "t"}, {separator, "\\"}, {text, "Image"}, {operator_, " = "},
              {pure_keyword, "LoadImage"}, {separator, "("}, {constant, "#PB_Any"},
              {separator, ", "}, {text, "File$"}, {separator, ")"}}},
            {0, false, none,
             {{custom_keyword, "CheckImage"}, {separator, "("}, {text, "t"}, {separator, "\\"},
              {text, "Image"}, {separator, ")"}}},
            {0, false, error,
             {{basic_keyword, "Debug"}, {text, " Shrink"}, {bad_brace, "("}, {pointer, "@t"},
              {separator, ", "}, {number, "0.5"}}},
            {0, false, none,
             {{basic_keyword, "If"}, {text, " t"}, {separator, "\\"}, {text, "Image"},
              {operator_, " = "}, {number, "0"}, {separator, " : "}, {basic_keyword, "Goto"},
              {text, " "}, {label, "Retry"}, {separator, " : "}, {basic_keyword, "EndIf"}}},
            {0, false, none, {}},
            {0, false, none,
             {{basic_keyword, "If"}, {text, " "}, {pure_keyword, "OpenWindow"}, {separator, "("},
              {number, "0"}, {separator, ", "}, {number, "0"}, {separator, ", "}, {number, "0"},
              {separator, ", "}, {number, "320"}, {separator, ", "}, {number, "240"},
              {separator, ", "}, {string, "\"Thumb\""}, {separator, ")"}}},
            {1, false, none,
             {{pure_keyword, "ImageGadget"}, {separator, "("}, {number, "1"}, {separator, ", "},
              {number, "8"}, {separator, ", "}, {number, "8"}, {separator, ", "},
              {pure_keyword, "ImageID"}, {separator, "("}, {text, "t"}, {separator, "\\"},
              {text, "Image"}, {separator, "))"}}},
            {0, false, none, {{basic_keyword, "EndIf"}}},
        },
        14, 28,     // after "ResizeImage("
        21, 22, 5,  // "Retry"
        "Procedures", "Explorer",
        {"Shrink()", "Thumb", "Retry:"},
    };
    // clang-format on
    return sample;
}

}  // namespace huebox
