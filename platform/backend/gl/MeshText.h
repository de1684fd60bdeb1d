// Our own text mesh format, ".swmesh". One record per line; '#' starts a comment that runs
// to the end of the line; blank lines are ignored; fields are separated by spaces or tabs.
//
//   swellmesh 1                 first record: magic word and format version (only 1)
//   v <x> <y> <z>               a vertex position; vertices are numbered from 0 in order
//   n <x> <y> <z>               optional: a vertex normal (need not be unit length, not zero)
//   c <r> <g> <b> [<a>]         optional: a vertex colour, 0..4 each (above 1 brightens)
//   t <i> <j> <k>               a triangle, counter-clockwise seen from its front
//
// If any `n` record is given there must be exactly one per vertex (same order); likewise for
// `c`. Without normals the loader computes smooth ones. Numbers are decimal (C locale,
// exponents allowed) and finite. At least one triangle; at most 1,000,000 vertices and
// 2,000,000 triangles. Anything else (unknown record, missing or extra fields, an index out
// of range, a degenerate triangle with a repeated index) is rejected with the line number.
#pragma once
#include <string>
#include <string_view>

#include "platform/backend/gl/GlMath.h"
#include "platform/render/Mesh.h"

namespace swell::gl {

struct MeshTextResult {
    bool ok = false;
    Mesh mesh;
    std::string error;   // "line 7: ..." when !ok
};

MeshTextResult ParseMeshText(std::string_view text);
MeshTextResult LoadMeshTextFile(const std::string& path);
// Writes `mesh` in the format above (normals always, colours when present).
std::string FormatMeshText(const Mesh& mesh);

}  // namespace swell::gl
