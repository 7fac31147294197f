/*
 * Builds URL text in new strings: percent-encoding, form bodies made from it, and joining a query
 * to a URL.
 */
#include "platform/net/Url.h"

namespace net {

namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string UrlEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // A plain char may be negative, which would break the shift and table lookup below. Byte 0xE9
    // gives 14 and 9, written as %E9.
    auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string FormEncode(const FormFields& fields) {
  std::string out;
  for (const auto& [key, value] : fields) {
    // Even a pair with empty key and value writes "=", so out is empty only before the first
    // field.
    if (!out.empty()) out.push_back('&');
    out += UrlEncode(key);
    out.push_back('=');
    out += UrlEncode(value);
  }
  return out;
}

std::string AppendQuery(std::string_view url, std::string_view query) {
  if (query.empty()) return std::string(url);
  size_t hash = url.find('#');
  std::string_view head = url.substr(0, hash);
  std::string_view fragment = hash == std::string_view::npos ? std::string_view() : url.substr(hash);
  std::string out(head);
  // "/p?a=1#top" plus "b=2" gives "/p?a=1&b=2#top". A head ending in its only "?" or in "&" needs
  // no separator.
  size_t q = head.find('?');
  if (q == std::string_view::npos) {
    out.push_back('?');
  } else if (q + 1 != head.size() && head.back() != '&') {
    out.push_back('&');
  }
  out += query;
  out += fragment;
  return out;
}

}  // namespace net
