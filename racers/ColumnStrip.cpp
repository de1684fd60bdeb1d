/*
 * Creates the strip node, its columns as children, the links between them, and then the controller
 * and wave surface that refer to those columns. The controller's character, finish and creator are
 * left for the caller to set; until the first two are, its OnUpdate places nothing.
 */
#include "racers/ColumnStrip.h"

#include "platform/core/Scene.h"

namespace swell {

ColumnStrip CreateColumnStrip(Scene& scene, GameObject* parent, const ColumnStripDef& def) {
    GameObject& root = scene.CreateObject(def.name, parent);
    root.transform.SetLocalPosition(def.localPosition);
    // At least one column is made, so columns[central] is valid even for a zero or negative count.
    const int count = def.columnCount > 0 ? def.columnCount : 1;
    const int central = count / 2;

    // Columns first: their per-frame steps then run before the racer's raise in every frame.
    ObjectVector<Column*> columns;
    columns.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        GameObject& go = scene.CreateObject(JoinName(def.name, "_", i), &root);
        // With 61 columns at 1.5 spacing, central is 30: column 0 sits at x -45, column 30 at 0
        // and column 60 at 45.
        go.transform.SetLocalPosition({float(i - central) * def.columnSpacing, 0, 0});
        columns.push_back(&go.AddComponent<Column>());
    }
    // Chain order along +x: PreColumn behind, NextColumn ahead.
    for (int i = 0; i < count; ++i) {
        // The two end columns keep one link empty, which is where a raise stops.
        if (i > 0) columns[size_t(i)]->PreColumn = columns[size_t(i - 1)];
        if (i + 1 < count) columns[size_t(i)]->NextColumn = columns[size_t(i + 1)];
    }

    auto& controller = root.AddComponent<ColumnController>();
    controller.Z = def.Z;
    controller.CentralColumn = columns[size_t(central)];
    auto& surface = root.AddComponent<WaveSurface>();
    surface.columnSpacing = def.columnSpacing;
    // Must equal the local x of column 0 set above, since the surface gets the columns in the same
    // order.
    surface.firstColumnX = float(-central) * def.columnSpacing;
    for (Column* c : columns) surface.columns.emplace_back(c);
    return {root, controller, surface};
}

}  // namespace swell
