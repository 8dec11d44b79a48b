#pragma once

#include "plugins/VornGrid/BaseGridController.h"

namespace Assets::Plugins::Vorn::VornGrid::Controller {

// The grid lying on the floor of a 3D scene: columns along x, rows along z, every node at the
// start's height.
class VornGrid3DController final : public BaseGridController {
protected:
    engine::Vector3 GetGridNodePosition(int32_t row, int32_t column, engine::Vector3 start,
                                        engine::Vector3 spacing) const override {
        return {start.x + spacing.x * static_cast<float>(column), start.y,
                start.z + spacing.z * static_cast<float>(row)};
    }
    engine::Vector3 GetGridNodeStep(engine::Vector3 scale, engine::Vector3 offset) const override {
        return scale + offset;
    }
};

} // namespace Assets::Plugins::Vorn::VornGrid::Controller
