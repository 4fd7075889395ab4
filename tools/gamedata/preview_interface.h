// The previews of the interface: a contact sheet of its images and the
// menu screens laid out as the game lays them out, captions set in the
// game's font.
#pragma once

#include <map>
#include <string>

#include "preview_kit.h"

// interface.png and menus.png; `font` may be null (no captions then).
void writeInterfacePreview(const std::string& folder, const std::map<std::string, Image>& images,
                           const std::map<std::string, std::string>& texts,
                           const preview_kit::GameFont* font, Typeface& face);
