#pragma once
// The map screen: modes 3 (the town map), 50 (at a site: its event or meeting) and 53
// (arrival at a site), the daily set-up of events and characters at every map entry, the
// command ids of modes 3 and 50, and the six picture layers that dissolve the map's
// pictures into the engine's background picture. It owns the hot spots and the sixteen
// map characters.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/frame/game_engine.h"
#include "engine/ui/log_control_strip.h"
#include "game/map/hot_spot_table.h"
#include "game/map/map_icon.h"
#include "game/map/map_layer.h"
#include "game/map/picture_commands.h"
#include "game/map/site_tables.h"
#include "game/map/state/map_characters.h"
#include "game/saves/saved_game_record.h"

// The clouds' transparency: a fade in stops at the maximum, a fade out at the minimum; a
// level below the minimum while fading in is a delay.
struct CloudLevel {
    int32_t level = 0;
    int32_t step = 0;
    int32_t minimum = 0;
    int32_t maximum = 255;

    void Step();
};

class MapModule : public virtual GameEngine {
public:
    static constexpr int32_t kAreaCount = 19;
    // The site marker's animation on arrival: interface parts 61 to 67, one every 6 frames,
    // and mode 50 after 128 frames.
    static constexpr int32_t kFirstMarkerPart = 61;
    static constexpr int32_t kLastMarkerPart = 67;
    static constexpr int32_t kMarkerFrames = 6;
    static constexpr int32_t kArrivalFrames = 128;

    explicit MapModule(TextLayout& layout);

    void ResetCharacters() override;
    bool LoadCharacters(ArchiveFile& slot) override;
    bool SaveCharacters(ArchiveFile& slot) override;
    bool ShowMapCommandHelp(int32_t index) override;
    bool OnMapCommand(int32_t id) override;
    bool OnEventCommand(int32_t id) override;
    bool OnClouTag(int32_t step, int32_t level, int32_t delay) override;
    bool OnWtexTag(int32_t n) override;
    bool OnAreaTag(bool open) override;
    bool OnRoomTag(bool ignored) override;
    bool ShowMapPanel(int32_t phase, int32_t level, int32_t delay) override;
    bool ShowMapPanelAt(int32_t page, int32_t phase, int32_t level, int32_t delay) override;
    bool OnOchrTag(std::string_view name) override;
    bool SceneInput() override;
    bool UpdateMapAnimation() override;
    bool OnOareTag(int32_t n) override;
    bool OnCareTag(int32_t n) override;
    bool ShowMapBasePanel() override;
    bool LoadWallpaper(std::string_view name) override;
    bool PrepareWallpaper() override;
    bool ShowProfilePanel(int32_t id) override;
    bool GetProfilePanelPlacement(ColorKeyedImage& target) override;
    bool OnLebgTag(int32_t n) override;
    bool OnLbssTag(int32_t n, int32_t phase) override;
    bool OnLbsTag() override;
    bool LeaveProfileView() override;
    bool IsOnAdvanceButton(POINT point) override;
    bool OnCalendarStep(int32_t n) override;
    bool OnCalendarReset() override;
    bool InitMap() override;
    bool OnTpfrTag() override;
    bool OnLogTag(int32_t n, std::string_view text) override;
    bool OnLayTag(int32_t n, std::string_view name, int32_t x, int32_t y, bool fadeGiven, int32_t step, int32_t level,
                  int32_t delay) override;
    bool LoadMapMasks() override;
    bool OnTlayTag(int32_t n) override;
    bool EnterMap() override;
    bool UpdateMap() override;
    bool EnterEventStart() override;
    bool UpdateEventStart() override;
    bool EnterSite() override;
    bool UpdateSite() override;
    bool DrawMapOverlay() override;
    bool Draw3D() override;
    bool OnFaceTag(int32_t icon, int32_t part, int32_t level, bool blink) override;
    // Besides the engine's, in the map's modes: a map picture dissolving, the clouds fading,
    // an arrival running.
    const char* Unsettled() override;
    // " site S page G area A phase PH turn T day D month MO mapdays MD cloud C".
    std::string TraceFields() override;

    // The saved game the map plays on (the game object's record).
    virtual SavedGameRecord& Record() = 0;

    HotSpotTable& HotSpots() { return hotSpots_; }
    MapCharacters& Characters() { return characters_; }
    MapIcons& Icons() { return icons_; }
    CloudLevel& Cloud() { return cloud_; }
    int32_t OpenArea() const { return openArea_; }
    int32_t MarkerFrame() const { return markerFrame_; }
    int32_t ArrivalCountdown() const { return arrivalCountdown_; }
    // The layer LAY n addresses: 1 background, 2 portrait, 3 frame, 4 the log picture, any
    // other number the base layer.
    MapLayer& LayLayer(int32_t n);
    MapLayer& BaseLayer() { return baseLayer_; }
    MapLayer& FrameLayer() { return frameLayer_; }
    MapLayer& BackgroundLayer() { return backgroundLayer_; }
    MapLayer& PanelLayer() { return panelLayer_; }
    MapLayer& PortraitLayer() { return portraitLayer_; }
    MapLayer& CalendarLayer() { return calendarLayer_; }
    ColorKeyedImage& PageMask(int32_t page) { return pageMasks_[static_cast<size_t>(page)]; }
    ColorKeyedImage& AreaPicture(int32_t area) { return areaPictures_[static_cast<size_t>(area)]; }
    ColorKeyedImage& CharacterSheet() { return characterSheet_; }
    // The message log's button strip with the log window.
    LogControlStrip& LogStrip() { return logStrip_; }

private:
    // What the log strip asks of the game: its buttons' help and the script they run.
    class LogHost final : public LogStripHost {
    public:
        explicit LogHost(MapModule& map) : map_(map) {}
        void ShowCommandHelp(int32_t item, int32_t argument) override { map_.ShowCommandHelp(item, argument); }
        void AppendScript(std::string_view text) override { map_.Pending().Append(text); }

    private:
        MapModule& map_;
    };

    // The module's own picture operations.
    void ShowFramePicture(int32_t n, int32_t level, int32_t delay);
    void ShowBackdropPicture(int32_t page, int32_t phase, int32_t level, int32_t delay);
    void ShowDayPicture(int32_t day, int32_t phase);
    // Shows map page 0..2 (-1 none) and remembers it.
    void ShowPage(int32_t page);
    // Reloads the date's pictures when the calendar moved on since the cache.
    void CheckDate();
    void CacheCalendar();
    // The cloud texture for the weather (the override replaces texture 2 when not negative).
    void ChooseCloudTexture(int32_t override);
    // The picture into the layer, keyed; a missing picture keeps the layer's old one.
    void LoadLayer(MapLayer& layer, std::string_view name);
    // PHASE + 4 * WEATHER.
    int64_t CurrentWeatherIndex();
    // The frame layer as an empty keyed 640 x 480 canvas, and the layers' fades with it.
    void PrepareCanvas();
    // The dialog panel drawn into the canvas, which goes onto the background at (0, 0).
    void CaptureCanvas();
    const CalendarRecord& Calendar() { return Record().calendar; }

    HotSpotTable hotSpots_;
    MapLayer baseLayer_;
    MapLayer frameLayer_;
    MapLayer backgroundLayer_;
    MapLayer panelLayer_;
    MapLayer portraitLayer_;
    MapLayer calendarLayer_;
    MapLayer logPicture_;
    MapIcons icons_;
    CalendarRecord cachedCalendar_;
    MapCharacters characters_;
    int32_t markerFrame_ = kFirstMarkerPart;
    int32_t markerTimer_ = kMarkerFrames;
    int32_t arrivalCountdown_ = 0;
    std::array<ColorKeyedImage, kMapPageCount> pageMasks_;
    std::array<ColorKeyedImage, kAreaCount> areaPictures_;
    RECT viewRect_{0, 0, 0, 0};
    ColorKeyedImage characterSheet_;
    int32_t openArea_ = -1;
    CloudLevel cloud_;
    bool canvasCaptured_ = false;
    LogHost logHost_{*this};
    LogControlStrip logStrip_{logHost_};
    PictureCommands pictureCommands_{*this};
};
