// The light list on the device: the light file's lights and ambient colour,
// and removal that moves later lights down.
#include <gtest/gtest.h>

#include "gfx_test.h"

namespace {

using LightListTest = GfxDeviceTest;

// Makes a light that is recognised later by its x alone; the braces set the fields not named here
// to zero.
D3DLIGHT8 pointLight(float x) {
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_POINT;
    light.Position = {x, 0, 0};
    light.Range = 100;
    return light;
}

} // namespace

TEST_F(LightListTest, LightFileFillsTheListAndTheAmbientColour) {
    folder.write("lights1.txt", "ambient 4282664004\n"
                                "type 1 d 1 1 1 1 s 0 0 0 0 a 0 0 0 0 p 5 6 7 dir 9999 0 0\n"
                                "r 9999 f 0 a0 1 a1 0 a2 0 t 0 p 0\n");
    loadLightsFile("lights1.txt");
    ASSERT_EQ(sceneLights.size(), 1u);
    DWORD ambient = 0;
    device->GetRenderState(D3DRS_AMBIENT, &ambient);
    // The value is above 2147483647, so it has to be read from the file as an unsigned number.
    EXPECT_EQ(ambient, 4282664004u);
    D3DLIGHT8 onDevice{};
    device->GetLight(0, &onDevice);
    EXPECT_FLOAT_EQ(onDevice.Position.y, 6);
    // The file asks for a range of 9999, but the device receives 1000.
    EXPECT_FLOAT_EQ(onDevice.Range, 1000);
}

TEST_F(LightListTest, RemovedLightsMoveTheLaterOnesDown) {
    sceneLights.add(pointLight(1));
    sceneLights.add(pointLight(2));
    sceneLights.add(pointLight(3));
    // A light is removed by clearing alive; the list closes the gap in the next updateAll.
    sceneLights[0].alive = 0;
    sceneLights[2].light.Range = 50;
    // The new range is so far only in the list; the flag makes updateAll send it to the device.
    sceneLights[2].dirty = 1;
    sceneLights.updateAll(0.1f);
    ASSERT_EQ(sceneLights.size(), 2u);
    D3DLIGHT8 first{}, second{};
    // Device slots follow list positions: after the removal the second light is in slot 0 and the
    // third in slot 1.
    device->GetLight(0, &first);
    device->GetLight(1, &second);
    EXPECT_FLOAT_EQ(first.Position.x, 2);
    EXPECT_FLOAT_EQ(second.Position.x, 3);
    EXPECT_FLOAT_EQ(second.Range, 50) << "the dirty light was sent again";
    EXPECT_EQ(sceneLights[1].dirty, 0);
}
