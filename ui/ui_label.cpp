/*
 * Keeps one line of text with its anchor, cell size and colours, and draws it through the bitmap
 * font, scaled from virtual units by uiScaleX and uiScaleY. The constructor goes through set, so a
 * label built either way starts from the same state.
 */
#include "ui/ui_label.h"

#include "base/app_context.h"
#include "gfx/render_states.h"

UiLabel::UiLabel(const std::string& text_, float x, float y, float z, float size_, float height_,
                 float red, float green, float blue, float alpha, int32_t alignment_,
                 BitmapFont& font_) {
    Color4 c;
    c.set(red, green, blue, alpha);
    set(text_, Vec3(x, y, z), size_, height_, c, alignment_, font_);
}

void UiLabel::set(const std::string& text_, const Vec3& position_, float size_, float height_,
                  const Color4& colour_, int32_t alignment_, BitmapFont& font_) {
    text = text_;
    // For a caption the given point is relative to its element, so position is a screen place only
    // once the element has placed it.
    position = offset = position_;
    size = size_;
    height = height_;
    colour = baseColour = colour_;
    alignment = alignment_;
    // Only the address is kept: the font must outlive the last draw.
    font = &font_;
    visible = 1;
    unplaced = 1;
}

void UiLabel::draw(IDirect3DDevice8* device) {
    if (!visible || !font) return;
    setDepthTest(device, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    font->drawTextAligned(text,
                          {.x = position.x * uiScaleX,
                           .y = position.y * uiScaleY,
                           .cellWidth = size * uiScaleX,
                           .cellHeight = height * uiScaleY,
                           .colour = colour,
                           .align = alignment,
                           .shadowOffset = 1},
                          device);
    // Blending ends off and the depth test on, whatever they were on entry.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    setDepthTest(device, TRUE);
}
