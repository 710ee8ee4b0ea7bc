#pragma once
// The map screen: modes 3 (the town map), 6 (the message log), 50 (at a site: its event or
// meeting) and 53 (arrival at a site), the daily set-up of events and characters at every
// map entry, the command ids of modes 3 and 50, and the six picture layers that dissolve
// the map's pictures into the engine's background picture. It owns the hot spots, the
// sixteen map characters that walk and are drawn every frame, the six portrait icons, the
// clouds' pictures and the message log with its strip.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame/game_engine.h"
#include "engine/ui/log_control_strip.h"
#include "game/map/hot_spot_table.h"
#include "game/map/map_icon.h"
#include "game/map/map_layer.h"
#include "game/map/map_log_strip_host.h"
#include "game/map/picture_commands.h"
#include "game/map/site_tables.h"
#include "game/map/state/map_characters.h"
#include "game/saves/saved_game_record.h"
#include "game/world/object_world.h"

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
    // Both depth masks again: the Z-buffer comes back empty from a loss.
    bool RestoreCloudMasks() override;
    bool OnFaceTag(int32_t icon, int32_t part, int32_t level, bool blink) override;
    bool EnterMapGraphics() override;
    bool UpdateMapGraphics() override;
    // In the map's modes, the map's animations too: characters walking or fading, icons and
    // pictures dissolving, the log's page being revealed, the pause after a click, an arrival.
    const char* Unsettled() override;
    // " site S page G area A phase PH turn T day D month MO mapdays MD cloud C".
    std::string TraceFields() override;

    // The saved game the map plays on (the game object's record).
    virtual SavedGameRecord& Record() = 0;
    // The object world whose objects the pointer picks (the game object's).
    virtual ObjectWorld& World() = 0;
    // The commands the map passes ids on to: the title commands, and the profile view's
    // while the bar's return item is the profile button (the game object's).
    virtual bool RunTitleCommand(int32_t id) = 0;
    virtual bool ProfileViewCommand(int32_t id) = 0;

    HotSpotTable& HotSpots() { return hotSpots_; }
    MapCharacters& Characters() { return characters_; }
    MapIcons& Icons() { return icons_; }
    CloudLevel& Cloud() { return cloud_; }
    int32_t OpenArea() const { return openArea_; }
    int32_t MarkerFrame() const { return markerFrame_; }
    int32_t ArrivalCountdown() const { return arrivalCountdown_; }
    // The layer LAY n addresses: 1 background, 2 portrait, 3 frame, any other number but 4
    // (the log window's picture) the base layer.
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
    LogControlStrip& LogStrip() { return logStrip_; }
    // The clouds' texture picture ("TX_CLOUD%d"), from which the Direct3D path makes the
    // device's texture, and the two mask pictures that keep the clouds off the area's
    // outline and off the portrait.
    ImageSurface& CloudTexture() { return cloudTexture_; }
    Surface& CloudLayerTexture() { return cloudLayerTexture_; }
    ImageSurface& CloudMask() { return cloudMask_; }
    ImageSurface& PortraitMask() { return portraitMask_; }

private:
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
    // The common update of the map modes: the pictures' dissolves, the background onto the
    // back buffer, the log strip (mode 6), the characters' step and drawing.
    bool CommonUpdate(bool withLogStrip);
    bool LayersFading() const;

    // The clouds: a mask picture by name (32 bits with alpha, in its own format), and the
    // depth masks made from the mask pictures on the Direct3D path (the portrait's too when
    // asked).
    void LoadCloudMask(ImageSurface& mask, std::string_view name);
    void RebuildCloudMasks(bool withPortrait);
    // The device's texture made from the texture picture (none without the path or the
    // picture).
    void MakeCloudLayerTexture();

    // The pointer's input: the hot spots, the characters, the objects, each true when it
    // took the frame's input (the object's step gives the object left under the pointer).
    struct PointerInput {
        POINT pointer;
        bool clicked;
    };
    bool HotSpotInput(const PointerInput& input, bool& left);
    bool CharacterInput(const PointerInput& input, bool& left);
    bool ObjectInput(const PointerInput& input, bool& left, int32_t& object);

    // The message log (mode 6).
    void OpenLog(std::string_view series);
    // Moves by move (-1, 0, +1) and queues the page's pictures, its text and its capture;
    // the operation is the LOG number that asked (4 shows a page again at once).
    void ShowLogPage(int32_t move, int32_t operation);
    void CloseLog();
    void CaptureLogPage();
    void ToggleLogText();
    // "<LAY 0 pictureBG 0 0><LAY 1 picture 0 0>" for the page's picture name.
    void AppendPagePictures();
    // The base layer's picture and the log window's picture, at their places, onto both
    // copies of the background, their fades stopped.
    void PutLogPictures();
    // LAY 4: the log window's picture.
    void LayLogPicture(std::string_view name, int32_t x, int32_t y, bool fadeGiven, int32_t step, int32_t level,
                       int32_t delay);
    // The mouse in mode 6: a left click or the wheel pages, a right click shows the page's
    // picture alone, any click brings the text back.
    void LogInput();
    void AppendLogCommand(std::string_view text);
    // The dialog panel drawn into the canvas, which goes onto the background at (0, 0).
    void CaptureCanvas();
    const CalendarRecord& Calendar() { return Record().calendar; }
    // The command bar open with a return item that leaves the town shown.
    bool BarShowsTheTown();
    // The bar's item at an index, nullptr outside its items; whether it has the id.
    const ButtonItem* BarItem(int64_t index);
    bool BarItemIs(int64_t index, int32_t id);
    void DrawSiteMarkers();
    // The character met at the current site, -1 for nobody or no site.
    int32_t MetCharacter();

    HotSpotTable hotSpots_;
    MapLayer baseLayer_;
    MapLayer frameLayer_;
    MapLayer backgroundLayer_;
    MapLayer panelLayer_;
    MapLayer portraitLayer_;
    MapLayer calendarLayer_;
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
    ImageSurface cloudTexture_;
    DisplaySurface cloudLayerTexture_;
    // The frames the cloud pass has run: the layer's drift.
    uint32_t cloudPassFrames_ = 0;
    ImageSurface cloudMask_;
    ImageSurface portraitMask_;
    MapLogStripHost logHost_{*this};
    LogControlStrip logStrip_{logHost_};
    PictureCommands pictureCommands_{*this};
};
