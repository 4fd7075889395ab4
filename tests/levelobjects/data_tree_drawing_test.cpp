// Every kind of level object in the levels of the generated data tree: the
// factory makes it from the level's codes, and the world's drawing passes
// show it, seen from the play camera. With TOBRIK_SCREENSHOT_DIR set, each
// view is written there as <kind>.png.
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "base/scene.h"
#include "gfx/lights.h"
#include "level_object_test.h"
#include "platform/gpu/d3dx8.h"
#include "platform/gpu/read_back.h"
#include "tools/image_writers/image_writers.h"
#include "world/level_format.h"

namespace {

class DataTreeDrawingTest : public LevelObjectTest {
  protected:
    // The picture of the play camera over `target`, the level drawn by the
    // world's 3D pass and its billboard pass (without the display).
    std::vector<uint32_t> view(const Vec3& target) {
        IDirect3DDevice8* device = testDevice();
        Hero& h = hero();
        h.frame.position = {target.x, h.frame.position.y, target.z};
        camera.reset();
        updateCamera(DT);
        h.frame.visible = 0; // the hero would stand in the way
        D3DXMATRIX projection;
        D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, float(TEST_WIDTH) / float(TEST_HEIGHT),
                                   1, 1100);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        D3DMATERIAL8 material;
        setupMaterial(material, 0.75f, 0.75f, 0.75f, 1.0f);
        device->SetMaterial(&material);
        sceneLights.updateAll(DT);
        beginScene(device, camera);
        world.draw3D(device);
        resetWorldTransform();
        device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        world.drawBillboards(device);
        device->EndScene();
        std::vector<uint32_t> argb;
        UINT w = 0, height = 0;
        gpu::readBackBuffer(device, argb, w, height);
        return argb;
    }

    static int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        if (a.size() != b.size()) return -1;
        int count = 0;
        for (size_t i = 0; i < a.size(); ++i)
            count += closeColour(a[i], b[i], 24) ? 0 : 1;
        return count;
    }

    static void save(const std::string& kind, const std::vector<uint32_t>& argb) {
        if (const char* folder = std::getenv("TOBRIK_SCREENSHOT_DIR"))
            image_writers::writeFile(std::string(folder) + "/" + kind + ".png",
                                     image_writers::png({TEST_WIDTH, TEST_HEIGHT, argb}, false));
    }
};

// The name of an object's kind, the cannons told apart by class.
std::string kindName(LevelObject* object) {
    switch (object->kind) {
    case KIND_EXPLOSIVE_BOX:
        return "box";
    case KIND_TELEPORTER:
        return "teleporter";
    case KIND_ELECTRO_BLOCK:
        return dynamic_cast<ElectroBlock*>(object)->partner ? "barrier" : "";
    case KIND_ELECTRIC_TRAP:
        return "electric trap";
    case KIND_THORNS:
        return "thorns";
    case KIND_GUN:
        return dynamic_cast<GlueGun*>(object) ? "glue cannon" : "cannon";
    case KIND_PROPELLER:
        return "propeller";
    case KIND_DOORS:
        return "doors";
    case KIND_LIGHTNING_BALL:
        return "lightning ball";
    case KIND_HORIZONTAL_THORNS:
        return "sliding thorns";
    default:
        return "";
    }
}

// Puts the object in a phase in which it shows (thorns up, doors shut, beams
// and discharges on) and answers the point to look at.
Vec3 showing(LevelObject* object) {
    auto phase = [object](float share) {
        Timer& t = object->timers.front();
        t.remaining = t.period * share;
    };
    Vec3 at = object->frame.position;
    switch (object->kind) {
    case KIND_THORNS:
        phase(0.9f);
        object->frame.position.y = 0;
        break;
    case KIND_ELECTRO_BLOCK: {
        phase(0.25f);
        const auto& cells = dynamic_cast<ElectroBlock&>(*object).beamCells;
        const Vec3& middle = cells[cells.size() / 2];
        at = world.cellToWorld(int(middle.x), int(middle.z));
        break;
    }
    case KIND_ELECTRIC_TRAP:
    case KIND_DOORS: // shut: the parts meet across the corridor
    case KIND_HORIZONTAL_THORNS:
        phase(0.25f);
        break;
    case KIND_PROPELLER:
        at = world.cellToWorld(object->row, object->column) +
             (object->cellCode == 61 || object->cellCode == 63 ? Vec3(25, 0, 0) : Vec3(0, 0, -25));
        break;
    default:
        break;
    }
    object->update(0);
    return at;
}

} // namespace

TEST_F(DataTreeDrawingTest, EveryKindIsMadeByTheFactoryAndDrawnInALevel) {
    const std::set<std::string> kinds = {
        "box",         "teleporter", "barrier", "electric trap",  "thorns",         "cannon",
        "glue cannon", "propeller",  "doors",   "lightning ball", "sliding thorns", "block shadow"};
    loadLightsFile("lights1.txt");
    preloadResources(); // the effect images, as the game loads them at start
    std::map<std::string, int> drawnIn;
    int levels = 0;
    for (int n = 1; n <= 32 && drawnIn.size() < kinds.size(); ++n) {
        if (!loadTreeLevel(n)) continue;
        SCOPED_TRACE(n);
        ++levels;
        hero().shieldTime = 1000; // nothing kills him while he looks
        steps(3);

        auto check = [&](const std::string& kind, Vec3 at, const std::function<void(bool)>& show) {
            show(true);
            const auto shown = view(at);
            show(false);
            const auto hidden = view(at);
            show(true);
            const int changed = differingPixels(shown, hidden);
            EXPECT_GT(changed, 10) << kind << " in level " << n;
            save(kind, shown);
            drawnIn[kind] = n;
        };
        for (LevelObject* object : world.levelObjects) {
            const std::string kind = kindName(object);
            if (kind.empty() || drawnIn.count(kind)) continue;
            const Vec3 at = showing(object);
            check(kind, at, [object](bool on) { object->frame.visible = on ? 1 : 0; });
        }
        for (LevelObject* block : world.blockModels) {
            if (drawnIn.count("block shadow") || block->shadowSprites.empty()) continue;
            SpriteList kept;
            check("block shadow", block->frame.position, [&](bool on) {
                if (on == kept.empty()) return;
                std::swap(kept, block->shadowSprites);
            });
        }
        world.freeLevel();
    }
    if (levels == 0) GTEST_SKIP() << "no levels in the data tree";
    for (const std::string& kind : kinds)
        EXPECT_TRUE(drawnIn.count(kind)) << kind << " is in no level";
}
