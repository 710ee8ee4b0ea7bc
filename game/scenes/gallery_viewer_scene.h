#pragma once
// Modes 15 and 16, the galleries: the pictures of the events the player has seen (events
// 1 to 20 with the pictures "EV01" to "EV20", or events 31 to 50 with "EX01" to "EX20"),
// with a caption ("Viewer<nn>", "No. <i>"), which a right click hides with the command bar
// so that the picture shows whole and the next one brings back, and the share of the twenty
// seen (command 1075). Only the first seen picture is shown a visit; "BL" with
// "まだありません。" when none was seen.

#include <cstdint>
#include <vector>

#include "game/scenes/game_scene.h"

class GalleryViewerScene : public virtual GameScene {
public:
    static constexpr int32_t kPicturesPerGallery = 20;
    static constexpr int32_t kFirstPictureEvent = 1;
    static constexpr int32_t kFirstExtraEvent = 31;
    static constexpr int32_t kExtraNumberOffset = 30;  // "EX%02d" of event - 30
    static constexpr int32_t kCompletionCommand = 1075;

    explicit GalleryViewerScene(TextLayout& layout) : GameEngine(layout), GameScene(layout) {}

    bool EnterGallery() override;
    bool EnterGalleryEvents() override;
    bool UpdateGallery() override;
    bool OnGalleryCommand(int32_t id) override;
    // The seen events among 1 to 20 (second 0) or 31 to 50 (otherwise).
    int32_t CountUnlockedPictures(int32_t second) override;

    bool SecondGallery() const { return second_; }
    const std::vector<int32_t>& UnlockedPictures() const { return unlocked_; }
    int32_t CompletionPercent() const { return percent_; }

private:
    void Enter(bool second);
    // The seen events of a gallery, in ascending order.
    std::vector<int32_t> SeenEvents(bool second);
    // The entry at the index with its caption, or the page of none.
    void ShowEntry();
    // The number of the entry's caption label "Viewer<nn>": its event, or the index when
    // nothing was seen.
    int32_t CaptionNumber() const;

    bool second_ = false;
    int32_t index_ = 0;
    std::vector<int32_t> unlocked_;
    int32_t percent_ = 0;
};
