#pragma once

namespace engine {

class Renderer;
class AdSimulator;

/// The ad layer: what the simulated networks have on screen, drawn above the interface in screen pixels
/// (anchored to the screen, whatever the scene's camera shows). Banners and the medium rectangle at their dp
/// size and position, labelled "Test Ad" with the network's name on the network's colour; a full-screen ad as a
/// card over the whole screen, with a round close button once its delay has passed, and for a rewarded video a
/// countdown bar and the reward when it is earned. Nothing flashes and nothing needs reading to close.
/// Presses on an ad are taken by Input::adPress before the game sees them (AdSimulator::PressAt).
class AdLayer {
public:
    /// Draws the layer over what the renderer drew (call between the world's batch and its end).
    /// Allocates nothing once the renderer's buffers have grown.
    static void Draw(Renderer& renderer, const AdSimulator& ads, int screenWidth, int screenHeight);
};

} // namespace engine
