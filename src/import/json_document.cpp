// JSON as VS Code reads its theme files: comments and trailing commas allowed, nesting limited.
//
// Built without UBSan's pointer-overflow check (src/CMakeLists.txt): RapidJSON 1.1.0's stack
// adds to its null pointer before its first allocation, in every parse.
#include "import/json_document_internal.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include "import/import_internal.h"

namespace huebox::import {
namespace {

namespace rj = rapidjson;

// Builds the document as the reader goes, and stops it at the nesting limit: the reader itself
// has none, and a deep document would cost memory out of proportion to its bytes.
struct DepthLimitedBuilder {
    rj::Document& doc;
    int depth = 0;
    bool too_deep = false;

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(std::int64_t i) { return doc.Int64(i); }
    bool Uint64(std::uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* s, rj::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const char* s, rj::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rj::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool StartObject() { return enter() && doc.StartObject(); }
    bool EndObject(rj::SizeType n) {
        --depth;
        return doc.EndObject(n);
    }
    bool StartArray() { return enter() && doc.StartArray(); }
    bool EndArray(rj::SizeType n) {
        --depth;
        return doc.EndArray(n);
    }

    bool enter() {
        too_deep = ++depth > max_nesting;
        return !too_deep;
    }
};

constexpr unsigned parse_flags =
    rj::kParseCommentsFlag | rj::kParseTrailingCommasFlag | rj::kParseIterativeFlag;

}  // namespace

bool parse_json(std::string_view text, const std::string& path, rj::Document& doc,
                std::string& error) {
    // The reader takes a NUL for the end of the text, and would pass over what follows it.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = path + ": " + position_text(text, nul) + ": a NUL character";
        return false;
    }
    std::size_t skipped = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::string body(text.substr(skipped));
    rj::StringStream stream(body.c_str());
    rj::Reader reader;
    rj::ParseResult result;
    bool too_deep = false;
    auto generate = [&](rj::Document& target) {
        DepthLimitedBuilder builder{target};
        result = reader.Parse<parse_flags>(stream, builder);
        too_deep = builder.too_deep;
        return !result.IsError();
    };
    doc.Populate(generate);
    if (!result.IsError()) return true;
    error = path + ": " + position_text(text, skipped + result.Offset()) + ": " +
            (too_deep ? "nesting deeper than " + std::to_string(max_nesting)
                      : std::string(rj::GetParseError_En(result.Code())));
    return false;
}

}  // namespace huebox::import
