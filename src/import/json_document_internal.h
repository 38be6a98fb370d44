// The one JSON parse of the import, apart so that only it is built as RapidJSON needs.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace huebox::import {

// Parses text (a UTF-8 mark is skipped) into doc; false with error set ("<path>: line L, column
// C: ...") on a syntax error or nesting deeper than max_nesting.
bool parse_json(std::string_view text, const std::string& path, rapidjson::Document& doc,
                std::string& error);

}  // namespace huebox::import
