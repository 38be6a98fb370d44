// TextMate scope selectors against a token's scope, resolved as VS Code resolves them.
#include <algorithm>

#include "import/import_internal.h"

namespace huebox::import {
namespace {

// Parts of a selector; 0 for one this matching cannot take (parent scopes, operators).
std::size_t specificity(std::string_view selector) {
    // A hyphen inside a name is part of it ("property-name"); only a leading one excludes.
    if (selector.empty() || selector.front() == '-' ||
        selector.find_first_of(" \t|&()^,") != std::string_view::npos) {
        return 0;
    }
    return static_cast<std::size_t>(std::count(selector.begin(), selector.end(), '.')) + 1;
}

}  // namespace

bool selector_matches(std::string_view selector, std::string_view scope) {
    if (specificity(selector) == 0 || !scope.starts_with(selector)) return false;
    return scope.size() == selector.size() || scope[selector.size()] == '.';
}

std::optional<Rgba> token_foreground(const std::vector<TokenRule>& rules, std::string_view scope) {
    std::optional<Rgba> best;
    std::size_t best_specificity = 0;
    for (const TokenRule& rule : rules) {
        if (!rule.foreground) continue;
        for (const std::string& selector : rule.selectors) {
            std::size_t s = specificity(selector);
            if (s >= best_specificity && s > 0 && selector_matches(selector, scope)) {
                best = rule.foreground;
                best_specificity = s;
            }
        }
    }
    return best;
}

}  // namespace huebox::import
