// Interface files: the text that names an element's idle, hover and pressed
// images, written in the game's own format.
#include <stdexcept>

#include "art_interface.h"
#include "ui/interface_format.h"

namespace ui_art {

void writeInterfaceFile(DataTree& tree, const std::string& name, const InterfaceLists& lists) {
    for (const auto* list : {&lists.idle, &lists.hover, &lists.pressed}) {
        if (list->empty()) throw std::logic_error(name + " has an empty image list");
        for (const std::string& image : *list)
            if (image.size() > INTERFACE_WORD_MAX || keywordImageList(image) != UiImageList::None)
                throw std::logic_error(name + ": image name " + image + " does not fit the format");
    }
    tree.writeText(std::string(INTERFACE_FOLDER) + "/" + name,
                   interfaceFileText(lists.idle, lists.hover, lists.pressed));
}

} // namespace ui_art
