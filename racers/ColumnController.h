// A racer's column strip. The racer raises `CentralColumn` to its wave height every frame.
// The strip whose lane `Z` is 0 also places the level content: it walks a horizon 500 units
// ahead of `_character` and fills content slots 40 to 80 units apart, starting at x = 21:
// one slot in three (on average) a coin arc, the others alternating obstacle / empty. No
// content is placed once the character is within 500 units of the finish.
#pragma once
#include <map>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "racers/Column.h"
#include "racers/MaxColumnFinder.h"

namespace swell {

class LevelCreator;
struct LevelGenerationConfig;
class Transform;

class ColumnController final : public Behaviour<ColumnController> {
public:
    Ref<swell::LevelCreator> LevelCreator;   // authoring: places obstacles and coin arcs
    Ref<Transform> _character;               // authoring: node the horizon follows
    Ref<Transform> Finish;                   // authoring: the finish line
    int Z = 0;                               // authoring: lane; only lane 0 places content
    Ref<Column> CentralColumn;               // authoring: the column under the racer
    std::shared_ptr<const LevelGenerationConfig> LevelGeneration;   // authoring: `CoinsHeihgt`
    std::shared_ptr<swell::MaxColumnFinder> MaxColumnFinder =
        std::allocate_shared<swell::MaxColumnFinder>(ObjectAllocator<swell::MaxColumnFinder>());

    void UpColumn(float height);

    void OnUpdate() override;

private:
    void GenerateLine();

    bool obstacleSpawn = false;
    int _nextColumnX = 0;
    static constexpr float GenerationRange = 500;
    std::map<int, Ref<Column>> _columnRepository;   // filled by nothing
    int _obstacleDistance = 21;
    static constexpr float _distanceToNextObstacle = 40;
};

}  // namespace swell
