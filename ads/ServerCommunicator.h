#pragma once
#include <memory>
#include <string>

namespace engine {
class HttpRequest;
}

namespace OrvaneStudio {

/// The two requests to the ad server: fetch this app's configuration, push the manager's configuration back.
class ServerCommunicator {
public:
    /// Base address of the ad server, ending in "/" (the build's FROSTING_AD_SERVER unless overridden).
    static std::string LINK_BASE;
    /// Seconds the fetch may take: the request's own time-out and the caller's waiting deadline.
    static constexpr double SERVER_REQUEST_TIME_OUT = 4.0;

    /// Points the requests at another server (--ad-server). Only http and https addresses are taken; a missing
    /// final "/" is added. Returns false (and keeps the old base) for anything else.
    static bool SetLinkBase(std::string base);

    /// Fetches the configuration document of this app; the empty text when it failed or timed out.
    static std::string GetNetworkIdsJson(const std::string& bundleId, const std::string& platform);
    /// The fetch in two halves, for platforms that wait by frames: start the request ...
    static std::unique_ptr<engine::HttpRequest> BeginNetworkIdsFetch(const std::string& bundleId,
                                                                     const std::string& platform);
    /// ... and read it once it ended (`done`) or its deadline passed (logs as the fetch does).
    static std::string FinishNetworkIdsFetch(engine::HttpRequest& request, bool done);
    /// Pushes a configuration document as the form field "data"; returns the server's reply.
    /// Throws std::runtime_error when no reply arrives or the server answers with an error status.
    static std::string SyncAppWithServer(const std::string& appDataJson);
};

} // namespace OrvaneStudio
