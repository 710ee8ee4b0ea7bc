#pragma once
// A game engine that runs its own frame step, with every scene hook recorded by name (in
// call order) and answering false, unless the test names it in trueHooks. Its text layout
// marks each drawn character as drawn, so page ends wait as they do with glyphs, and keeps
// the surface the engine had the renderer draw it on.

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/frame/game_engine.h"
#include "engine/script/recording_layout.h"

class DrawingLayout : public RecordingLayout {
public:
    // The window is always the engine whose layout this is.
    void DrawChar(TextWindow& window, std::string_view character) override {
        RecordingLayout::DrawChar(window, character);
        window.SetStatus(window.Status() | kStatusDrawn);
        drawnOn.push_back(static_cast<GameEngine&>(window).RendererTarget());
    }

    std::vector<Surface*> drawnOn;  // one a drawn character
};

#define KOV_RECORD_HOOK(Type, Name, Parameters) \
    Type Name Parameters override { return Record<Type>(#Name); }

class FrameEngine : public GameEngine {
public:
    FrameEngine() : GameEngine(layout_) {}

    KOV_SCENE_GAME_HOOKS(KOV_RECORD_HOOK)
    KOV_FALSE_GAME_HOOKS(KOV_RECORD_HOOK)
    bool EnterQuit() override { return Record<bool>("EnterQuit"); }

    // Makes text the pending script and runs it until it has ended (at most runs runs).
    void RunText(std::string_view text, int runs = 100) {
        Pending().Assign(text);
        for (int i = 0; i < runs && !(TextWindow::Run(kScriptBudget, kStatusEndOfText) & kStatusEndOfText); ++i) {
        }
    }
    int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
    DrawingLayout& Layout() { return layout_; }

    std::vector<std::string> calls;
    std::set<std::string> trueHooks;

private:
    template <typename T>
    T Record(const char* name) {
        calls.push_back(name);
        if constexpr (std::is_same_v<T, bool>) {
            return trueHooks.count(name) > 0;
        } else {
            return T();
        }
    }

    DrawingLayout layout_;
};
