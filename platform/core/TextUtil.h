#pragma once
// Small text helpers: trimming (also by regular expression), splitting, joining, case.

#include <string>
#include <string_view>
#include <vector>

namespace core {

// Removes the leading run of `pattern` matches (ECMAScript syntax) and the
// trailing match, e.g. TrimRegex(s, "\\s+"). An invalid pattern logs an error
// and gives the text unchanged.
std::string TrimRegex(std::string_view text, std::string_view pattern);

// White space here is ASCII space, \t, \n, \v, \f and \r.
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);
std::string Trim(std::string_view text);
// The same without a copy: a view into `text`.
std::string_view TrimView(std::string_view text);

// Every field, empty ones kept: Split("a||b", "|") is {"a", "", "b"}, Split("", "|")
// is {""}. An empty separator gives the whole text as the one field.
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

// ASCII only; other bytes (UTF-8 sequences) pass through.
std::string ToLower(std::string_view text);

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

// Every non-overlapping `from`, left to right; an empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace core
