#pragma once
// The interface layer: the command bar, the text panel, the calendar sheet, the screen
// wipe, the date widget, the four interface sheets with their common colour key, and the
// scene menu's button list. The command bar shows its buttons' faces in the first sheet.

#include <array>
#include <cstdint>

#include "engine/ui/command_bar.h"
#include "engine/ui/date_widget.h"
#include "engine/ui/dialog_panel.h"
#include "engine/ui/menu_item_list.h"
#include "engine/ui/screen_wipe.h"
#include "media/image_surface.h"

struct UiLayer {
    static constexpr int kSheets = 4;

    UiLayer() { commandBar.SetButtonSheet(sheets[0]); }
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    CommandBar commandBar;
    DialogPanel panel;
    ColorKeyedImage calendarSheet;
    POINT calendarSheetPosition{16, 368};
    ScreenWipe wipe;
    DateWidget dateWidget;
    std::array<RestorableImage, kSheets> sheets;
    DWORD sheetColorKey = 0;
    MenuItemList menuItemList;
};
