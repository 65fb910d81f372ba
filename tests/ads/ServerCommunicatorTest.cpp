// The fetch and the push against a real HTTP server on loopback.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ads/ServerCommunicator.h"
#include "engine/services/HttpClient.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/ads/LoopbackServer.h"

using namespace OrvaneStudio;
using frosting_test::AdsWorld;
using frosting_test::ConfigOf;
using frosting_test::LinkBaseOverride;
using frosting_test::LoopbackServer;
using Clock = std::chrono::steady_clock;

namespace {

// The fetch writes this line when it gives up at its deadline. Other failures are recognised by
// "ERROR: Couldn't download the json." instead, so a change of wording in the fetch has to be
// matched here.
const char* kTimeOut = "========== TIME OUT FETCHING JSON ==========";

} // namespace

namespace frosting_test {
/// Peak resident memory of this process so far.
long PeakRssKiB() {
    // On Linux ru_maxrss is in KiB and is a high-water mark that never falls. The difference of
    // two readings is therefore growth beyond the earlier peak; memory that is taken and freed
    // below that peak reads as 0.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
} // namespace frosting_test

namespace {

// Sums user and system time over all threads of the process, so a loopback server running in it
// counts too. Only differences between two calls are meaningful: 1 s plus 500000 µs gives 1.5.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Puts a counting handler on the path the fetch asks for. The hit is counted before the handler
// runs, so a request that is then held back still shows up in the count. The handler is copied
// into the route but the server is held by reference, as is whatever the caller's lambda captured
// that way, so those must outlive the last request.
void ServeFetch(LoopbackServer& s, std::function<void(const httplib::Request&, httplib::Response&)> handler) {
    s.server.Get("/api/fetch-app-data.php", [&s, handler](const httplib::Request& q, httplib::Response& r) {
        ++s.hits;
        handler(q, r);
    });
}

// Binary mode hands over the bytes as stored, which matters for documents that are deliberately
// malformed. A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

// The bundle id holds the characters that would change a query if pasted in raw: "&" would start a
// second platform parameter and "#" would cut the rest off as a fragment.
TEST(AdsServerFetch, SendsEncodedQueryAndReturnsBody) {
    LoopbackServer s;
    std::string bid, platform, rawQuery;
    ServeFetch(s, [&](const httplib::Request& q, httplib::Response& r) {
        bid = q.get_param_value("b_id");
        platform = q.get_param_value("platform");
        rawQuery = q.target;
        r.set_content(R"({"hide_ads": 0})", "application/json");
    });
    LinkBaseOverride base(s.Base());
    AdsWorld w; // the engine whose HTTP client the fetch goes through
    engine::LogCapture log;
    // a bundle id must not be able to smuggle in parameters of its own
    std::string body = ServerCommunicator::GetNetworkIdsJson("com.x&platform=Apple #1", "Google");
    EXPECT_EQ(body, R"({"hide_ads": 0})");
    EXPECT_EQ(bid, "com.x&platform=Apple #1");
    EXPECT_EQ(platform, "Google");
    // The decoded parameters above can't show how the text travelled, so the raw target is
    // compared as well: "&" as %26, "=" as %3D, the space as %20 and not "+", "#" as %23.
    EXPECT_EQ(rawQuery, "/api/fetch-app-data.php?b_id=com.x%26platform%3DApple%20%231&platform=Google");
    // The body {"hide_ads": 0} is 15 bytes long. The log may give that size, but the loop below
    // makes sure that no line holds the content.
    EXPECT_TRUE(log.Contains("Fetched the ad configuration (15 bytes)"));
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.find("hide_ads"), std::string::npos) << "body logged: " << line;
}

// The 404, 500 and first redirect carry a well-formed document that would stop the ads if it were
// applied, so the status alone has to keep it out.
TEST(AdsServerFetch, FailuresKeepTheShippedConfiguration) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string line; // "" when no error line is expected from the fetch itself
    };
    // Shared by the three replies that arrive with status 200 but don't parse as one whole JSON
    // object.
    const std::string notObject = "<color=red><b>ERROR:</b></color> The ad server's reply is not a JSON object; "
                                  "keeping the shipped configuration";
    // In the NUL case, adding '\0' as a char keeps it inside the std::string together with the
    // three bytes after it. A parser that stopped at the NUL would see a complete object and
    // accept it.
    const Case cases[] = {
        {"404", 404, R"({"hide_ads": 1, "serving_affected_version": 0})",
         "ERROR: Couldn't download the json. HTTP/1.1 404"},
        {"500", 500, R"({"hide_ads": 1, "serving_affected_version": 0})",
         "ERROR: Couldn't download the json. HTTP/1.1 500"},
        {"empty body", 200, "", ""},
        {"not JSON", 200, "<html>maintenance</html>", notObject},
        {"truncated JSON", 200, R"({"hide_ads": 1, "serving_affected_version": 0, "scenes": [{"name": "Spl)",
         notObject},
        {"NUL then garbage", 200, std::string(R"({"hide_ads": 1, "serving_affected_version": 0})") + '\0' + "\x01zz",
         notObject},
        // a redirect is a failed fetch, never followed, whichever scheme it points to
        {"302 to https", 302, R"({"hide_ads": 1, "serving_affected_version": 0})",
         "ERROR: Couldn't download the json. HTTP/1.1 302 (a redirect; redirects are not followed)"},
        {"301 to a file", 301, "",
         "ERROR: Couldn't download the json. HTTP/1.1 301 (a redirect; redirects are not "
         "followed)"},
        {"307 on the same server", 307, "",
         "ERROR: Couldn't download the json. HTTP/1.1 307 (a redirect; redirects "
         "are not followed)"},
    };
    for (const auto& c : cases) {
        LoopbackServer s;
        // Points back at the route being tested, so a client that followed the 307 would come
        // round again and push the hit count past 1.
        std::string self = s.Base() + "api/fetch-app-data.php?b_id=x&platform=Google";
        ServeFetch(s, [&](const httplib::Request&, httplib::Response& r) {
            r.status = c.status;
            if (c.status == 302)
                r.set_header("Location", "https://127.0.0.1:1/elsewhere");
            else if (c.status == 301)
                r.set_header("Location", "file:///etc/passwd");
            else if (c.status == 307)
                r.set_header("Location", self);
            r.set_content(c.body, "application/json");
        });
        LinkBaseOverride base(s.Base());
        AdsWorld w;
        // Taken after the world is built and before the fetch, so the comparison needs no fixed
        // list of shipped values.
        auto before = ConfigOf(*w.ads);
        engine::LogCapture log;
        // True comes back for each of these failures, so the result says that start-up may go on,
        // not that a configuration was received.
        EXPECT_TRUE(OrvaneAdsTestPeer::LoadIdsFromServer(*w.ads)) << c.what;
        EXPECT_EQ(ConfigOf(*w.ads), before) << c.what;
        EXPECT_EQ(s.hits, 1) << c.what;
        // For the empty body the log isn't checked at all; only the unchanged configuration and
        // the single request count there.
        if (!c.line.empty()) {
            EXPECT_TRUE(log.Contains(c.line)) << c.what;
        }
    }
}

TEST(AdsServerFetch, HugeOrEndlessReplyIsRefusedWithinTheDeadline) {
    // 50 MB, once announced by its length and once endless (chunked, no length): neither is read to its end
    const size_t kFifty = size_t(50) << 20;
    const std::string block(64 * 1024, ' ');
    for (bool announced : {true, false}) {
        LoopbackServer s;
        ServeFetch(s, [&](const httplib::Request&, httplib::Response& r) {
            if (announced) {
                r.set_content_provider(kFifty, "application/json",
                                       [&](size_t offset, size_t length, httplib::DataSink& sink) {
                                           // The provider is called again until the announced
                                           // length is sent, and length is what remains, so the
                                           // minimum keeps the last piece from running past it.
                                           sink.write(block.data(), std::min(length, block.size()));
                                           return true;
                                       });
            } else {
                r.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
                    // Nothing here ends the stream by itself. Returning the result of the write
                    // lets the provider stop once the client has closed the connection.
                    return sink.write(block.data(), block.size());
                });
            }
        });
        LinkBaseOverride base(s.Base());
        AdsWorld w;
        auto before = ConfigOf(*w.ads);
        engine::LogCapture log;
        // Read after the server and the world exist, so their setup isn't counted. The server
        // shares this process, so its own buffers are part of the measured growth.
        long rss0 = frosting_test::PeakRssKiB();
        auto t0 = Clock::now();
        EXPECT_TRUE(OrvaneAdsTestPeer::LoadIdsFromServer(*w.ads));
        double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        long grew = frosting_test::PeakRssKiB() - rss0;
        EXPECT_EQ(ConfigOf(*w.ads), before);
        EXPECT_TRUE(log.Contains("ERROR: Couldn't download the json. " + engine::ReplyTooLongText()))
            << (announced ? "announced" : "endless");
        // Ending before the deadline shows that the size stopped the transfer, not the time-out.
        EXPECT_LT(wall, ServerCommunicator::SERVER_REQUEST_TIME_OUT);
        // far below the 50 MB offered: the reply never grows past its cap (the sanitizer build's quarantine
        // keeps freed buffers resident, so the bound leaves room for it)
        EXPECT_LT(grew, 32 * 1024);
        std::printf("%s 50 MB reply refused in %.3f s, peak memory grew %ld KiB\n", announced ? "announced" : "endless",
                    wall, grew);
    }
}

TEST(AdsServerFetch, ConnectionRefused) {
    int port;
    {
        // The server lives only in this block. Once it is destroyed, nothing of this test listens
        // on the port it had, and the connection is refused.
        LoopbackServer closed;
        port = closed.Port();
    }
    LinkBaseOverride base("http://127.0.0.1:" + std::to_string(port) + "/");
    AdsWorld w;
    auto before = ConfigOf(*w.ads);
    engine::LogCapture log;
    EXPECT_TRUE(OrvaneAdsTestPeer::LoadIdsFromServer(*w.ads));
    EXPECT_EQ(ConfigOf(*w.ads), before);
    // Exactly one line is allowed, so a second message for the same failure breaks the test. Only
    // its beginning is compared next, which leaves the reason after it open.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("ERROR: Couldn't download the json. ", 0), 0u) << log.Lines()[0];
}

// The 69-byte document goes out 8 bytes at a time with 60 ms before each piece: nine pieces, about
// 0.54 s, well inside the 4 s deadline. The fetch has to join the pieces before parsing.
TEST(AdsServerFetch, TrickledBodyWithinTheDeadlineIsApplied) {
    LoopbackServer s;
    const std::string doc = R"({"ad_show_mechanism": "RoundRobin", "scenes": [{"name": "Gameplay"}]})";
    ServeFetch(s, [&](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("application/json", [&, doc](size_t offset, httplib::DataSink& sink) {
            if (offset >= doc.size()) {
                // Marks the end of the chunked body. The provider still returns true, because
                // false would abort the reply instead of finishing it.
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            size_t n = std::min<size_t>(8, doc.size() - offset);
            sink.write(doc.data() + offset, n);
            return true;
        });
    });
    LinkBaseOverride base(s.Base());
    AdsWorld w;
    EXPECT_TRUE(OrvaneAdsTestPeer::LoadIdsFromServer(*w.ads));
    EXPECT_EQ(w.ads->adShowMechanism, AdShowMechanism::RoundRobin);
    ASSERT_EQ(w.ads->placements.size(), 1u);
    EXPECT_EQ(w.ads->placements[0].name, PlacementName::Gameplay);
}

// The two cases below wait out the 4 s deadline; ctest runs them side by side.
TEST(AdsServerFetchTimeOut, NeverAnsweringServerGivesUpAfterFourSecondsWithoutSpinning) {
    LoopbackServer s;
    ServeFetch(s, [&](const httplib::Request&, httplib::Response& r) {
        // Eight seconds is twice the deadline, so it is the client that gives up first. The body
        // set afterwards would stop the ads if a late reply were still applied.
        s.HoldUntilReleased(std::chrono::seconds(8));
        r.set_content(R"({"hide_ads": 1, "serving_affected_version": 0})", "application/json");
    });
    LinkBaseOverride base(s.Base());
    AdsWorld w;
    auto before = ConfigOf(*w.ads);
    engine::LogCapture log;
    // Covers the whole process, so the bound below also limits what the server threads use while
    // they wait.
    double cpu0 = CpuSeconds();
    auto t0 = Clock::now();
    EXPECT_TRUE(OrvaneAdsTestPeer::LoadIdsFromServer(*w.ads));
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    double cpu = CpuSeconds() - cpu0;
    // Lets the held handler finish at once instead of sitting out its eight seconds. Both clocks
    // have been read by now, so this doesn't affect the figures.
    s.Release();
    EXPECT_NEAR(wall, ServerCommunicator::SERVER_REQUEST_TIME_OUT, 0.2);
    EXPECT_TRUE(log.Contains(kTimeOut));
    EXPECT_EQ(ConfigOf(*w.ads), before);
    // a busy wait would burn about 4 s of CPU here
    EXPECT_LT(cpu, 0.5 * wall);
    RecordProperty("wait_wall_s", std::to_string(wall));
    RecordProperty("wait_cpu_s", std::to_string(cpu));
    std::printf("fetch waited %.3f s wall, %.4f s CPU (%.2f%% of a core)\n", wall, cpu, 100.0 * cpu / wall);
}

// Four bytes arrive every 500 ms, so the connection is never quiet for long and a time-out that
// restarted with each byte wouldn't fire. The 35 bytes up to the comma alone need nine writes, or
// 4.5 s, so the deadline has to cover the request as a whole.
TEST(AdsServerFetchTimeOut, BodyStillTricklingAtTheDeadlineIsDropped) {
    LoopbackServer s;
    ServeFetch(s, [&](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("application/json", [&s](size_t offset, httplib::DataSink& sink) {
            static const std::string doc = R"({"ad_show_mechanism": "RoundRobin",                     )";
            // The release after the measurement ends the stream at the next call, so the server
            // needn't send the rest.
            if (s.Released() || offset >= doc.size()) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            sink.write(doc.data() + offset, 4);
            return true;
        });
    });
    LinkBaseOverride base(s.Base());
    AdsWorld w;
    auto before = ConfigOf(*w.ads);
    engine::LogCapture log;
    auto t0 = Clock::now();
    EXPECT_TRUE(OrvaneAdsTestPeer::LoadIdsFromServer(*w.ads));
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    s.Release();
    EXPECT_NEAR(wall, ServerCommunicator::SERVER_REQUEST_TIME_OUT, 0.2);
    EXPECT_TRUE(log.Contains(kTimeOut));
    EXPECT_EQ(ConfigOf(*w.ads), before);
}

// In this suite the prefix "n_" marks documents a parser must reject. Those must leave the
// configuration untouched; the others only have to get through the fetch without bringing the test
// down.
TEST(AdsServerFetch, EveryParsingSuiteDocument) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(FROSTING_TEST_DATA) / "jsontestsuite" / "test_parsing";
    // Missing data has to fail here; with an empty list the loop below would pass without testing
    // anything.
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json")
            files.push_back(e.path());
    // Directory order is unspecified, and sorting makes each run go through the documents in the
    // same order.
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 300u);

    LoopbackServer s;
    // Guards current, which the test thread writes and the server's handler reads.
    std::mutex m;
    std::string current;
    ServeFetch(s, [&](const httplib::Request&, httplib::Response& r) {
        std::lock_guard lock(m);
        r.set_content(current, "application/json");
    });
    LinkBaseOverride base(s.Base());
    AdsWorld w;
    auto shipped = ConfigOf(*w.ads);
    int rejected = 0;
    for (const auto& f : files) {
        {
            // The lock must be gone before the fetch starts. Held across it, the handler would
            // wait for this thread while this thread waited for the reply, until the deadline.
            std::lock_guard lock(m);
            current = ReadFile(f);
        }
        engine::LogCapture log;
        // The result is ignored, as only the "n_" documents have an outcome fixed here.
        OrvaneAdsTestPeer::LoadIdsFromServer(*w.ads);
        std::string name = f.filename().string();
        if (name.rfind("n_", 0) == 0) {
            EXPECT_EQ(ConfigOf(*w.ads), shipped) << name;
            ++rejected;
        }
        frosting_test::ShipConfiguration(*w.ads); // the shipped values again for the next document
    }
    // One request per document, so each went over HTTP and none was retried.
    EXPECT_EQ(s.hits, int(files.size()));
    // Keeps the "n_" branch from being skipped unnoticed, for instance if the files were renamed.
    EXPECT_GT(rejected, 150);
}

TEST(AdsServerPush, SendsIndentedDocumentInFormFieldData) {
    LoopbackServer s;
    std::string data, contentType;
    s.server.Post("/api/push-app-data.php", [&](const httplib::Request& q, httplib::Response& r) {
        data = q.get_param_value("data");
        contentType = q.get_header_value("Content-Type");
        r.set_content("saved \xC3\xA9", "text/plain; charset=utf-8");
    });
    LinkBaseOverride base(s.Base());
    AdsWorld w;
    // Sent unencoded, the "&" would end the form field after "Frosting " and the "%" would read as
    // the start of an escape.
    w.ads->appName = "Frosting & Friends = 100%";
    engine::LogCapture log;
    EXPECT_EQ(w.ads->SyncApp(), "saved \xC3\xA9");
    // The document is generated a second time for the comparison, so this also relies on equal
    // state giving equal text.
    EXPECT_EQ(data, OrvaneAdsTestPeer::GenerateAppDataJson(*w.ads));
    EXPECT_NE(data.find("\"appName\": \"Frosting & Friends = 100%\""), std::string::npos);
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    // The reply's two UTF-8 bytes for "é" must come through unchanged both in the returned text
    // and in the log.
    EXPECT_TRUE(log.Contains("saved \xC3\xA9"));
}

// Unlike the fetch, which logs a failure and lets start-up go on, a failed push throws, so the
// caller has to handle it.
TEST(AdsServerPush, FailureReachesTheCaller) {
    LoopbackServer s;
    s.server.Post("/api/push-app-data.php", [&](const httplib::Request&, httplib::Response& r) { r.status = 500; });
    LinkBaseOverride base(s.Base());
    AdsWorld w;
    EXPECT_THROW(w.ads->SyncApp(), std::runtime_error);
}
