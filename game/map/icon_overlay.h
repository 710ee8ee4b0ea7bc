#pragma once
// The six portrait icons over the map, every frame: faces that blink (eyes closed for 6
// frames, open for 120 to 240), each face dissolving in over the part it replaces, then
// the icons' fades move on.

#include "engine/ui/interface_parts.h"
#include "game/map/map_icon.h"

void StepAndDrawIcons(MapIcons& icons, Surface& target, InterfaceSheets& sheets);
// Whether any icon still dissolves in or out.
bool IconsFading(const MapIcons& icons);
