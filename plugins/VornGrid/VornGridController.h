#pragma once

#include "plugins/VornGrid/BaseGridController.h"

namespace Assets::Plugins::Vorn::VornGrid::Controller {

// The grid in the plane of the screen: columns along x, rows along y, every node at z 0. The
// puzzle board lays its cells on it.
class VornGridController final : public BaseGridController {
public:
    // Moves the container the nodes sit under to a world position.
    void PrepareGridContainerPosition(engine::Vector3 position);

protected:
    engine::Vector3 GetGridNodePosition(int32_t row, int32_t column, engine::Vector3 start,
                                        engine::Vector3 spacing) const override {
        return {start.x + spacing.x * static_cast<float>(column),
                start.y + spacing.y * static_cast<float>(row), 0.0f};
    }
    engine::Vector3 GetGridNodeStep(engine::Vector3 scale, engine::Vector3 offset) const override {
        return {scale.x + offset.x, scale.y + offset.y, 0.0f};
    }
};

} // namespace Assets::Plugins::Vorn::VornGrid::Controller
