// The code a preview shows: a short program in the IDE's language that has a token of every
// kind the theme colours, and the marks the editor lays over lines.
#pragma once

#include <string_view>
#include <vector>

namespace huebox::preview {

enum class Ink {
    text,
    basic_keyword,
    pure_keyword,
    asm_keyword,
    custom_keyword,
    comment,
    string,
    number,
    constant,
    structure,
    pointer,
    label,
    operator_,
    separator,
    good_brace,
    bad_brace,
};

// What the margin and the line's background say; `current` is the line with the cursor.
enum class LineMark { none, marker, breakpoint, warning, current, debugger, error };

struct Span {
    Ink ink;
    std::string_view text;
};

struct SampleLine {
    int indent;  // leading levels of two blanks, shown with indentation guides
    bool in_procedure;
    LineMark mark;
    std::vector<Span> spans;  // after the indentation
};

struct Sample {
    std::vector<SampleLine> lines;
    int cursor_line, cursor_column;  // column in characters after the indentation
    int selection_line, selection_column, selection_length;
};

const Sample& code_sample();

}  // namespace huebox::preview
