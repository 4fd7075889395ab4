/*
 * Lays out sample game screens as still pictures, on pages of 1000 by 750. Each screen function
 * places elements on a Mockup, which looks up the picture through the text of an .int file, scales
 * and tints it and pastes it at once, so the order of calls is the order from back to front. The
 * entry point first writes a sheet of the interface images, then runs the screens one by one and
 * puts them together at half size. Elements whose file or image is absent leave a gap, and without
 * a font the screens have no text.
 */
#include "preview_interface.h"

#include <functional>
#include <sstream>

using namespace preview_kit;

namespace {

// One screen being laid out: elements by interface file, then texts.
class Mockup {
  public:
    // The maps are held by reference and the font by pointer, so they must outlive the mockup. The
    // font may be null.
    Mockup(const std::map<std::string, Image>& images,
           const std::map<std::string, std::string>& texts, const GameFont* font)
        : images_(images), texts_(texts), font_(font), page_(1000, 750, hex(0x000000)) {}

    // The first image of a list of an interface file, the rows v0..v1 of it
    // stretched over the rectangle and tinted by `colour` as the game tints it.
    void element(const std::string& intFile, float x, float y, float w, float h,
                 Rgba colour = hex(0xffffff), const char* list = "onFree", float v0 = 0,
                 float v1 = 1) {
        const Image* img = firstImage(intFile, list);
        // Besides missing art, this skips sizes that would be cut down to zero pixels.
        if (!img || w < 1 || h < 1) return;
        Image part = resized(band(*img, v0, v1), static_cast<int>(w), static_cast<int>(h));
        // The tint multiplies each channel, alpha included, so white leaves the picture as it is
        // and black keeps only its outline. It works on the scaled copy, and the collected image
        // stays unchanged.
        shade(part, [&](float, float, const Rgba& c) {
            return Rgba{c.r * colour.r, c.g * colour.g, c.b * colour.b, c.a * colour.a};
        });
        drawImage(page_, part, static_cast<int>(x), static_cast<int>(y));
    }
    // A button with its caption at (cx, cy) from its corner, as the menus make them.
    void button(float x, float y, float w, float h, const std::string& caption, float cx, float cy,
                const char* list = "onFree", const std::string& intFile = "button_blank.int",
                float size = 30) {
        // The picture goes first because the caption lies on it. On a button 300 wide at x 500, a
        // `cx` of 150 puts the caption's anchor at 650, the middle.
        element(intFile, x, y, w, h, hex(0xffffff), list);
        text(caption, x + cx, y + cy, size, hex(0x78ffff), 3);
    }
    void text(const std::string& t, float x, float y, float size, Rgba colour, int align) {
        if (font_) font_->draw(page_, t, x, y, size, colour, align, 1);
    }
    void backdrop() {
        // Covers the whole page, so a screen calls this before it places anything else. The panels
        // after it are squares, given as x, y and side.
        element("win_mainmenu1.int", 0, 0, 1000, 750);
        const float panels[][3] = {{40, 520, 130},  {260, 80, 110},  {610, 30, 140},
                                   {820, 260, 120}, {470, 600, 105}, {120, 300, 145},
                                   {700, 470, 115}, {900, 620, 100}, {350, 380, 125}};
        for (const auto& p : panels)
            element("win_mainmenu2.int", p[0], p[1], p[2], p[2]);
    }
    void dialog(float x, float y, float w, float h) {
        // The shadow is the same picture in black at 180/255 of its opacity, shifted by 10 each
        // way. It has to come before the dialog, which then covers all but the shifted edge.
        element("win_small.int", x + 10, y + 10, w, h, hex(0x000000, 180 / 255.0f));
        element("win_small.int", x, y, w, h);
    }
    const Image& image() const { return page_; }

  private:
    // The rows of an image between v0 and v1 (0 top, 1 bottom).
    static Image band(const Image& img, float v0, float v1) {
        if (v0 == 0 && v1 == 1) return img;
        // The end row is not included: 0.25 to 0.5 of an image 400 high takes rows 100 to 199.
        // This needs v0 below v1 and both within 0 to 1.
        int y0 = static_cast<int>(v0 * img.height()), y1 = static_cast<int>(v1 * img.height());
        Image out(img.width(), y1 - y0);
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < img.width(); ++x)
                out.at(x, y - y0) = img.at(x, y);
        return out;
    }
    // Reads the file as words: a state name opens a list, and the words up to the next state name
    // are its images. With "onFree a.tga b.tga onMouse c.tga", onFree gives a.tga and onMouse
    // gives c.tga. Words before the first state name are ignored. The pointer leads into the image
    // map.
    const Image* firstImage(const std::string& intFile, const std::string& list) const {
        auto text = texts_.find("int/" + intFile);
        if (text == texts_.end()) return nullptr;
        std::istringstream in(text->second);
        bool inList = false;
        for (std::string w; in >> w;) {
            if (w == "onFree" || w == "onMouse" || w == "onClick") {
                inList = w == list;
                continue;
            }
            if (!inList) continue;
            auto img = images_.find("int/" + w);
            // Only the first name of the list counts: if its image is absent the result is null,
            // and later names are not tried.
            return img == images_.end() ? nullptr : &img->second;
        }
        return nullptr;
    }

    const std::map<std::string, Image>& images_;
    const std::map<std::string, std::string>& texts_;
    const GameFont* font_;
    Image page_;
};

const Rgba kCyanText = hex(0x00ebff), kGreenText = hex(0x37ff55), kYellow = hex(0xffff00);

// Also serves as the background of the difficulty dialog. The button columns drift to the right
// going down, and the first button is shown in its onMouse state.
void mainMenu(Mockup& m) {
    m.backdrop();
    m.element("win_mainmenu3.int", 0, 0, 1000, 750);
    m.element("pic_slide.int", 180, 210, 230, 450, hex(0xffffff), "onFree", 0.1f,
              0.35f); // a quarter
    const char* captions[] = {"Continue",   "New Game", "Load Game", "Settings",
                              "High Score", "Help",     "Exit"};
    const float xs[] = {500, 500, 510, 520, 530, 535, 540};
    for (int i = 0; i < 7; ++i)
        m.button(xs[i], 140 + 70.0f * i, 300, 70, captions[i], 150, 15,
                 i == 0 ? "onMouse" : "onFree");
    m.element("button_moregames.int", 850, 610, 130, 130);
}

// What every help page has: the frame, its three buttons, the page and the title.
void helpPage(Mockup& m, const std::string& page, const std::string& title) {
    // A page calls this before adding its own content, since the frame covers the full screen.
    m.backdrop();
    m.element("win_help.int", 0, 0, 1000, 750);
    m.button(300, 670, 300, 70, "Main Menu", 150, 15, "onMouse");
    m.element("prev.int", 650, 650, 60, 80);
    m.element("next.int", 750, 650, 60, 80);
    m.text(page, 910, 650, 50, hex(0xffe400), 3);
    m.text(title, 140, 100, 45, kYellow, 1);
}

// Seven lines describe five bonuses, because the second and fifth entries run over two lines. The
// line positions are therefore listed one by one to start near the pictures, which stand at even
// steps of 90 from y 170.
void helpBonuses(Mockup& m) {
    helpPage(m, "2/7", "Bonuses");
    const char* lines[] = {"Life - add one life.",
                           "Shield - protects from the enemies for",
                           "some time.",
                           "Lightening - kills all enemies",
                           "Glue - the enemies start to move slower",
                           "Super-speed - your hero becomes",
                           "extremely quick"};
    const float ys[] = {190, 260, 300, 370, 460, 530, 570};
    // Colours alternate by entry, not by line, so both lines of a wrapped entry share one colour.
    const bool cyan[] = {true, false, false, true, false, true, true};
    for (int i = 0; i < 7; ++i)
        m.text(lines[i], 180, ys[i], 25, cyan[i] ? kCyanText : kGreenText, 1);
    for (int i = 0; i < 5; ++i)
        m.element("bonus_" + std::to_string(i + 1) + ".int", 90, 170 + 90.0f * i, 65, 65);
}

// Eight lines go with seven monsters: the last two both describe monster_6 and stand only 30
// apart. Picture numbers start at 0 here, while the bonus pictures start at 1.
void helpEnemies(Mockup& m) {
    helpPage(m, "4/7", "Enemies");
    const char* lines[] = {"weak but very evil monster",
                           "usual evil gnawler",
                           "strong monster but he cannot shoot",
                           "more dangerous than previous one",
                           "very perilous monster, runs quickly",
                           "the quickest monster, beware of him",
                           "the strongest and the  most malicious",
                           "enemy, but rather slow one"};
    const float ys[] = {170, 240, 310, 380, 450, 520, 585, 615};
    for (int i = 0; i < 8; ++i)
        m.text(lines[i], 180, ys[i], 25, i % 2 && i < 7 ? kCyanText : kGreenText, 1);
    for (int k = 0; k < 7; ++k)
        m.element("monster_" + std::to_string(k) + ".int", 90, 150 + 70.0f * k, 70, 70);
}

// Shows one check box full and the other free in its onMouse state, so that both pictures can be
// seen on one page.
void settings(Mockup& m) {
    m.backdrop();
    m.element("win_settings.int", 0, 0, 1000, 750);
    m.button(200, 650, 300, 70, "Cancel", 150, 15);
    m.button(520, 650, 300, 70, "Save", 150, 15, "onMouse");
    m.element("check_full.int", 400, 205, 40, 40);
    m.element("check_free.int", 400, 345, 40, 40, hex(0xffffff), "onMouse");
    m.element("prev.int", 180, 540, 35, 70);
    m.element("next.int", 440, 540, 35, 70);
    const float tracks[] = {250, 390, 565}, values[] = {0.8f, 0.5f, 1};
    for (int i = 0; i < 3; ++i) {
        m.element("slider.int", 547, tracks[i], 280, 17);
        // The knob's centre runs over 235 pixels from x 570, and 12.5 is half its width: a value
        // of 0.5 puts its left edge at 675 and its centre at 687.5. The third knob is tinted
        // slightly grey.
        m.element("pimpochka.int", 570 + 235 * values[i] - 12.5f, tracks[i] - 5, 25, 30,
                  i == 2 ? hex(0xe6e6e6) : hex(0xffffff));
    }
    m.text("Music on", 190, 210, 30, kYellow, 1);
    m.text("Music volume", 680, 190, 30, kYellow, 3);
    m.text("Sound on", 190, 350, 30, kYellow, 1);
    m.text("Sound volume", 680, 330, 30, kYellow, 3);
    m.text("Brightness", 680, 505, 30, kYellow, 3);
    m.text("Resolution", 330, 495, 30, kYellow, 3);
    m.text("1024 x 768", 330, 560, 30, kCyanText, 3);
}

// The dialog opens over the main menu, so the whole menu is drawn first. The second choice is the
// selected one.
void difficulty(Mockup& m) {
    mainMenu(m);
    m.dialog(225, 75, 550, 600);
    m.button(320, 530, 238, 57, "Start", 132, 7, "onMouse");
    m.button(440, 590, 238, 57, "Cancel", 132, 7);
    m.text("SELECT HARD LEVEL", 520, 190, 34, kCyanText, 3);
    const char* names[] = {"baby", "novice", "expert", "master"};
    for (int i = 0; i < 4; ++i) {
        m.element(i == 1 ? "radio_full.int" : "radio_free.int", 390, 255 + 65.0f * i, 40, 40);
        m.text(names[i], 460, 260 + 65.0f * i, 30, kYellow, 1);
    }
}

void levelComplete(Mockup& m) {
    m.backdrop();
    m.element("win_levelcomplete.int", 0, 0, 1000, 750);
    m.button(150, 650, 300, 70, "Save Game", 150, 15);
    m.button(500, 650, 300, 70, "Next Level", 150, 15, "onMouse");
    m.text("Burst monsters bonus", 510, 170, 34, kGreenText, 3);
    // The first four heights belong to the left column and the other three to the right one, which
    // sits 30 lower.
    const float ys[] = {230, 290, 350, 410, 260, 320, 380};
    for (int r = 0; r < 7; ++r) {
        float x = r < 4 ? 200 : 650;
        m.text("03", x, ys[r], 30, kYellow, 3);
        m.text("X", x + 50, ys[r], 30, kYellow, 3);
        // The number joins a column digit and the row index: row 2 shows "12" on the left, row 5
        // shows "55" on the right.
        m.text(r < 4 ? "1" + std::to_string(r) : "5" + std::to_string(r), x + 100, ys[r], 30,
               kYellow, 3);
        m.text("=", x + 150, ys[r], 30, kYellow, 3);
        m.text("0030", x + 220, ys[r], 30, kYellow, 3);
    }
    m.text("Time Bonus", 500, 470, 34, kGreenText, 3);
    m.text("125 sec X 5 = 625", 500, 520, 30, kYellow, 3);
    m.text("Total :", 450, 580, 34, kGreenText, 3);
    // The sample figures add up: seven rows of 30 make 210, and with the time bonus of 625 the
    // total is 835.
    m.text("835", 550, 580, 34, kYellow, 1);
}

void saveGame(Mockup& m) {
    m.backdrop();
    m.element("win_savegame.int", 0, 0, 1000, 750);
    // Five slots, of which the second holds a sample save, the third is shown in its onMouse state
    // and the others are empty.
    for (int k = 0; k < 5; ++k)
        m.button(250, 180 + 90.0f * k, 500, 80, k == 1 ? "Level:5, 09:07, 03/14/2008" : "--empty--",
                 230, 22, k == 2 ? "onMouse" : "onFree", "button_lsgame.int", 22);
    m.button(350, 650, 300, 70, "Back", 150, 15);
}

void highScores(Mockup& m) {
    m.backdrop();
    m.element("win_highscore.int", 0, 0, 1000, 750);
    m.button(350, 680, 300, 70, "Main Menu", 150, 15, "onMouse");
    for (int k = 0; k < 10; ++k) {
        m.element("edit.int", 150, 170 + 50.0f * k, 400, 50);
        m.element("edit2.int", 600, 170 + 50.0f * k, 200, 50);
        // Ten rows of boxes but only six entries, to show empty rows as well. The scores fall by
        // 7300 a row, from 52000 to 15500.
        if (k < 6) {
            m.text(k % 2 ? "Ann" : "Tobrik fan", 200, 180 + 50.0f * k, 25, kCyanText, 1);
            m.text(std::to_string(52000 - 7300 * k), 700, 180 + 50.0f * k, 25, kCyanText, 3);
        }
    }
}

void enterName(Mockup& m) {
    // The name dialog covers part of the finished high-score table, so the table comes first.
    highScores(m);
    m.dialog(275, 150, 450, 450);
    m.text("Enter your name:", 510, 280, 30, kCyanText, 3);
    m.element("edit.int", 300, 375, 400, 50);
    m.text("Tobrik_", 500, 389, 20, hex(0xffff00), 3);
    m.button(370, 500, 238, 57, "Continue", 132, 7, "onMouse");
}

void tipOverPlay(Mockup& m) {
    // The page is a plain member of a mockup that is not const here, so writing through the cast
    // is well defined. The chequered pattern replaces every pixel and stands in for the maze, as
    // in the head-up display picture.
    Image& page = const_cast<Image&>(m.image());
    shade(page, [](float x, float y, const Rgba&) {
        return ((int(x) / 100 + int(y) / 100) % 2) ? hex(0x2a3440) : hex(0x222a34);
    });
    m.dialog(225, 100, 550, 550);
    m.element("tip1.int", 330, 150, 400, 370);
    m.button(380, 550, 238, 57, "OK", 120, 7, "onMouse");
}

void picture(Mockup& m, const std::string& intFile,
             const std::vector<std::pair<std::string, float>>& buttons) {
    m.element(intFile, 0, 0, 1000, 750);
    // The button at x 450 is the one shown in its onMouse state; a list without that position,
    // such as a lone button at 700, has none. The exact comparison holds because 450 has an exact
    // float value.
    for (const auto& [caption, x] : buttons)
        m.button(x, 670, 238, 57, caption, 125, 7, x == 450 ? "onMouse" : "onFree");
}

} // namespace

void writeInterfacePreview(const std::string& folder, const std::map<std::string, Image>& images,
                           const std::map<std::string, std::string>& texts, const GameFont* font,
                           Typeface& face) {
    std::vector<std::pair<std::string, const Image*>> art;
    for (const auto& [path, img] : images)
        if (path.rfind("int/", 0) == 0) art.push_back({path.substr(4), &img});
    // Without interface images neither interface.png nor menus.png is written.
    if (art.empty()) return;
    Sheet sheet(10, static_cast<int>(art.size()), 136, face);
    for (size_t i = 0; i < art.size(); ++i)
        sheet.put(static_cast<int>(i), thumbnail(*art[i].second, 128), art[i].first);
    save(folder, "interface.png", sheet.image());

    // The screens, each at half size, three to a row.
    std::vector<std::function<void(Mockup&)>> screens = {
        mainMenu,
        difficulty,
        helpBonuses,
        helpEnemies,
        settings,
        highScores,
        enterName,
        levelComplete,
        saveGame,
        tipOverPlay,
        [](Mockup& m) {
            picture(m, "win_comix1.int", {{"Next", 450}, {"Play", 700}});
        },
        [](Mockup& m) {
            picture(m, "win_comix2.int", {{"Next", 450}, {"Play", 700}});
        },
        [](Mockup& m) {
            picture(m, "win_comix3.int", {{"Play", 700}});
        },
        [](Mockup& m) {
            // Not made with picture(), because this screen has one wide button from another .int
            // file and a pointer arrow, drawn last to lie on top.
            m.element("win_youwin.int", 0, 0, 1000, 750);
            m.button(250, 650, 500, 80, "OK", 230, 22, "onMouse", "button_lsgame.int");
            m.element("arrow.int", 520, 690, 60, 60);
        }};
    // The row count is rounded up: 14 screens give 5 rows, a page 1875 high, and the last cell
    // keeps the background colour.
    Image page(1500, 375 * static_cast<int>((screens.size() + 2) / 3), hex(0x101010));
    for (size_t i = 0; i < screens.size(); ++i) {
        // A new mockup for each screen starts from a black page, so nothing carries over from the
        // one before.
        Mockup m(images, texts, font);
        screens[i](m);
        // Screen 4 has column 1 and row 1, so it goes to (500, 375).
        drawImage(page, resized(m.image(), 500, 375), static_cast<int>(i % 3) * 500,
                  static_cast<int>(i / 3) * 375);
    }
    save(folder, "menus.png", page);
}
