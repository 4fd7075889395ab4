// An electric barrier: a beam of lightning across a run of cells between two
// posts, on in the second half of its cycle. The first post of a pair holds
// the beam, the timer that drives it and the sparks of both ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/objects/game_object.h"

class ElectroBlock : public LevelObject {
  public:
    ElectroBlock* partner = nullptr; // on the first post: the second post
    std::vector<Vec3> beamCells;     // on the first post: (row, 0, column), posts included

    void update(float dt) override;
    // The model name is not used: a post has no mesh.
    virtual void create(const std::string& modelName, int32_t code, int32_t row, int32_t column);
    // On the first post, once its partner is set: the run becomes free floor
    // and gets one beam billboard per cell.
    void buildBeam();
    void updateBeam();
    void checkHeroContact();
    void spawnSparks(float dt);
    // The beam billboards are showing.
    bool isBeamOn() const;
};
