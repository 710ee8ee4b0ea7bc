/*
 * Records each host call as a line of text and drives the fixture's script engine. Run loads a
 * text as the pending script, runs it to its end and returns the texts the world commands
 * prepended. Answer picks the last of those texts, and Str reads one script variable. BlockObject
 * builds the script that gives a shape one part and places an object with it.
 */
#include "tests/game/world/world_fixture.h"

#include <cstdio>

RecordingWorldHost::~RecordingWorldHost() = default;

void RecordingWorldHost::SetHotSpot(int32_t index, const RECT& r, const std::string& click, const std::string& hover) {
    char text[128];
    std::snprintf(text, sizeof text, "hot spot %d %d,%d,%d,%d ", index, r.left, r.top, r.right, r.bottom);
    calls.push_back(text + click + " " + hover);
}

void RecordingWorldHost::SetCharacterLabels(int32_t character, const std::string& click, const std::string& hover) {
    calls.push_back("character " + std::to_string(character) + " " + click + " " + hover);
}

void RecordingWorldHost::SetMusicTracks(int32_t first, int32_t last) {
    calls.push_back("tracks " + std::to_string(first) + " " + std::to_string(last));
}

WorldFixture::WorldFixture() {
    host.directDraw = nullptr;
    host.format = DDPIXELFORMAT{};
}

std::vector<std::string> WorldFixture::Run(const std::string& text) {
    // Clearing first makes the returned list hold only this run's texts.
    host.texts.clear();
    engine.Pending().Assign(text);
    // A single engine run may stop before the end of the text, so it is repeated. After 1000
    // rounds the loop gives up, so a script that never ends cannot hang the test.
    for (int i = 0; i < 1000 && !(engine.Run(100000.0, kStatusEndOfText) & kStatusEndOfText); ++i) {
    }
    return host.texts;
}

std::string WorldFixture::Answer(const std::string& text) {
    const std::vector<std::string> texts = Run(text);
    return texts.empty() ? std::string() : texts.back();
}

std::string WorldFixture::Str(const std::string& name) {
    std::string out = "<missing>";
    engine.GetStr(name, out);
    return out;
}

std::string BlockObject(int object, int shape, int part, double x, double z, double w, double h, double d) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "<CBB %d %g %g %g><CHIP %d 0 0 0 16 16><CAF %d -1 100 %d><CBOB %d 0 %d><IOBJ %d %d><ISTA %d 0>"
                  "<ISET %d %g 0 %g>",
                  part, w, h, d, part, part, part, part, shape, object, shape, object, object, x, z);
    return text;
}
