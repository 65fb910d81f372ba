#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// The result screen's camera button: a picture of the doll on the cake with the room behind it, drawn offscreen
/// at 1080x1920 around the main camera whatever the window's size, with no interface control and no ad in it.
/// On the desktop it goes into the user's pictures folder; in the browser it is a download, behind the grown-up's
/// gate. The button shows up with the control it follows (the result's Home) and the screen flashes white.
class CakePhoto : public engine::ComponentT<CakePhoto> {
public:
    static constexpr const char* kTypeName = "CakePhoto";
    /// The file name the photos are kept under (a number follows it).
    static constexpr const char* kName = "Frosting cake";

    engine::Handle<engine::GameObject> follow; ///< its scale is copied every frame: the button comes with it
    engine::Handle<engine::GameObject> flash;  ///< a white picture over the screen, faded out after the shot
    float orthographicSize = 12.6f;            ///< half the photo's height in world units

    /// Takes the photo and keeps it (through the gate where keeping it leaves the game).
    void Take();
    /// The photo as PNG bytes, empty when nothing can draw here (tests compare two).
    std::string Picture() const;

    void Start() override;
    void Update() override;

private:
    float flashLeft_ = 0;
};
