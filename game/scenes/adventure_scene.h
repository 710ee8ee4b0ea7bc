#pragma once
// Mode 1, the visit to a place chosen on the week map: the place's background with the
// person met there, and the place's commands on the scene menu: talk and act (script
// labels), arrange a date on a coming day, ask for help (the schedule scene follows),
// private lessons that train a statistic in two steps, the private event check, and
// leaving. Everything shown is script text; the scene picks the labels and keeps the state.
// The schedule scene shares this part (a virtual base of the game object).

#include <cstdint>
#include <string>
#include <string_view>

#include "game/scenes/game_scene.h"
#include "media/image_surface.h"

class AdventureScene : public virtual GameScene {
public:
    // The command stage: the commands; an item id while its question or lesson runs; done.
    static constexpr int32_t kCommands = 0;
    // The sub-state: the two lesson steps (0, 1), the lesson's end (2, then 3), the commands
    // (4), the lesson menu (5).
    static constexpr int32_t kLessonEnd = 2;
    static constexpr int32_t kAtCommands = 4;
    static constexpr int32_t kLessonMenu = 5;

    // Items.
    static constexpr int32_t kLessons = 1;
    static constexpr int32_t kHelp = 11;
    static constexpr int32_t kHelpToo = 56;
    static constexpr int32_t kFirstDate = 12;
    static constexpr int32_t kLastDate = 19;
    static constexpr int32_t kFirstLesson = 20;
    static constexpr int32_t kLastLesson = 25;
    static constexpr int32_t kLeave = 47;
    static constexpr int32_t kPrivateEvent = 61;

    // Where the lesson's picture stands: the scene's panel point, (16, 16) plus its panel
    // size of 176 x 112.
    static constexpr POINT kLessonPicturePoint{16 + 176, 16 + 112};

    explicit AdventureScene(TextLayout& layout) : GameEngine(layout), GameScene(layout) {}

    // The place of the record's destination: its background and person ("<LBC ...>"), its
    // labels and its menu.
    bool EnterAdventure() override;
    bool UpdateAdventure() override;
    // After a private event that did not happen: the place's commands again.
    bool ShowAdventureMenu() override;

    // "今日", "明日", "明後日", the weekday of this or next week, or "%d日後", for a day
    // offset counted from the week base.
    static std::string DayText(int32_t offset, int32_t weekBase);
    // The level a statistic shows in the lesson labels: 0, 20 or 40.
    static int32_t LessonLevel(int32_t value);

    const std::string& BackgroundName() const { return background_; }
    const std::string& PersonName() const { return person_; }
    int32_t CommandStage() const { return commandStage_; }
    int32_t SubState() const { return subState_; }
    int32_t DayOffset() const { return dayOffset_; }
    ColorKeyedImage& LessonPicture() { return lessonPicture_; }

private:
    void CommandChoice(int32_t id);
    void OfferDate(int32_t id);
    void DateAnswer(int32_t id);
    void HelpAnswer(int32_t id);
    void StartLesson(int32_t id);
    void LessonStep();
    // "<J InitAdventure.BG.CH>" and the destination's items.
    void ShowPlaceCommands();
    int32_t Destination() { return Record().currentSite; }

    std::string background_;
    std::string person_;
    int32_t commandStage_ = kCommands;
    int32_t subState_ = kAtCommands;
    int32_t dayOffset_ = -1;
    ColorKeyedImage lessonPicture_;
};
