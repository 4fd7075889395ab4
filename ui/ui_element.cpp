#include "ui/ui_element.h"

#include "audio/sound_bank.h"
#include "base/app_context.h"
#include "base/fatal_exit.h"
#include "base/game_state.h"
#include "base/helpers.h"
#include "data/options.h"
#include "gfx/render_states.h"
#include "gfx/texture_cache.h"
#include "gfx/token_reader.h"
#include "gfx/vertex_formats.h"
#include "platform/os/files.h"
#include "platform/os/keys.h"

// constinit makes the build fail if a member ever needs run-time construction, so other globals
// can rely on this element whatever their initialisation order.
constinit UiElement mouseCursor;

namespace {

std::vector<std::string>* listFor(UiImageList list, UiElement& e) {
    switch (list) {
    case UiImageList::Idle:
        return &e.idleImages;
    case UiImageList::Hover:
        return &e.hoverImages;
    case UiImageList::Pressed:
        return &e.pressedImages;
    case UiImageList::None:
        break;
    }
    // None has no list. loadInterface tests for the null before it stores a name.
    return nullptr;
}

} // namespace

void UiElement::loadInterface(const std::string& fileName, int32_t blendMode_, int32_t kind_,
                              int32_t mipFilter_, int32_t minFilter_, int32_t magFilter_) {
    blendMode = blendMode_;
    kind = kind_;
    mipFilter = mipFilter_;
    minFilter = minFilter_;
    magFilter = magFilter_;
    texCoords[0] = {0, 0};
    texCoords[1] = {1, 0};
    texCoords[2] = {0, 1};
    texCoords[3] = {1, 1};
    idleImages.clear();
    hoverImages.clear();
    pressedImages.clear();

    const std::string path = os::joinPath(INTERFACE_FOLDER, fileName);
    TokenReader reader;
    if (!os::isSafeRelativePath(fileName) || !os::fileExists(path) || !reader.open(path))
        exitOnMissingFile(FatalNotice::Silent, path);

    std::vector<std::string>* current = listFor(startingImageList(kind), *this);
    std::string word;
    while (reader.readWord(word)) {
        UiImageList keyword = keywordImageList(word);
        if (keyword != UiImageList::None) {
            current = listFor(keyword, *this);
            continue;
        }
        interfaceTextureCache.loadWithFormat(INTERFACE_FOLDER, word, appContext().device, 1,
                                             D3DFMT_A8R8G8B8);
        if (current) current->push_back(word);
    }
}

void UiElement::place(const UiPlacement& at) {
    left = static_cast<float>(at.x);
    top = static_cast<float>(at.y);
    width = static_cast<float>(at.width);
    height = static_cast<float>(at.height);
    depth = at.depth;
    state = UI_STATE_IDLE;
    currentImage = idleImages.empty() ? std::string() : idleImages.front();
    frameIndex = 0;
    frameTime = frameCountdown = 0.05f;
    pressedInside = 0;
    baseColour = at.colour;
    drawColour = baseColour;
}

// The comparisons here and in isOutside are both strict, so the border itself is neither. With
// left 100 and width 50, x = 100 and x = 150 are not inside and not outside, and an element under
// the mouse there keeps its state.
bool UiElement::isInside(int32_t x, int32_t y) const {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    return left < fx && fx < left + width && top < fy && fy < top + height;
}

bool UiElement::isOutside(int32_t x, int32_t y) const {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    return fx < left || fx > left + width || fy < top || fy > top + height;
}

const std::vector<std::string>& UiElement::imagesOf(int32_t s) const {
    if (s == UI_STATE_PRESSED) return pressedImages;
    if (s == UI_STATE_HOVER) return hoverImages;
    return idleImages;
}

void UiElement::changeState(int32_t newState) {
    // Setting the same state again must not restart the animation, because update asks for the
    // pressed state on every frame the button is held.
    if (state == newState) return;
    state = newState;
    frameIndex = 0;
    // A negative countdown makes the next animate call pick an image from the new list whatever dt
    // is.
    frameCountdown = -1;
}

// Takes at most one step per call and drops the overshoot: with frameTime 0.05, a dt of 0.2 still
// advances one image.
void UiElement::animate(float dt) {
    frameCountdown -= dt;
    if (frameCountdown >= 0) return;
    frameCountdown = frameTime;
    const std::vector<std::string>& list = imagesOf(state);
    frameIndex += 1;
    // The index may come from a longer list or exceed a one-image list, where it goes from 0 to 1
    // and back to 0, so it is checked before the list is read.
    if (frameIndex >= static_cast<int32_t>(list.size())) frameIndex = 0;
    // An empty list keeps the image shown before.
    if (!list.empty()) currentImage = list[frameIndex];
}

void UiElement::placeCaption() {
    if (!captionLabel) return;
    UiLabel& caption = *captionLabel;
    if (state == UI_STATE_HOVER || state == UI_STATE_PRESSED)
        caption.colour.set(200, 255, 255, 255);
    else
        caption.colour = caption.baseColour;
    caption.position = Vec3(left, top, 0) + caption.offset;
    // The position was just rebuilt from the corner and the offset, so the 2 units of a press do
    // not add up over frames.
    if (pressedInside) caption.position.y += 2;
    caption.unplaced = 0;
}

bool UiElement::runClickHandler() {
    if (!hasClickHandler()) return false;
    if (options.soundOn)
        soundBank.play("click.wav", 0,
                       (static_cast<float>(appContext().soundVolumeByte) - 100) * 100);
    // The handler may free this element: nothing of it is read afterwards.
    UiClickHandler handler = clickHandler;
    UiAction action = clickAction;
    if (handler)
        handler(this);
    else
        action();
    return true;
}

// Runs before the state changes of the same update, so the caption's colour follows a new mouse
// state one update later.
void UiElement::beginUpdate(bool released) {
    changedThisFrame = 0;
    // Cleared wherever the mouse is, so a press dragged off the element also ends on release.
    if (pressedInside && released) pressedInside = 0;
    drawColour = baseColour;
    placeCaption();
}

// The check or radio change is complete before the handler runs, so the handler can read checked
// and changedThisFrame.
bool UiElement::click(int32_t checkMip, int32_t checkMin, int32_t checkMag) {
    changeState(UI_STATE_PRESSED);
    if (kind == UI_KIND_CHECK_BOX) {
        changedThisFrame = 1;
        checked = !checked;
        // This replaces the lists but not currentImage, which keeps the old picture until animate
        // next takes a step.
        loadInterface(checked ? "check_full.int" : "check_free.int", UI_BLEND_ALPHA,
                      UI_KIND_CHECK_BOX, checkMip, checkMin, checkMag);
    } else if (kind == UI_KIND_RADIO && !checked) {
        checked = 1;
        changedThisFrame = 1;
        loadInterface("radio_full.int", UI_BLEND_ALPHA, UI_KIND_RADIO, 1, 2, 1);
    }
    return runClickHandler();
}

void UiElement::update(int32_t x, int32_t y, float dt, bool released) {
    beginUpdate(released);
    const bool inside = isInside(x, y);
    // The pressedInside test keeps a held element from falling back to hover, and the release
    // frame is left to click.
    if (inside && state != UI_STATE_HOVER && !released && !pressedInside)
        changeState(UI_STATE_HOVER);
    if (inside && mouseHeld) {
        pressedInside = 1;
        changeState(UI_STATE_PRESSED);
    }
    // After a true result the element may be destroyed, so even the idle check and animate must be
    // skipped.
    if (inside && released && click(2, 2, 2)) return;
    if (isOutside(x, y) && state != UI_STATE_IDLE) changeState(UI_STATE_IDLE);
    animate(dt);
}

void UiButton::update(int32_t x, int32_t y, float dt, bool released) {
    beginUpdate(released);
    const bool inside = isInside(x, y);
    // No hover from the mouse: a button's hover is its keyboard focus.
    if (inside && mouseHeld) {
        pressedInside = 1;
        changeState(UI_STATE_PRESSED);
    }
    if (inputCooldown <= 0 && hasFocus && (isKeyDown(os::VK_RETURN) || (inside && released))) {
        inputCooldown = 0.2f;
        if (click(1, 2, 1)) return;
    }
    if (!hasFocus && isOutside(x, y) && state != UI_STATE_IDLE) changeState(UI_STATE_IDLE);
    animate(dt);
}

void UiElement::draw(IDirect3DDevice8* device) {
    const float x0 = left * uiScaleX, y0 = top * uiScaleY;
    const float x1 = (left + width) * uiScaleX, y1 = (top + height) * uiScaleY;
    const D3DCOLOR colour = packColour(drawColour);

    setDepthTest(device, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    if (blendMode == UI_BLEND_ADDITIVE) {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    } else if (blendMode == UI_BLEND_ALPHA) {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        setAlphaBlendFactors(device);
    }
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    setStageFilters(device, 0, mipFilter, minFilter, magFilter);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    bindCurrentTexture(device,
                       interfaceTextureCache.texture(interfaceTextureCache.find(currentImage)));

    ScreenVertex strip[4] = {
        {x0, y0, depth, 1, colour, texCoords[0].u, texCoords[0].v},
        {x1, y0, depth, 1, colour, texCoords[1].u, texCoords[1].v},
        {x0, y1, depth, 1, colour, texCoords[2].u, texCoords[2].v},
        {x1, y1, depth, 1, colour, texCoords[3].u, texCoords[3].v},
    };
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ScreenVertex));

    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    setDepthTest(device, TRUE);
    if (!captionLabel) return;
    // A screen drawn before its first update (under a dialog) still shows
    // its captions.
    if (captionLabel->unplaced) placeCaption();
    captionLabel->draw(device);
}

void UiElement::reloadImages() {
    for (const auto* list : {&idleImages, &hoverImages, &pressedImages})
        for (const std::string& name : *list)
            interfaceTextureCache.load(appContext().device, INTERFACE_FOLDER, name);
    if (state == UI_STATE_PRESSED) state = UI_STATE_HOVER;
}
