#pragma once
#include <string>
#include <string_view>

namespace engine {

class Engine;

/// `--ad-sim FILE`: how the simulated ad networks answer in a headless or QA run. One command a line, `#`
/// comments, blank lines. Networks: `admob` (the mobile network) and `unity` (the video network); formats:
/// `banner`, `mrec`, `interstitial`, `rewarded`, `appopen`, or `all`. Times in seconds.
///
///     init NET ok|fail|hang [after S]          how the network starts (ok after 0.2 s unless told)
///     load NET FORMAT ANSWER [after S]          the answer to the next load (queued, one per line)
///     always NET FORMAT ANSWER [after S]        every later load without a queued answer (else free play)
///     show NET FORMAT ok|fail|throw             the answer to the next show (queued)
///     ttl NET FORMAT S                          loaded ads expire S seconds after they load
///     closedelay S                              the close button appears after S (at most 5) seconds
///     video S                                   a rewarded video runs S seconds; its reward comes at the end
///     earlyclose NET                            the network's rewarded videos get a close button before their
///                                               end (closing early asks: stay for the star, or leave)
///     fill RATE                                 free-play fill rate, 0 to 1 (latency stays random)
///     appopen admob                             app-open ads on for this run (the shipped configuration keeps
///                                               them off), on each return to the game and on leaving the splash
///     at T expire NET FORMAT                    at ad-clock second T: loaded ads of that kind expire
///     at T release NET FORMAT [ANSWER] [after S]  answers the oldest held load (fill unless told)
///     at T close                                a finger presses the full-screen ad's close button
///     at T stay | leave                         a finger presses an answer of the stay-or-leave question
///     at T press X Y                            a finger presses the screen at X Y (pixels, top-left origin)
///     at T screenshot FILE                      a picture of the screen (also while an ad holds the game)
///
/// ANSWER is `fill`, `nofill`, `error CODE`, `empty` (neither ad nor error) or `hold` (until released). The ad
/// clock runs on real frame time from the start and keeps running while a full-screen ad holds the game, so
/// `at` lines can reach an ad on screen. Without a file the networks play free: fill and latency come from a
/// random stream of their own, seeded from `--seed`.

/// Parses the script text and applies it to the engine's simulated networks. On a malformed line returns false
/// with "line N: ..." in `error`.
bool ApplyAdSimScript(Engine& engine, std::string_view text, std::string& error);
/// Reads the file and applies it; on failure `error` says why ("<file>: line N: ...").
bool StartAdSimScript(Engine& engine, const std::string& path, std::string& error);

} // namespace engine
