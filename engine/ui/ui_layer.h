#pragma once
// The interface layer: the command bar, the text panel, the calendar sheet, the screen
// wipe, the date widget, the four interface sheets with their common colour key, and the
// scene menu's button list. The command bar shows its buttons' faces in the first sheet.

#include <cstdint>

#include "engine/ui/command_bar.h"
#include "engine/ui/date_widget.h"
#include "engine/ui/dialog_panel.h"
#include "engine/ui/interface_parts.h"
#include "engine/ui/menu_item_list.h"
#include "engine/ui/screen_wipe.h"
#include "media/image_surface.h"

struct UiLayer {
    UiLayer() { commandBar.SetButtonSheet(sheets[0]); }
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    // While the screen wipe opens (the menu item list waits for it).
    bool IsWipeOpening() const { return wipe.IsOpening(); }

    CommandBar commandBar;
    DialogPanel panel;
    // Loaded with the sheets; shown or hidden with the date widget, drawn by nothing.
    ColorKeyedImage calendarSheet;
    POINT calendarSheetPosition{16, 368};
    bool calendarSheetVisible = true;
    ScreenWipe wipe;
    DateWidget dateWidget;
    InterfaceSheets sheets;
    MenuItemList menuItemList;
};
