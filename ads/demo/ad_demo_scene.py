#!/usr/bin/env python3
"""Writes scenes/AdDemo.json, the ad test screen: the manager's buttons, the ad inspector, the simulated
networks' controls, the no-network panel and a cross-promotion card. Run it from the repository root after a
change here, then `frosting --check-scenes`."""
import json
import os

INK = "#5B3A29"
CREAM = "#FFF4E0"
BROWN = "#7A4A32"


def rect(size):
    return {"type": "RectSize", "size": list(size)}


def text(value, size, font, colour=INK, align="MiddleCenter", name="Label", pos=(0, 0.04)):
    return {"name": name, "position": list(pos),
            "components": [rect(size), {"type": "Text", "text": value, "fontSize": font, "color": colour,
                                        "alignment": align}]}


def call(target, comp, op, arg=None):
    b = {"target": target, "component": comp, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def tap_sound(sound="Sounds/Tap"):
    return call(sound, "SoundSource", "Play")


def button(name, label, pos, size, sprite, calls, font=0.36, sound="Sounds/Tap"):
    return {"name": name, "position": list(pos),
            "components": [rect(size), {"type": "Image", "sprite": sprite},
                           {"type": "Button", "onClick": [tap_sound(sound)] + calls}],
            "children": [text(label, (size[0] - 0.2, size[1] - 0.2), font)]}


# --- the manager's buttons: four to a row ------------------------------------------
OPS = [
    [("ShowBanner", "Show banner"), ("HideBanner", "Hide banner"), ("DestroyBanner", "Destroy banner"),
     ("ShowMREC", "Show MREC")],
    [("HideMREC", "Hide MREC"), ("DestroyMREC", "Destroy MREC"), ("LoadInterstitial", "Load inter."),
     ("ShowInterstitial", "Show inter.")],
    [("LoadRewarded", "Load rewarded"), ("ShowRewarded", "Show rewarded"), ("ShowAppOpen", "Show app-open"),
     ("SkipNextAppOpen", "Skip app-open")],
    [("CheckLoaded", "Ready?"), ("ToggleStopAds", "Stop / serve"), ("LoadScene", "Load scene")],
]
ROW_COLOURS = ["menu/button_sky", "menu/button_lavender", "menu/button_pink", "menu/button_lemon"]

# --- the simulated networks' controls: six to a row --------------------------------
SIM = [
    [("Fill", "Fill"), ("NoFill", "No fill"), ("Error", "Error"), ("Hold", "Hold"), ("Release", "Release"),
     ("Latency", "Latency")],
    [("Expire", "Expire"), ("FailNextShow", "Fail show"), ("ClockForward", "Clock +4 h"),
     ("LeaveAndReturn", "Leave+back"), ("ToggleNetwork", "Net off/on")],
]

FORMATS = ["Banner", "MREC", "Inter.", "Rewarded", "App-open"]

# the cards that keep clear of the ads, and their extent as laid out here (the header's top, the networks' foot)
CARDS = ["Header", "Promo", "Manager", "Inspector", "Networks", "MechanismList"]
CARDS_TOP = 11.3 + 1.7 / 2
CARDS_BOTTOM = -8.75 - 3.0 / 2
NETWORKS = ["Admob", "Unity"]

# the studio's other games on the cross-promotion card
PROMOS = [
    ("Cupcake Party", "ads/cupcake", "https://play.google.com/store/apps/details?id=com.orvanestudio.cupcakes"),
    ("Rainbow Bakery", "menu/cake_rainbow", "https://play.google.com/store/apps/details?id=com.orvanestudio.bakery"),
    ("Gift Wrap Fun", "ads/gift", "https://play.google.com/store/apps/details?id=com.orvanestudio.giftwrap"),
]

# a demo configuration: both networks on both placements, app-open ads on, so every path can be tried
MANAGER = {
    "type": "OrvaneAds", "appName": "Frosting", "bundleIdentifier": "com.orvanestudio.frosting",
    "platform": "Google", "adShowMechanism": "Priority", "stopShowingAds": False, "useTestAds": True,
    "appOpenAd": "Admob",
    "settings": {"retryAfterFailingToLoadAd": True, "maxRetryCount": 3, "retryInterval": 2.0},
    "adIds": {"admobAppId": "ca-app-pub-0000000000000000~0000000000",
              "admobAppOpenId": "ca-app-pub-0000000000000000/1000000001",
              "admobBannerId": "ca-app-pub-0000000000000000/1000000002",
              "admobInterstitialId": "ca-app-pub-0000000000000000/1000000003",
              "admobRewardedVideoId": "ca-app-pub-0000000000000000/1000000004",
              "admobMrecId": "ca-app-pub-0000000000000000/1000000005", "unityAdsGameId": "0000000",
              "unityAdsInterstitialPlacementId": "Interstitial_Android",
              "unityAdsRewardedPlacementId": "Rewarded_Android"},
    "placements": [
        {"name": "Splash", "bannerAd": "Admob", "bannerAdSize": "AdaptiveBanner", "bannerAdPosition": "Bottom",
         "interstitialAdSequence": ["Admob", "Unity"], "failOverInterstitialAd": "Unity",
         "rewardedVideoAdSequence": ["Admob", "Unity"], "failOverRewardedAd": "Unity",
         "mrecAd": "Admob", "mrecAdPosition": "Bottom"},
        {"name": "Loading", "bannerAd": "Admob", "bannerAdSize": "StandardBanner", "bannerAdPosition": "Top",
         "interstitialAdSequence": ["Unity", "Admob"], "failOverInterstitialAd": "Admob",
         "rewardedVideoAdSequence": ["Unity", "Admob"], "failOverRewardedAd": "Admob",
         "mrecAd": "Admob", "mrecAdPosition": "Bottom"}]}

MUSIC = ["music/splash", "music/menu", "music/loading", "music/kitchen", "music/dollcake", "music/demo",
         "music/kitchen", "music/adtest"]


def manager_card():
    kids = [text("Ad manager", (8, 0.6), 0.44, INK, name="Title", pos=(-2.6, 2.97)),
            text("Placement", (2.4, 0.8), 0.38, BROWN, "MiddleLeft", "PlacementLabel", (-5.3, 2.1)),
            button("Previous", "-", (-3.15, 2.1), (1.0, 1.0), "adtest/step",
                   [call("Screen", "Demo", "PreviousPlacement")], 0.55),
            {"name": "Placement", "position": [-1.3, 2.1],
             "components": [rect((2.4, 0.9)), {"type": "Image", "sprite": "adtest/field"},
                            {"type": "InputField", "text": "0", "textComponent": "./Label", "characterLimit": 14}],
             "children": [text("0", (2.0, 0.7), 0.42)]},
            button("Next", "+", (0.55, 2.1), (1.0, 1.0), "adtest/step", [call("Screen", "Demo", "NextPlacement")],
                   0.55),
            {"name": "Mechanism", "position": [3.75, 2.1],
             "components": [rect((4.0, 1.0)), {"type": "Image", "sprite": "adtest/dropdown"},
                            {"type": "Dropdown", "options": ["Priority", "RoundRobin"], "value": 0,
                             "captionText": "./Caption"},
                            {"type": "Button", "onClick": [tap_sound(), call("Screen", "Demo", "ToggleMechanisms")]}],
             "children": [text("Priority", (3.0, 0.8), 0.38, INK, "MiddleCenter", "Caption", (-0.35, 0.05))]}]
    y = 1.0
    for r, row in enumerate(OPS):
        for c, (op, label) in enumerate(row):
            kids.append(button(op, label, (-4.95 + c * 3.3, y), (3.1, 0.96), ROW_COLOURS[r],
                               [call("Screen", "Demo", op)], 0.32))
        y -= 1.04
    kids.append(text("Press a button: what it did shows here", (12.6, 0.5), 0.32, BROWN, "MiddleCenter",
                     "Status", (0, -2.95)))
    return {"name": "Manager", "position": [0, 6.95],
            "components": [rect((13.4, 6.7)), {"type": "Image", "sprite": "adtest/manager", "raycastTarget": False}],
            "children": kids}


def inspector_card():
    kids = [text("Ad inspector", (8, 0.6), 0.44, INK, name="Title", pos=(-2.6, 4.97))]
    col0 = -2.9
    for f, name in enumerate(FORMATS):
        kids.append(text(name, (2.2, 0.5), 0.3, BROWN, name="Format%d" % f, pos=(col0 + f * 2.15, 4.15)))
    lamps, ages = [], []
    for n, net in enumerate(NETWORKS):
        y = 3.5 - n * 0.95
        kids.append(text(net, (2.2, 0.9), 0.34, INK, "MiddleLeft", "Net%d" % n, (-5.2, y - 0.15)))
        for f in range(len(FORMATS)):
            x = col0 + f * 2.15
            lamp = "Lamp%d_%d" % (n, f)
            age = "Age%d_%d" % (n, f)
            kids.append({"name": lamp, "position": [x - 0.5, y - 0.15],
                         "components": [rect((0.6, 0.6)), {"type": "Image", "sprite": "adtest/lamp",
                                                           "raycastTarget": False}]})
            kids.append(text("-", (1.3, 0.5), 0.28, BROWN, "MiddleLeft", age, (x + 0.55, y - 0.15)))
            lamps.append("Canvas/Inspector/" + lamp)
            ages.append("Canvas/Inspector/" + age)
    kids.append(text("", (12.8, 1.0), 0.28, INK, "UpperLeft", "State", (0, 1.25)))
    kids.append(text("", (12.8, 5.6), 0.26, BROWN, "UpperLeft", "Events", (0, -2.4)))
    return {"name": "Inspector", "position": [0, -1.85],
            "components": [rect((13.4, 10.7)), {"type": "Image", "sprite": "adtest/inspector",
                                                "raycastTarget": False},
                           {"type": "AdInspector", "lamps": lamps,
                            "ages": ages, "networkNames": ["Canvas/Inspector/Net%d" % n for n in range(len(NETWORKS))],
                            "stateText": "Canvas/Inspector/State", "eventsText": "Canvas/Inspector/Events"}],
            "children": kids}


def networks_card():
    kids = [text("Simulated networks", (8, 0.6), 0.44, INK, name="Title", pos=(-2.6, 1.12)),
            button("Network", "Admob", (1.7, 1.1), (2.2, 0.72), "menu/button_sky",
                   [call("Screen", "AdSimControls", "NextNetwork")], 0.32, "Sounds/Pop"),
            button("Format", "Interstitial", (4.55, 1.1), (3.2, 0.72), "menu/button_lemon",
                   [call("Screen", "AdSimControls", "NextFormat")], 0.32, "Sounds/Pop"),
            text("loads: as they come", (12.6, 0.5), 0.3, BROWN, "MiddleCenter", "Answer", (0, 0.38))]
    for r, row in enumerate(SIM):
        for c, (op, label) in enumerate(row):
            kids.append(button(op, label, (-5.5 + c * 2.2, -0.3 - r * 0.8), (2.1, 0.72),
                               "menu/button_mint" if r == 0 else "menu/button_pink",
                               [call("Screen", "AdSimControls", op)], 0.27, "Sounds/Pop"))
    return {"name": "Networks", "position": [0, -8.75],
            "components": [rect((13.4, 3.0)), {"type": "Image", "sprite": "adtest/networks", "raycastTarget": False}],
            "children": kids}


def header():
    return [{"name": "Header", "position": [-2.35, 11.3],
             "components": [rect((8.8, 1.7)), {"type": "Image", "sprite": "adtest/header", "raycastTarget": False}],
             "children": [text("Ad test", (6, 1.1), 0.72, CREAM, name="Title", pos=(0, 0.1))]},
            {"name": "Promo", "position": [4.6, 11.25],
             "components": [rect((4.16, 1.6)), {"type": "Image", "sprite": "ads/promo_frame"},
                            {"type": "Button", "onClick": [tap_sound()]},
                            {"type": "CrossPrromotionAdHandler", "appNames": [p[0] for p in PROMOS],
                             "icons": [p[1] for p in PROMOS], "urls": [p[2] for p in PROMOS], "randomShow": True,
                             "shuffleAds": True, "shuffleIntervalInSec": 3, "appNameText": "Canvas/Promo/Name",
                             "iconHolder": "Canvas/Promo/Icon", "urlOpenerBtn": "Canvas/Promo"}],
             "children": [{"name": "Icon", "position": [-1.34, 0.06],
                           "components": [rect((1.0, 1.0)), {"type": "Image", "sprite": "ads/cupcake",
                                                             "raycastTarget": False}]},
                          text("Cupcake Party", (2.4, 1.1), 0.34, INK, name="Name", pos=(0.62, 0.06))]}]


def mechanism_list():
    # the drop-down's opened list, over everything below it
    entries = []
    for i, name in enumerate(["Priority", "RoundRobin"]):
        entries.append(button("Entry%d" % i, name, (0, -i * 1.05), (4.0, 1.0), "adtest/dropdown",
                              [call("Canvas/Manager/Mechanism", "Dropdown", "SetValue", i)], 0.38))
    return {"name": "MechanismList", "active": False, "position": [3.75, 8.0], "children": entries}


def no_network_panel():
    popup = {"name": "Popup", "position": [0, 0],
             "components": [rect((10.4, 7.6)), {"type": "Image", "sprite": "menu/popup"}],
             "children": [{"name": "Picture", "position": [0, 1.2],
                           "components": [rect((3.0, 2.5)), {"type": "Image", "sprite": "ads/no_network",
                                                             "raycastTarget": False}]},
                          text("No internet here.\nThe ad test needs a network.", (9.4, 1.4), 0.45, INK,
                               name="Message", pos=(0, -1.0)),
                          button("Retry", "Retry", (-2.3, -2.75), (3.6, 1.28), "menu/button_mint",
                                 [call("Connectivity", "CheckInternetConnection", "Retry")], 0.5),
                          button("Quit", "Quit", (2.3, -2.75), (3.6, 1.28), "menu/button_pink",
                                 [call("Connectivity", "CheckInternetConnection", "QuitGame")], 0.5)]}
    return {"name": "NoNetwork", "active": False,
            "children": [{"name": "Shade", "components": [rect((30, 40)), {"type": "Image", "sprite": "ui/shade",
                                                                             "color": "#5B3A29A0"},
                                                          {"type": "Button"}]},
                         popup]}


def scene():
    return {"objects": [
        {"name": "OrvaneAds", "components": [MANAGER]},
        {"name": "GamePlayMusicPlayer",
         "components": [{"type": "SoundSource", "loop": True, "volume": 0.6},
                        {"type": "GameMusicPlayer", "audios": MUSIC}]},
        {"name": "Main Camera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 12.28, "isMain": True, "backgroundColor": CREAM}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Sounds", "children": [
            {"name": "Tap", "components": [{"type": "SoundSource", "clip": "tap"}]},
            {"name": "Pop", "components": [{"type": "SoundSource", "clip": "pop"}]},
            {"name": "Reward", "components": [{"type": "SoundSource", "clip": "unlock"}]}]},
        {"name": "Back", "position": [0, 0, 5],
         "components": [{"type": "SpriteRenderer", "sprite": "splash/back", "size": [13.8, 24.6]}]},
        {"name": "Screen",
         "components": [{"type": "Demo", "sceneIndexInput": "Canvas/Manager/Placement",
                         "adShowMechanismDropdown": "Canvas/Manager/Mechanism",
                         "mechanismList": "Canvas/MechanismList", "statusText": "Canvas/Manager/Status",
                         "rewardSound": "Sounds/Reward"},
                        {"type": "AdSimControls", "networkText": "Canvas/Networks/Network/Label",
                         "formatText": "Canvas/Networks/Format/Label", "answerText": "Canvas/Networks/Answer"},
                        # a banner or rectangle at the top or the bottom: the cards shrink into the rest
                        {"type": "ClearOfAds", "cards": ["Canvas/" + c for c in CARDS],
                         "contentTop": CARDS_TOP, "contentBottom": CARDS_BOTTOM}]},
        {"name": "Connectivity",
         "components": [{"type": "CheckInternetConnection", "networkNotAvailablePanel": "Canvas/NoNetwork",
                         "quitButton": "Canvas/NoNetwork/Popup/Quit", "retryButton": "Canvas/NoNetwork/Popup/Retry",
                         "checkOnUpdate": True}]},
        {"name": "Canvas", "children": header() + [manager_card(), inspector_card(), networks_card(),
                                                    mechanism_list(), no_network_panel()]},
    ]}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    with open(os.path.join(root, "scenes", "AdDemo.json"), "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
