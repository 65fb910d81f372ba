// The desktop HTTP client against a loopback server.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Engine.h"
#include "engine/services/HttpClient.h"
#include "tests/ads/LoopbackServer.h"

using engine::HttpClient;
using engine::HttpOutcome;
using frosting_test::LoopbackServer;

// Letters, digits and "-._~" pass unchanged, and other bytes become %XX one by one, so "é" gives
// %C3%A9 from its two UTF-8 bytes. In a form a space is %20 and not "+", and an empty value keeps
// its "=".
TEST(HttpClient, EncodesQueryAndFormTexts) {
    EXPECT_EQ(HttpClient::UrlEncode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(HttpClient::UrlEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(HttpClient::FormEncode({{"data", "{\"a\": 1}"}, {"x y", ""}}), "data=%7B%22a%22%3A%201%7D&x%20y=");
}

TEST(HttpClient, GetAndPostOutcomes) {
    LoopbackServer s;
    s.server.Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
    s.server.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
        r.status = 404;
        r.set_content("nope", "text/plain");
    });
    s.server.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
        r.set_content(q.get_param_value("a") + "|" + q.get_param_value("b"), "text/plain");
    });
    // One fixed point in time serves every wait below, so the four requests share ten seconds
    // between them.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    engine::Engine e;
    auto& client = e.Http();

    auto ok = client.Get(s.Base() + "ok", 4);
    ASSERT_TRUE(ok->WaitUntil(deadline));
    EXPECT_EQ(ok->Outcome(), HttpOutcome::Success);
    EXPECT_EQ(ok->StatusCode(), 200);
    EXPECT_EQ(ok->Body(), "hello");

    // An answer with status 404 is still a completed exchange, hence ProtocolError here, while the
    // refused file address further down gives ConnectionError.
    auto missing = client.Get(s.Base() + "missing", 4);
    ASSERT_TRUE(missing->WaitUntil(deadline));
    EXPECT_EQ(missing->Outcome(), HttpOutcome::ProtocolError);
    EXPECT_EQ(missing->ErrorText(), "HTTP/1.1 404");

    // The values hold "&" and "=" themselves; unless they are escaped, the server would split the
    // form in the wrong places and the echoed text would differ.
    auto post = client.PostForm(s.Base() + "echo", {{"a", "1 & 2"}, {"b", "ü=?"}}, 4);
    ASSERT_TRUE(post->WaitUntil(deadline));
    EXPECT_EQ(post->Body(), "1 & 2|ü=?");

    // only web addresses are fetched
    auto file = client.Get("file:///etc/hostname", 4);
    ASSERT_TRUE(file->WaitUntil(deadline));
    EXPECT_EQ(file->Outcome(), HttpOutcome::ConnectionError);
    EXPECT_TRUE(file->Body().empty());
}
