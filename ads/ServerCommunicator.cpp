#include "ads/ServerCommunicator.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"

#ifndef FROSTING_AD_SERVER
#define FROSTING_AD_SERVER "https://ads.orvanestudio.example/"
#endif

namespace OrvaneStudio {

using engine::HttpClient;
using engine::HttpOutcome;
using engine::Log;

std::string ServerCommunicator::LINK_BASE = FROSTING_AD_SERVER;

bool ServerCommunicator::SetLinkBase(std::string base) {
    std::string scheme = base.substr(0, base.find("://") == std::string::npos ? 0 : base.find("://") + 3);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (!(scheme == "https://" || scheme == "http://")) {
        Log::Warning("ad server address refused (only http and https): " + base);
        return false;
    }
    if (base.back() != '/')
        base += '/';
    LINK_BASE = std::move(base);
    return true;
}

std::unique_ptr<engine::HttpRequest> ServerCommunicator::BeginNetworkIdsFetch(const std::string& bundleId,
                                                                              const std::string& platform) {
    // both values are encoded: a bundle id must not be able to add or change query parameters
    std::string url = LINK_BASE + "api/fetch-app-data.php?b_id=" + HttpClient::UrlEncode(bundleId) +
                      "&platform=" + HttpClient::UrlEncode(platform);
    return HttpClient::Default().Get(url, int(SERVER_REQUEST_TIME_OUT));
}

std::string ServerCommunicator::FinishNetworkIdsFetch(engine::HttpRequest& request, bool done) {
    // the request's own time-out and the waiting deadline are the same 4 s: whichever ends it, it timed out
    if (!done || request.TimedOut()) {
        Log::Warning("========== TIME OUT FETCHING JSON ==========");
        // a body cut off by the deadline is no document: drop it with the request
        return {};
    }
    if (request.Outcome() == HttpOutcome::Success) {
        std::string body = request.Body();
        // the document carries the networks' identifiers and keys: log its size, not its text
        Log::Info("Fetched the ad configuration (" + std::to_string(body.size()) + " bytes)");
        return body;
    }
    Log::Error("ERROR: Couldn't download the json. " + request.ErrorText());
    return {};
}

std::string ServerCommunicator::GetNetworkIdsJson(const std::string& bundleId, const std::string& platform) {
    auto request = BeginNetworkIdsFetch(bundleId, platform);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                           std::chrono::duration<double>(SERVER_REQUEST_TIME_OUT));
    bool done = request->WaitUntil(deadline);
    return FinishNetworkIdsFetch(*request, done);
}

std::string ServerCommunicator::SyncAppWithServer(const std::string& appDataJson) {
    auto request = HttpClient::Default().PostForm(LINK_BASE + "api/push-app-data.php", {{"data", appDataJson}}, 0);
    request->WaitUntil(std::chrono::steady_clock::time_point::max());
    if (request->Outcome() != HttpOutcome::Success)
        throw std::runtime_error("Couldn't push the app data. " + request->ErrorText());
    std::string reply = request->Body();
    Log::Info(reply);
    return reply;
}

} // namespace OrvaneStudio
