// Which addresses the game may hand to the system browser or store.
#include <gtest/gtest.h>

#include "engine/services/AppServices.h"

using engine::AppServices;

TEST(AppServicesOpenURL, SchemesAreCheckedWithoutRegardToCase) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The rejected rows sit close to the accepted ones: "httpsx" shows that a scheme has to match
    // whole and not just as a prefix, "https:/" lacks its second slash, and a space or a newline
    // spoils an address whose scheme is fine.
    const Case cases[] = {
        {"https://orvanestudio.example/privacy-policy", true},
        {"HTTPS://orvanestudio.example/privacy-policy", true},
        {"Http://play.example/store/apps/details?id=a.b", true},
        {"market://details?id=a.b", true},
        {"MARKET://details?id=a.b", true},
        {"itms-apps://apps.example/app/id1", true},
        {"ITMS-Apps://apps.example/app/id1", true},
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"intent://scan#Intent;end", false},
        {"data:text/html,hi", false},
        {"https:/one-slash.example", false},
        {"httpsx://a.example", false},
        {"https", false},
        {"", false},
        {"https://a.example/with space", false},
        {"https://a.example/\nline", false},
    };
    for (const auto& c : cases) {
        // A new object for each row starts with no opened addresses, so the count below is 1 for
        // an accepted row and 0 for a refused one, whatever the rows before it did.
        AppServices app;
        EXPECT_EQ(AppServices::IsOpenableURL(c.url), c.opens) << c.url;
        EXPECT_EQ(app.OpenURL(c.url), c.opens) << c.url;
        EXPECT_EQ(app.openedURLs.size(), c.opens ? 1u : 0u) << c.url;
    }
}
