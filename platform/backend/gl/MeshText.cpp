/*
 * Reads and writes the line-based mesh text. Parsing goes line by line: the comment is cut off,
 * the rest is split into fields, and the first field picks the record type whose checks run before
 * anything is stored. Rules that span records, such as one normal per vertex, are checked after
 * the last line. The first problem ends the parse with an error, so a result is either a complete
 * mesh or a message. Loading a file wraps the same parser, and formatting writes records in an
 * order that the parser accepts.
 */
#include "platform/backend/gl/MeshText.h"
#include "platform/render/MeshPrimitives.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace swell::gl {
namespace {
constexpr size_t kMaxVertices = 1000000;
constexpr size_t kMaxTriangles = 2000000;

// The returned views point into `line`, so the text behind it must outlive them. Carriage return
// counts as a separator, which lets files with CRLF line ends parse the same.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // After trailing blanks nothing is left to take, and this test keeps an empty field from
        // being added.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool ParseFloat(std::string_view field, float& out) {
    std::string s(field);   // strtof needs a terminated string
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // An overflow reads as infinity and is refused; an underflow (a value below 1e-38, as the
    // writer may give for a normal's tiny component) is a finite number and kept.
    return end == s.c_str() + s.size() && !s.empty() && std::isfinite(out);
}

bool ParseIndex(std::string_view field, uint32_t& out) {
    // The largest 32-bit value, 4294967295, has ten digits. Stopping there keeps the 64-bit sum
    // below from overflowing, and the check after the loop refuses ten-digit values above that
    // limit.
    if (field.empty() || field.size() > 10) return false;
    uint64_t v = 0;
    for (char ch : field) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + static_cast<uint64_t>(ch - '0');
    }
    if (v > 0xFFFFFFFFu) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

MeshTextResult Fail(size_t lineNo, const std::string& what) {
    MeshTextResult r;
    r.error = lineNo ? "line " + std::to_string(lineNo) + ": " + what : what;
    return r;
}
}  // namespace

MeshTextResult ParseMeshText(std::string_view text) {
    Mesh mesh;
    bool sawHeader = false;
    size_t lineNo = 0, pos = 0;
    // The `<=` lets empty text run once as a single blank line. Text ending in a newline gets one
    // extra blank line, which is skipped, and then pos passes the end.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        // The comment goes before splitting, so a line holding only a comment has no fields and is
        // skipped, though it still counts towards lineNo.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> f = SplitFields(line);
        if (f.empty()) continue;

        if (!sawHeader) {
            if (f[0] != "swellmesh") return Fail(lineNo, "expected 'swellmesh 1' as the first record");
            if (f.size() != 2 || f[1] != "1")
                return Fail(lineNo, "unsupported version '" + std::string(f.size() > 1 ? f[1] : "") + "' (only 1)");
            sawHeader = true;
            continue;
        }
        const std::string_view kind = f[0];
        if (kind == "v" || kind == "n" || kind == "c") {
            const size_t minFields = 4, maxFields = kind == "c" ? 5 : 4;
            if (f.size() < minFields || f.size() > maxFields)
                return Fail(lineNo, "'" + std::string(kind) + "' takes " + (kind == "c" ? "3 or 4" : "3") + " numbers");
            // The last slot starts at 1 for a colour without alpha: "c 1 0.5 0" is stored as 1,
            // 0.5, 0, 1.
            float v[4] = {0, 0, 0, 1};
            for (size_t i = 1; i < f.size(); ++i)
                if (!ParseFloat(f[i], v[i - 1])) return Fail(lineNo, "not a finite number: '" + std::string(f[i]) + "'");
            if (kind == "v") {
                if (mesh.positions.size() >= kMaxVertices) return Fail(lineNo, "too many vertices (at most 1000000)");
                mesh.positions.push_back({v[0], v[1], v[2]});
            } else if (kind == "n") {
                Vector3 n{v[0], v[1], v[2]};
                // Refused before Normalize, because a vector of almost no length has no usable
                // direction.
                if (Length(n) < 1e-12f) return Fail(lineNo, "zero-length normal");
                if (mesh.normals.size() >= kMaxVertices) return Fail(lineNo, "too many normals");
                mesh.normals.push_back(Normalize(n));
            } else {
                // All four slots are checked; an alpha that was left out is 1 and passes.
                for (float x : v)
                    if (x < 0.0f || x > 4.0f) return Fail(lineNo, "colour channel outside 0..4");
                if (mesh.colors.size() >= kMaxVertices) return Fail(lineNo, "too many colours");
                mesh.colors.push_back({v[0], v[1], v[2], v[3]});
            }
        } else if (kind == "t") {
            if (f.size() != 4) return Fail(lineNo, "'t' takes 3 vertex indices");
            uint32_t idx[3];
            for (int i = 0; i < 3; ++i) {
                if (!ParseIndex(f[i + 1], idx[i]))
                    return Fail(lineNo, "not a vertex index: '" + std::string(f[i + 1]) + "'");
                // Indices are compared with the vertices read so far, so a triangle must come
                // after the vertices it names. With 3 vertices read, index 3 is refused even if a
                // fourth follows.
                if (idx[i] >= mesh.positions.size())
                    return Fail(lineNo, "vertex index " + std::to_string(idx[i]) + " out of range (" +
                                            std::to_string(mesh.positions.size()) + " vertices so far)");
            }
            if (idx[0] == idx[1] || idx[1] == idx[2] || idx[0] == idx[2]) return Fail(lineNo, "degenerate triangle");
            if (mesh.TriangleCount() >= kMaxTriangles) return Fail(lineNo, "too many triangles (at most 2000000)");
            mesh.indices.insert(mesh.indices.end(), {idx[0], idx[1], idx[2]});
        } else {
            return Fail(lineNo, "unknown record '" + std::string(kind) + "'");
        }
    }
    if (!sawHeader) return Fail(0, "empty mesh text: expected 'swellmesh 1'");
    if (mesh.indices.empty()) return Fail(0, "mesh has no triangles");
    // Normals and colours may come before or after their vertices, so the counts can be compared
    // only once all lines are read.
    if (!mesh.normals.empty() && mesh.normals.size() != mesh.positions.size())
        return Fail(0, std::to_string(mesh.normals.size()) + " normals for " + std::to_string(mesh.positions.size()) +
                           " vertices: give one per vertex or none");
    if (!mesh.colors.empty() && mesh.colors.size() != mesh.positions.size())
        return Fail(0, std::to_string(mesh.colors.size()) + " colours for " + std::to_string(mesh.positions.size()) +
                           " vertices: give one per vertex or none");
    // Runs after the checks above, when every stored index is known to name a vertex.
    if (mesh.normals.empty()) ComputeSmoothNormals(mesh);
    MeshTextResult r;
    r.ok = true;
    r.mesh = std::move(mesh);
    return r;
}

MeshTextResult LoadMeshTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(0, "cannot open mesh file '" + path + "'");
    std::ostringstream ss;
    ss << in.rdbuf();
    MeshTextResult r = ParseMeshText(ss.str());
    if (!r.ok) r.error = path + ": " + r.error;
    return r;
}

// Vertices are written before triangles because the parser refuses an index to a vertex it has not
// yet read.
std::string FormatMeshText(const Mesh& mesh) {
    std::string out = "swellmesh 1\n";
    char buf[128];
    auto put = [&](const char* tag, float a, float b, float c) {
        // Nine significant digits are enough for any finite float to read back as the same value.
        // A number then takes at most 15 characters, so even the four of a colour line fit well
        // within buf.
        std::snprintf(buf, sizeof buf, "%s %.9g %.9g %.9g\n", tag, a, b, c);
        out += buf;
    };
    for (const Vector3& p : mesh.positions) put("v", p.x, p.y, p.z);
    for (const Vector3& n : mesh.normals) put("n", n.x, n.y, n.z);
    for (const Color& c : mesh.colors) {
        std::snprintf(buf, sizeof buf, "c %.9g %.9g %.9g %.9g\n", c.r, c.g, c.b, c.a);
        out += buf;
    }
    // One or two indices left over at the end form no triangle and are not written.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::snprintf(buf, sizeof buf, "t %u %u %u\n", mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]);
        out += buf;
    }
    return out;
}

}  // namespace swell::gl
