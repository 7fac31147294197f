/*
 * Table tests for the URL helpers: form encoding, percent-encoding of single bytes, and appending
 * a query to a URL that may already have one.
 */
#include "platform/net/Url.h"

#include <gtest/gtest.h>

namespace {

TEST(Url, FormEncodingKeepsOrderAndEscapesReservedBytes) {
  struct Case {
    net::FormFields fields;
    std::string expected;
  };
  // A space becomes %20 and a literal plus %2B. An empty key or value still keeps its equals sign,
  // as in "empty=&=v".
  const Case cases[] = {
      {{}, ""},
      {{{"appid", "42"}, {"uid", "abc"}, {"redcode", "X1"}}, "appid=42&uid=abc&redcode=X1"},
      {{{"z", "1"}, {"a", "2"}}, "z=1&a=2"},  // never sorted
      {{{"code", "a b"}}, "code=a%20b"},
      {{{"q", "a&b=c"}}, "q=a%26b%3Dc"},
      {{{"k=y", "v"}}, "k%3Dy=v"},
      {{{"plus", "1+1"}, {"pct", "100%"}}, "plus=1%2B1&pct=100%25"},
      {{{"name", "caf\xC3\xA9"}}, "name=caf%C3%A9"},  // UTF-8, byte by byte
      {{{"safe", "A-z_0.9~"}}, "safe=A-z_0.9~"},
      {{{"empty", ""}, {"", "v"}}, "empty=&=v"},
      {{{"nl", "a\r\nb"}}, "nl=a%0D%0Ab"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(net::FormEncode(c.fields), c.expected) << c.expected;
}

TEST(Url, EncodesEveryByteOutsideTheUnreservedSet) {
  std::string all;
  for (int i = 0; i < 256; ++i)
    all.push_back(static_cast<char>(i));
  std::string out = net::UrlEncode(all);
  // 66 unreserved bytes stay, the other 190 become three characters each.
  EXPECT_EQ(out.size(), 66u + 190u * 3u);
  // The explicit length keeps the leading zero byte; built from the bare literal, the string would
  // be empty.
  EXPECT_EQ(net::UrlEncode(std::string("\0/", 2)), "%00%2F");
}

TEST(Url, AppendQueryPicksTheSeparator) {
  struct Case {
    std::string url, query, expected;
  };
  // A question mark is added when the URL has none, an ampersand when a query is present, and
  // nothing when the URL already ends in either. The query goes in front of a fragment, and an
  // empty query leaves the URL unchanged.
  const Case cases[] = {
      {"http://h/v.txt", "638000000000000000", "http://h/v.txt?638000000000000000"},
      {"http://h/v.txt?a=1", "ticks=5", "http://h/v.txt?a=1&ticks=5"},
      {"http://h/v.txt?", "5", "http://h/v.txt?5"},
      {"http://h/v.txt?a=1&", "5", "http://h/v.txt?a=1&5"},
      {"http://h/v.txt#top", "5", "http://h/v.txt?5#top"},
      {"http://h/v.txt?a#top", "5", "http://h/v.txt?a&5#top"},
      {"http://h/v.txt", "", "http://h/v.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(net::AppendQuery(c.url, c.query), c.expected) << c.url;
}

}  // namespace
