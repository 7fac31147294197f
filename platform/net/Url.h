#pragma once
// URL text helpers: percent-encoding, form bodies and query appending.

#include <string>
#include <string_view>

#include "platform/net/Http.h"

namespace net {

// Percent-encodes every byte except the unreserved set A-Z a-z 0-9 - . _ ~
// (a space becomes %20, UTF-8 is encoded byte by byte).
std::string UrlEncode(std::string_view text);

// "k1=v1&k2=v2" in field order, keys and values percent-encoded; the body of
// an application/x-www-form-urlencoded POST.
std::string FormEncode(const FormFields& fields);

// Adds `query` (already encoded, e.g. "ticks=123" or "123") to `url` with "?"
// or "&" as needed, ahead of any "#fragment". An empty query changes nothing.
std::string AppendQuery(std::string_view url, std::string_view query);

}  // namespace net
