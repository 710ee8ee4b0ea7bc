#pragma once
// The week map: what opens a day (the day's scheduled activity, the town map's two pages
// "MAP01" and "MAP02" with four destinations each, or a holiday with its events), the
// in-game system menu (information, quick save, save, load, quit to the title, end of the
// day) and mode 12, the page move: the map page shown with an animated icon at a
// destination, the destination's "Symbol%d" label, and after 50 frames a label and the
// target mode (or the mode before). The script reaches the page move through IMAP; the rest
// is the scene's own day, which nothing in the game starts by itself.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/scenes/game_scene.h"

class WeekMapScene : public virtual GameScene {
public:
    static constexpr int32_t kDestinations = 8;
    static constexpr int32_t kDestinationsPerPage = 4;
    static constexpr int32_t kNoDestination = 65535;
    static constexpr int32_t kMoveFrames = 50;
    static constexpr int32_t kOtherIconPart = 49;
    static constexpr int32_t kFirstIconFrame = 49;
    static constexpr int32_t kLastIconFrame = 52;
    static constexpr int32_t kIconFrameTicks = 3;

    // The stages of the day.
    enum Stage : int32_t {
        kPage0 = 0,
        kPage1 = 1,
        kEventPlaying = 2,
        kEventPlayingToo = 3,
        kHoliday = 4,
        kHolidayEvents = 5,
        kMovePage0 = 6,
        kMovePage1 = 7,
        kDayOver = 8,
        kToSchedule = 9,
    };

    // The system menu's items and stages.
    static constexpr int32_t kInformation = 66;
    static constexpr int32_t kQuickSave = 58;
    static constexpr int32_t kSave = 29;
    static constexpr int32_t kQuitToTitle = 47;
    static constexpr int32_t kLoad = 28;
    static constexpr int32_t kEndDay = 57;
    static constexpr int32_t kSystemMenu = 0;

    struct Destination {
        RECT hit;
        POINT anchor;
    };
    static const std::array<Destination, kDestinations>& Destinations();

    explicit WeekMapScene(TextLayout& layout) : GameEngine(layout), GameScene(layout) {}

    // Starts a day: the ending once the three months are over; the day's activity at its
    // place (a page move with the target mode 13); or the town map of the phase with the
    // system menu, or the holiday.
    void DoSchedule();
    // One frame of the day's stage.
    void UpdateWeekMap();
    // Shows map page 0 or 1 with the animated icon at destination a of that page.
    void PageMove(int32_t a, int32_t page);
    // The map page 6 or 7 loaded at once, the icon animating at destination a, the label
    // kept for later, "<J InitMapAni>".
    void MapAnimation(int32_t a, int32_t page, std::string_view label);

    // IMAP and the day's activity: the label to run after the page move, mode 12 (through
    // the wipe when a target mode follows, else at once), then the page move.
    bool OnImapTag(int32_t a, int32_t b, std::string_view label, int32_t targetMode) override;
    // Mode 12: the page's background and the icon for 50 frames, then the label and the
    // target mode, once.
    bool UpdateWeekMapMove() override;

    int32_t WeekMapStage() const { return stage_; }
    int32_t MenuStage() const { return menuStage_; }
    bool ChoicesEnabled() const { return choicesEnabled_; }
    int32_t HoveredDestination() const { return hovered_; }
    int32_t IconDestination() const { return iconDestination_; }
    int32_t IconFrame() const { return iconFrame_; }
    int32_t IconCountdown() const { return iconCountdown_; }
    int32_t MoveCounter() const { return moveCounter_; }
    int32_t TargetMode() const { return targetMode_; }
    const std::string& MoveLabel() const { return moveLabel_; }
    // The page move has not reached its label yet.
    bool PageMoveRunning() const { return !moveDone_; }

private:
    // The destinations of the shown page: hover, icons, and the left press that goes there.
    void UpdatePage();
    // The icon of the icon destination, its frames and, when it stops, "Symbol%d".
    void AnimateIcon();
    void DrawIcon(int32_t destination, int32_t part);
    // The destination of the shown page under the pointer (the last hit wins), or none.
    int32_t DestinationUnderPointer();
    // The holiday's events, one each time the script has run out.
    void OfferHolidayEvent();
    bool WipeRunning();

    void RunSystemMenu();
    void OpenSystemMenu();
    void SystemMenuChoice(int32_t id);
    void SlotListChoice(int32_t id, std::string_view question);
    void SlotConfirmChoice(int32_t id);
    void ReturnToSlotList(int32_t list, std::string_view notice);

    int32_t stage_ = kDayOver;
    bool choicesEnabled_ = false;
    int32_t hovered_ = kNoDestination;
    int32_t iconCountdown_ = 0;
    int32_t tickCounter_ = 0;
    int32_t iconFrame_ = kFirstIconFrame;
    int32_t iconDestination_ = 0;
    int32_t menuStage_ = kSystemMenu;
    int32_t previousMenuStage_ = kSystemMenu;
    std::string moveLabel_;
    int32_t moveCounter_ = 0;
    int32_t targetMode_ = 0;
    // The move's label and target have been taken: they act once.
    bool moveDone_ = false;
};
