/*
 * Draws one complete frame of a race or its menu as a function of time, with no simulation behind
 * it. Create uploads the meshes once and has to succeed before Render, which draws through the
 * handles it stored. Render fills the wave heights first, because the strip meshes, the boards and
 * the spray positions all derive from them. It then queues the world, the particles and the UI
 * between BeginFrame and EndFrame. Scatter comes from an index hash and motion from the time
 * argument, so the same arguments place everything the same way.
 */
#include "platform/backend/gl/demo/DemoScene.h"

#include <cmath>
#include <cstdio>

#include "platform/backend/gl/Primitives.h"

namespace swell::gl::demo {
namespace {

// The strips are 80 columns of 0.5 m, so they cover world x from -16 to 24. A crest at local x 16
// therefore stands at world x 0.
constexpr float kStripX = -16.0f;   // world x of both strips' local origin
// Lanes are world z values; the camera looks from +z, so lane A is the nearer one.
constexpr float kLaneA = 0.0f, kLaneB = -5.0f;

ToonMaterial Toon(unsigned lit, unsigned shadow, float shine = 0.0f) {
    ToonMaterial m;
    m.color = Hex(lit);
    m.shadowColor = Hex(shadow);
    m.shine = shine;
    return m;
}

// A hump with a steep face ahead (+x) and a long back, on a lightly rippled swell.
void WaveHeights(std::vector<float>& h, int columns, float columnWidth, float crestLocalX, float t, float amp) {
    // After the first call the size stays the same, so refilling the heights each frame does not
    // allocate.
    h.resize(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        // Samples at the column's centre, where the strip's curve takes its heights. Column 31
        // gives x = 15.75, which is d = -0.25 from a crest at 16.
        float x = (i + 0.5f) * columnWidth, d = x - crestLocalX;
        // The two widths make the hump lopsided: 1.7 m behind the crest it keeps 75% of its
        // amplitude, 1.7 m ahead only 37%. Both halves equal 1 at d = 0, so they join without a
        // step.
        float w = d < 0 ? 3.2f : 1.7f;
        // The swell alone stays between 0.27 and 0.43, so with a positive amplitude the height
        // never drops to zero.
        h[i] = 0.35f + 0.08f * std::sin(i * 0.6f + t * 2.0f) + amp * std::exp(-(d * d) / (w * w));
    }
}

// Pose and colours of one rider. The position and pitch start at zero and are filled in from the
// wave before drawing.
struct Racer {
    Vec3 boardPos;
    float pitchDegrees;
    ToonMaterial shirt, shorts, board;
};

// The surfer: stands sideways on the board facing the camera (+z), leaning into the ride.
void DrawRacer(GlRenderer& r, const DemoScene::Meshes& m, const Racer& racer, float t, Vec3* headOut) {
    // Skin and hair are the same for both riders; shirt, shorts and board tell them apart.
    const ToonMaterial skin = Toon(0xFFC79A, 0xE08A66), hair = Toon(0x5A3420, 0x2E1A10);
    const Mat4 base = Trs(racer.boardPos, Vec3{0, 0, racer.pitchDegrees}, Vec3{1, 1, 1});
    r.DrawMesh(m.board, base, racer.board);
    const float sway = 4.0f * std::sin(t * 3.0f);
    // The body hangs off the board's transform and takes back 60% of its pitch, so the rider stays
    // more upright than the board. Both turns are about z and add up: a board at -50 degrees
    // leaves the body at -20, plus a sway of up to 4 either way.
    const Mat4 body = base * Trs(Vec3{0, 0.05f, 0}, Vec3{0, 0, -racer.pitchDegrees * 0.6f + sway}, Vec3{1, 1, 1});
    // Positions are in body space, with the feet near y = 0. Each part's scale stays in its own
    // matrix, so it never stretches another part.
    auto part = [&](MeshId mesh, Vec3 pos, Vec3 euler, Vec3 scale, const ToonMaterial& mat) {
        r.DrawMesh(mesh, body * Trs(pos, euler, scale), mat);
    };
    part(m.capsule, {-0.28f, 0.42f, 0}, {0, 0, -14}, {0.45f, 0.85f, 0.45f}, skin);   // legs
    part(m.capsule, {0.28f, 0.42f, 0}, {0, 0, 14}, {0.45f, 0.85f, 0.45f}, skin);
    part(m.sphere, {0, 0.86f, 0}, {0, 0, 0}, {0.62f, 0.42f, 0.4f}, racer.shorts);
    part(m.capsule, {0.06f, 1.2f, 0}, {0, 0, -8}, {0.85f, 0.72f, 0.65f}, racer.shirt);  // torso
    part(m.capsule, {-0.5f, 1.38f, 0}, {0, 0, 72}, {0.28f, 0.62f, 0.28f}, racer.shirt); // arms out for balance
    part(m.capsule, {0.55f, 1.3f, 0}, {0, 0, -62}, {0.28f, 0.62f, 0.28f}, racer.shirt);
    part(m.sphere, {-0.82f, 1.5f, 0}, {0, 0, 0}, {0.17f, 0.17f, 0.17f}, skin);          // hands
    part(m.sphere, {0.86f, 1.08f, 0}, {0, 0, 0}, {0.17f, 0.17f, 0.17f}, skin);
    part(m.sphere, {0.1f, 1.78f, 0}, {0, 0, 0}, {0.42f, 0.44f, 0.42f}, skin);           // head
    part(m.sphere, {0.06f, 1.9f, -0.02f}, {0, 0, 10}, {0.46f, 0.3f, 0.45f}, hair);
    // This is the head sphere's centre from above; move both together or the crown drifts off the
    // head. A null pointer skips the output.
    if (headOut) *headOut = TransformPoint(body, {0.1f, 1.78f, 0});
}

// Returns pixels with y growing downwards. Depth is not needed, so the third matrix row is left
// out. Example: x/w = 0.5 on a 720 wide frame gives 0.75 * 720 = 540.
Vec2 ToScreen(const FrameView& v, Vec3 p, int width, int height) {
    Mat4 vp = v.projection * v.view;
    float x = vp(0, 0) * p.x + vp(0, 1) * p.y + vp(0, 2) * p.z + vp(0, 3);
    float y = vp(1, 0) * p.x + vp(1, 1) * p.y + vp(1, 2) * p.z + vp(1, 3);
    float w = vp(3, 0) * p.x + vp(3, 1) * p.y + vp(3, 2) * p.z + vp(3, 3);
    // A point at or behind the camera has no usable projection and would come out mirrored after
    // the divide, so it is sent far outside the frame instead.
    if (w <= 1e-5f) return {-1000, -1000};
    return {(x / w * 0.5f + 0.5f) * width, (0.5f - y / w * 0.5f) * height};
}

// Small deterministic noise for scattering spray and foam.
float Hash(int i) {
    // The arithmetic is unsigned, so the products wrap in a defined way and an index gives the
    // same value on every run.
    unsigned x = static_cast<unsigned>(i) * 2654435761u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    // Keeps 24 bits, which a float holds exactly, and divides by the largest such value, so the
    // result runs from 0 to 1 with both ends included. Index 0 gives exactly 0.
    return (x & 0xFFFFFF) / 16777215.0f;
}

}  // namespace

bool DemoScene::Create(GlRenderer& r, std::string& error) {
    // The column count and width are repeated as 80 and 0.5 in each WaveHeights call. Change them
    // together, or the hump lands at a different place along the strip.
    stripA_ = WaveStrip({.columns = 80, .columnWidth = 0.5f, .depth = 3.2f, .baseY = -1.2f, .samplesPerColumn = 3,
                         .lipRadius = 0.35f, .lipSegments = 2, .topTint = {1.1f, 1.1f, 1.08f, 1},
                         .baseTint = {0.55f, 0.68f, 0.88f, 1}});
    // The copy takes over the shape settings but has its own buffers, so building one lane leaves
    // the other lane's mesh alone.
    stripB_ = stripA_;
    m_.sea = r.CreateMesh(MakeGrid(600, 600, 1, 1));
    m_.box = r.CreateMesh(MakeBox());
    m_.sphere = r.CreateMesh(MakeSphere(0.5f, 16, 10));
    m_.capsule = r.CreateMesh(MakeCapsule(0.25f, 1.0f, 10, 3));
    m_.cylinder = r.CreateMesh(MakeCylinder(0.5f, 1.0f, 16));
    m_.cone = r.CreateMesh(MakeCone(0.5f, 1.0f, 16));
    m_.disc = r.CreateMesh(MakeCylinder(0.5f, 1.0f, 10));
    m_.torus = r.CreateMesh(MakeTorus(0.32f, 0.09f, 24, 8));
    m_.coinFace = r.CreateMesh(MakeCylinder(0.3f, 0.07f, 24));
    m_.board = r.CreateMesh(MakeSurfboard());
    // These heights only give the wave meshes their first contents; Render refills them before
    // drawing.
    WaveHeights(heightsA_, 80, 0.5f, 16.0f, 0.0f, 2.4f);
    heightsB_ = heightsA_;
    // The wave meshes are the ones Render updates every frame, and they alone are created with the
    // extra true argument.
    m_.waveA = r.CreateMesh(stripA_.Build(heightsA_), true);
    m_.waveB = r.CreateMesh(stripB_.Build(heightsB_), true);
    if (!m_.board) error = "demo meshes failed";
    return static_cast<bool>(m_.board);
}

const FrameStats& DemoScene::Render(GlRenderer& r, int width, int height, float t, DemoScreen screen, bool statsOverlay) {
    // The height must not be zero, since the aspect ratio divides by it.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const bool menu = screen == DemoScreen::Menu;
    // The view is kept for the whole function, because the crown is later projected with the same
    // camera that drew the world.
    FrameView view = menu ? MakeLookAtView({-5.0f, 6.0f, 10.0f}, {3.0f, 0.8f, -2.5f}, 52.0f, aspect)
                          : MakeLookAtView({-12.0f, 12.0f, 9.5f}, {7.0f, 0.0f, -3.0f}, 55.0f, aspect);
    // The fog colour equals the sky's first key, so distant geometry fades into the sky without a
    // visible edge. Change the two together.
    view.fog = {.enabled = true, .color = Hex(0xC4EEFF), .startDistance = 28.0f, .endDistance = 115.0f};
    view.lightDirection = Normalize({-0.45f, 0.85f, 0.55f});
    r.SetSky({.keys = {{0.0f, Hex(0xC4EEFF)}, {0.5f, Hex(0x8CD6FF)}, {0.78f, Hex(0x5AAEFF)}, {1.0f, Hex(0x3B82F6)}}});
    r.BeginFrame(width, height, view);

    // Sea, with a scatter of flat foam patches.
    ToonMaterial sea = Toon(0x1DB2E6, 0x1283C4);
    sea.drawOrder = 1;   // behind most things: drawn late so covered sea pixels are skipped
    r.DrawMesh(m_.sea, Translation({0, -0.05f, 0}), sea);
    ToonMaterial foam = Toon(0xE4FAFF, 0xBDEBFA);
    foam.unlit = 0.6f;
    // Each patch's position, angle and length use shifted indices so they differ from one another.
    // Nothing here depends on time, so patches keep their place between frames: x from -30 to 60,
    // z from -40 to 10. They sit 0.03 above the sea plane so they are not hidden by it.
    for (int i = 0; i < 40; ++i) {
        Vec3 p{-30 + 90 * Hash(i), -0.02f, -40 + 50 * Hash(i + 100)};
        r.DrawMesh(m_.disc, Trs(p, Vec3{0, 40 * Hash(i + 7), 0}, Vec3{1.8f + Hash(i + 3), 0.02f, 0.3f}), foam);
    }

    // The two wave strips; the player's hump is ahead of the bot's.
    const float crestA = 16.0f, crestB = 14.6f;
    // The crests are fixed, so the humps stand still and only the ripples move with time. The
    // bot's time offset keeps the two lanes from rippling in step.
    WaveHeights(heightsA_, 80, 0.5f, crestA, t, 2.5f);
    WaveHeights(heightsB_, 80, 0.5f, crestB, t + 1.3f, 1.9f);
    // Build runs after the heights are refilled and before the draws below, so the strips match
    // the heights that place the racers.
    r.UpdateMesh(m_.waveA, stripA_.Build(heightsA_));
    r.UpdateMesh(m_.waveB, stripB_.Build(heightsB_));
    r.DrawMesh(m_.waveA, Translation({kStripX, 0, kLaneA}), Toon(0x5FEAF5, 0x1C9AD6));
    r.DrawMesh(m_.waveB, Translation({kStripX, 0, kLaneB}), Toon(0x9DB8FF, 0x5C6FE0));

    // Racers ride the face just ahead of their crests.
    auto place = [&](const WaveStrip& strip, const std::vector<float>& h, float localX, float lane, Vec3& pos, float& pitch) {
        // The pitch comes from the rise over the next 0.3 m. For the player, 0.9 m past a crest of
        // amplitude 2.5, the surface falls about 0.37, giving roughly -51 degrees with the ripple
        // left aside.
        float y = strip.HeightAt(h, localX), y2 = strip.HeightAt(h, localX + 0.3f);
        // Adds the same x offset the strip is drawn with, or the board would leave its wave. The
        // extra 0.06 lifts it just clear of the surface.
        pos = {kStripX + localX, y + 0.06f, lane};
        pitch = std::atan2(y2 - y, 0.3f) * 57.2958f;
    };
    Racer player{{}, 0, Toon(0xFF4D6D, 0xC42A5A), Toon(0x2F5BFF, 0x1F35A8), Toon(0xFFA41C, 0xE2601A)};
    Racer bot{{}, 0, Toon(0x3DDB84, 0x1F9C64), Toon(0x3A3F66, 0x23264A), Toon(0xB066FF, 0x7036C9)};
    // Local 16.9 puts the player at world x 0.9; the bot's 15.5 puts it at -0.5.
    place(stripA_, heightsA_, crestA + 0.9f, kLaneA, player.boardPos, player.pitchDegrees);
    place(stripB_, heightsB_, crestB + 0.9f, kLaneB, bot.boardPos, bot.pitchDegrees);
    Vec3 playerHead, botHead;
    // The head position saved here is needed further down, when the UI places the crown.
    DrawRacer(r, m_, player, t, &playerHead);
    DrawRacer(r, m_, bot, t + 0.7f, &botHead);

    // A shiny coin arc ahead of the player.
    const ToonMaterial coin = Toon(0xFFD23F, 0xE39512, 1.0f);
    // u runs from 0 to 1 over the seven coins. The middle one, i = 3, has u = 0.5 and sits at x =
    // 6, y = 3.2; the two ends sit at y = 1.6.
    for (int i = 0; i < 7; ++i) {
        float u = i / 6.0f;
        Vec3 p{3.0f + 6.0f * u, 1.6f + 1.6f * std::sin(3.14159f * u), kLaneA};
        // Each coin is turned 25 degrees further than the one before, so the spin travels along
        // the arc. The fmod keeps the angle small however large the time grows.
        Mat4 spin = Trs(p, Vec3{0, std::fmod(t * 120.0f + i * 25.0f, 360.0f) - 30.0f, 0}, Vec3{1, 1, 1});
        r.DrawMesh(m_.torus, spin, coin);
        // The face is a short cylinder tipped by 90 degrees to fill the ring. It reuses the ring's
        // matrix, so the two turn as one coin.
        r.DrawMesh(m_.coinFace, spin * Trs(Vec3{}, Vec3{90, 0, 0}, Vec3{1, 1, 1}), coin);
    }

    // Obstacles, each kind its own shape and colours: a low buoy, a high bar, a rock.
    const ToonMaterial red = Toon(0xFF3D3D, 0xB81F3C), white = Toon(0xFFFFFF, 0xC3D2EA);
    // Both lanes get the same obstacles at the same x: a buoy at 9.5 and a rock at 19.
    for (float lane : {kLaneA, kLaneB}) {
        Vec3 b{9.5f, 0.2f, lane + 0.3f};
        r.DrawMesh(m_.cylinder, Trs(b, Vec3{0, 0, 0}, Vec3{0.9f, 0.5f, 0.9f}), red);
        r.DrawMesh(m_.cylinder, Trs(b + Vec3{0, 0.5f, 0}, Vec3{0, 0, 0}, Vec3{0.75f, 0.5f, 0.75f}), white);
        r.DrawMesh(m_.cone, Trs(b + Vec3{0, 1.05f, 0}, Vec3{0, 0, 0}, Vec3{0.7f, 0.6f, 0.7f}), red);
        r.DrawMesh(m_.sphere, Trs(b + Vec3{0, 1.45f, 0}, Vec3{0, 0, 0}, Vec3{0.25f, 0.25f, 0.25f}), Toon(0xFFE14D, 0xE0A020, 0.6f));
        Vec3 k{19.0f, 0.1f, lane};
        r.DrawMesh(m_.sphere, Trs(k, Vec3{0, 20, 10}, Vec3{2.0f, 1.5f, 1.7f}), Toon(0x9EA7BF, 0x5C6485));
        r.DrawMesh(m_.sphere, Trs(k + Vec3{0.9f, -0.2f, 0.6f}, Vec3{0, 50, 0}, Vec3{1.1f, 0.9f, 1.0f}), Toon(0xAAB2C8, 0x616A8C));
    }
    // Segments are 1.55 long and 1.55 apart, so they meet without gaps and reach from about z =
    // 2.58 to -6.73.
    for (int i = 0; i < 6; ++i) {   // the high bar spans both lanes: striped pole on two posts
        r.DrawMesh(m_.cylinder, Trs(Vec3{14.0f, 3.4f, 1.8f - i * 1.55f}, Vec3{90, 0, 0}, Vec3{0.32f, 1.55f, 0.32f}),
                   i % 2 ? white : Toon(0xFFB020, 0xE0701A));
    }
    for (float z : {2.2f, -7.2f}) r.DrawMesh(m_.cylinder, Trs(Vec3{14.0f, 1.7f, z}, Vec3{}, Vec3{0.22f, 3.4f, 0.22f}), white);

    // Finish gate with a checkered banner.
    for (float z : {2.6f, -7.6f}) r.DrawMesh(m_.cylinder, Trs(Vec3{26.0f, 2.4f, z}, Vec3{}, Vec3{0.35f, 5.0f, 0.35f}), white);
    // Two rows of twelve tiles, 0.85 wide and 0.85 apart, fill the span between the gate posts.
    // Adding row to column shifts the pattern by one tile: tile 13 is column 1, row 1, sum 2, so
    // white.
    for (int i = 0; i < 24; ++i) {
        int col = i % 12, row = i / 12;
        r.DrawMesh(m_.box, Trs(Vec3{26.0f, 4.55f - row * 0.5f, 2.15f - col * 0.85f - 0.0f}, Vec3{}, Vec3{0.12f, 0.5f, 0.85f}),
                   (col + row) % 2 ? Toon(0x22264A, 0x14162E) : white);
    }

    // The beach beyond the finish, with palms.
    r.DrawMesh(m_.box, Trs(Vec3{50.0f, 0.0f, -2.0f}, Vec3{0, 0, 0}, Vec3{30.0f, 0.9f, 60.0f}), Toon(0xFFE09A, 0xE8B268));
    for (int i = 0; i < 5; ++i) {
        Vec3 base{38.0f + 3.5f * Hash(i + 40), 0.45f, 4.0f - i * 3.6f};
        float lean = -12.0f + 8.0f * Hash(i + 50);
        // The trunk frame carries the lean but no scale, so the fronds lean with the tree without
        // being squashed by the trunk's thin shape.
        Mat4 trunk = Trs(base, Vec3{0, 0, lean}, Vec3{1, 1, 1});
        r.DrawMesh(m_.cylinder, trunk * Trs(Vec3{0, 1.6f, 0}, Vec3{}, Vec3{0.32f, 3.2f, 0.32f}), Toon(0xC08550, 0x845030));
        // Six fronds, 60 degrees apart, make a full circle. The last translation is applied before
        // the scale, so 0.45 becomes 0.45 * 2.4 = 1.08 along the frond and it grows out from the
        // trunk top instead of being centred on it.
        for (int k = 0; k < 6; ++k)
            r.DrawMesh(m_.capsule, trunk * Trs(Vec3{0, 3.25f, 0}, Vec3{0, k * 60.0f, 68}, Vec3{0.9f, 2.4f, 0.35f}) *
                                       Translation({0, 0.45f, 0}),
                       Toon(0x46D96E, 0x1E9A58));
    }

    // Spray off the crests and sparkles round the coins.
    for (int i = 0; i < 70; ++i) {
        // The first 45 particles follow the player and the other 25 the bot.
        bool isA = i < 45;
        Vec3 board = isA ? player.boardPos : bot.boardPos;
        float a = Hash(i * 3), b = Hash(i * 3 + 1), c = Hash(i * 3 + 2);
        // Each particle loops every two thirds of a second, and its hash offsets the start so they
        // do not all restart together. Time must not be negative, since fmod would then return a
        // negative phase.
        float phase = std::fmod(t * 1.5f + a, 1.0f);
        // The drop drifts backwards while it rises and falls: its height offset is 0.2 at phase 0,
        // about 0.7 at 0.6 and 0.48 at the end.
        Vec3 p = board + Vec3{-1.4f - 1.6f * phase + 0.8f * b, 0.2f + 1.4f * phase * (1.2f - phase), (c - 0.5f) * 2.6f};
        // Opacity reaches zero as the phase nears 1, which hides the jump back to the start.
        r.DrawParticle({.position = p, .size = 0.25f + 0.45f * b * (1.0f - phase), .color = {1, 1, 1, 0.85f * (1.0f - phase)}});
    }
    // The sparkles stay in place over the coins' range, 0.4 nearer the camera so the coins do not
    // cover them.
    for (int i = 0; i < 14; ++i) {
        Vec3 p{3.0f + 6.0f * Hash(i + 200), 1.4f + 2.0f * Hash(i + 300), kLaneA + 0.4f};
        r.DrawParticle({.position = p, .size = 0.16f, .color = {1.0f, 0.95f, 0.6f, 0.9f}, .shape = ParticleShape::Disc});
    }

    // UI, laid out on a 720-wide portrait canvas scaled to the frame.
    UiBatch& ui = r.Ui();
    // Scale comes from the width alone: a 360 wide frame halves every size. Vertical positions
    // count from the top, and the menu's lowest row ends at 1254 units, so the frame needs at
    // least that height times s.
    const float s = static_cast<float>(width) / 720.0f;
    const Color ink = Hex(0x1D2A5B), orange = Hex(0xFF9F1C), cream = Hex(0xFFF7E6);
    // Base style for the outlined texts; the others copy it and change what differs.
    const TextStyle outlined{.sizePx = 40 * s, .color = {1, 1, 1, 1}, .align = TextAlign::Center, .verticalAlign = TextVAlign::Middle,
                             .outlinePx = 3.5f * s, .outlineColor = ink, .shadowOffsetPx = {0, 4 * s}, .shadowColor = {0.05f, 0.1f, 0.3f, 0.35f}};
    auto coinCounter = [&](int value) {
        char buf[16];
        // 16 bytes hold any 32-bit int with its sign and terminator.
        std::snprintf(buf, sizeof buf, "%d", value);
        TextStyle st = outlined;
        st.sizePx = 36 * s;
        st.outlinePx = 3 * s;
        const float textW = ui.MeasureText(buf, st.sizePx).x;
        // The right edge is pinned 24 units from the frame's side, so longer numbers grow the pill
        // to the left. With s = 1 and text 100 wide it runs from 504 to 696; the 92 extra are 66
        // for the coin and 26 of padding.
        Rect pill{720 * s - 24 * s - (textW + 92 * s), 36 * s, textW + 92 * s, 60 * s};
        ui.DrawRect({.rect = pill, .color = {0.05f, 0.12f, 0.35f, 0.45f}, .cornerRadiusPx = 30 * s});
        ui.DrawSprite({.sprite = UiSprite::Coin, .rect = {pill.x + 6 * s, pill.y + 4 * s, 52 * s, 52 * s}});
        ui.DrawText(buf, Rect{pill.x + 66 * s, pill.y, textW, pill.h}, st);
    };

    if (!menu) {
        // Progress bar between the level numbers, with the racers' markers.
        Rect bar{150 * s, 128 * s, 420 * s, 28 * s};
        ui.DrawRect({.rect = {bar.x, bar.y + 5 * s, bar.w, bar.h}, .color = {0.05f, 0.1f, 0.35f, 0.3f}, .cornerRadiusPx = 14 * s, .softnessPx = 3 * s});
        ui.DrawRect({.rect = bar, .color = {1, 1, 1, 0.85f}, .cornerRadiusPx = 14 * s});
        // The fill amount must equal the player's marker position below, or the orange would end
        // away from the marker.
        ui.DrawRect({.rect = {bar.x + 4 * s, bar.y + 4 * s, bar.w - 8 * s, bar.h - 8 * s}, .color = orange, .cornerRadiusPx = 10 * s,
                     .fill = {.method = FillMethod::Horizontal, .amount = 0.46f}});
        for (int side = 0; side < 2; ++side) {
            // Each circle overlaps its end of the bar by 18 units, and its centre lies on the
            // bar's middle line: -24 + 38 = 14, half of 28.
            Rect c{side ? bar.x + bar.w - 18 * s : bar.x - 58 * s, bar.y - 24 * s, 76 * s, 76 * s};
            ui.DrawSprite({.sprite = UiSprite::Circle, .rect = c, .color = side ? cream : orange, .outlinePx = 5 * s, .outlineColor = ink});
            ui.DrawText(side ? "4" : "3", c, outlined);
        }
        auto marker = [&](float u, Color col) {
            // Maps progress onto the inner bar, inside the 4 unit border, just as the orange fill
            // does. At s = 1, 0.46 gives 154 + 412 * 0.46 = 343.5.
            float x = bar.x + 4 * s + (bar.w - 8 * s) * u;
            ui.DrawSprite({.sprite = UiSprite::Circle, .rect = {x - 15 * s, bar.y - 1 * s, 30 * s, 30 * s}, .color = col,
                           .outlinePx = 3.5f * s, .outlineColor = {1, 1, 1, 1}});
        };
        marker(0.40f, Hex(0x3DDB84));
        // Drawn after the bot's marker, so the player's stays on top where they overlap.
        marker(0.46f, Hex(0xFF4D6D));
        coinCounter(128);

        // Crown over the leader's head.
        Vec2 crown = ToScreen(view, playerHead + Vec3{0, 0.75f, 0}, width, height);
        float bob = 4 * s * std::sin(t * 4.0f);
        ui.DrawSprite({.sprite = UiSprite::Crown, .rect = {crown.x - 38 * s, crown.y - 30 * s + bob, 76 * s, 62 * s},
                       .outlinePx = 4 * s, .outlineColor = Hex(0x7A3D00)});

        // The first level's hint: a finger holding the screen, with a pulse ring.
        const float cx = 360 * s, cy = 1010 * s, pulse = std::fmod(t * 1.2f, 1.0f);
        // The ring grows from 80 to 180 units about a fixed centre, since its corner moves back by
        // half of each increase. It fades to nothing as the pulse ends, so the restart does not
        // show.
        ui.DrawSprite({.sprite = UiSprite::Ring, .rect = {cx - (40 + 50 * pulse) * s, cy - 70 * s - (40 + 50 * pulse) * s,
                                                          (80 + 100 * pulse) * s, (80 + 100 * pulse) * s},
                       .color = {1, 1, 1, 0.9f * (1 - pulse)}});
        ui.DrawSprite({.sprite = UiSprite::Hand, .rect = {cx - 58 * s, cy - 80 * s, 130 * s, 130 * s}, .color = {1, 1, 1, 1},
                       .outlinePx = 5 * s, .outlineColor = ink});
        TextStyle hint = outlined;
        hint.sizePx = 50 * s;
        hint.outlinePx = 4.5f * s;
        ui.DrawText("HOLD TO RISE", Vec2{cx, cy + 110 * s}, hint);
    } else {
        coinCounter(1250);
        TextStyle title = outlined;
        title.sizePx = 112 * s;
        title.outlinePx = 8 * s;
        title.color = Hex(0xFFE45C);
        title.shadowOffsetPx = {0, 8 * s};
        ui.DrawText("SWELL", Vec2{360 * s, 250 * s}, title);
        TextStyle sub = outlined;
        sub.sizePx = 40 * s;
        ui.DrawText("LEVEL 3", Vec2{360 * s, 350 * s}, sub);
        // Two stars are lit and the third is faded; the middle one is raised by 10 units.
        for (int i = 0; i < 3; ++i)
            ui.DrawSprite({.sprite = UiSprite::Star, .rect = {(272 + i * 60) * s, (390 - (i == 1 ? 10 : 0)) * s, 56 * s, 56 * s},
                           .color = i < 2 ? Hex(0xFFD23F) : Color{1, 1, 1, 0.5f}, .outlinePx = 4 * s, .outlineColor = ink});

        // Board skins: one owned, two locked, one behind an ad.
        Rect panel{60 * s, 760 * s, 600 * s, 190 * s};
        ui.DrawRect({.rect = {panel.x, panel.y + 8 * s, panel.w, panel.h}, .color = {0.05f, 0.1f, 0.35f, 0.3f}, .cornerRadiusPx = 30 * s, .softnessPx = 8 * s});
        ui.DrawRect({.rect = panel, .color = cream, .cornerRadiusPx = 30 * s, .outlinePx = 5 * s, .outlineColor = ink});
        const Color skins[4] = {Hex(0xFFA41C), Hex(0xB066FF), Hex(0x3DDB84), Hex(0xFF4D6D)};
        for (int i = 0; i < 4; ++i) {
            // Four slots 120 wide at a step of 140, with 30 at each side, use the panel's 600
            // units exactly.
            Rect slot{panel.x + 30 * s + i * 140 * s, panel.y + 30 * s, 120 * s, 130 * s};
            ui.DrawRect({.rect = slot, .color = i == 0 ? Hex(0xFFE9B8) : Hex(0xE3E8F5), .cornerRadiusPx = 22 * s,
                         .outlinePx = 4 * s, .outlineColor = i == 0 ? orange : Hex(0xB8C2DC)});
            ui.DrawRect({.rect = {slot.x + 50 * s, slot.y + 12 * s, 20 * s, 106 * s}, .color = skins[i], .cornerRadiusPx = 10 * s});
            if (i == 1 || i == 2)
                ui.DrawSprite({.sprite = UiSprite::Lock, .rect = {slot.x + 36 * s, slot.y + 40 * s, 48 * s, 48 * s}, .color = ink,
                               .outlinePx = 3 * s, .outlineColor = {1, 1, 1, 1}});
            if (i == 3)
                ui.DrawSprite({.sprite = UiSprite::AdVideo, .rect = {slot.x + 32 * s, slot.y + 44 * s, 56 * s, 42 * s},
                               .color = Hex(0x2F5BFF), .outlinePx = 3 * s, .outlineColor = {1, 1, 1, 1}});
        }

        // The play button, and a ring dial (a radial fill) for a daily reward.
        Rect play{160 * s, 1010 * s, 400 * s, 130 * s};
        // Drawn first and 10 units lower, so its dark green shows under the button as a thick
        // edge.
        ui.DrawRect({.rect = {play.x, play.y + 10 * s, play.w, play.h}, .color = Hex(0x16803F), .cornerRadiusPx = 40 * s});
        ui.DrawRect({.rect = play, .color = Hex(0x34D46C), .cornerRadiusPx = 40 * s, .outlinePx = 5 * s, .outlineColor = ink});
        ui.DrawSprite({.sprite = UiSprite::Play, .rect = {play.x + 50 * s, play.y + 33 * s, 64 * s, 64 * s}, .outlinePx = 3 * s, .outlineColor = ink});
        TextStyle big = outlined;
        big.sizePx = 64 * s;
        big.outlinePx = 5 * s;
        // The text box starts 70 units in, which moves the centred label to the right of the play
        // icon.
        ui.DrawText("PLAY", Rect{play.x + 70 * s, play.y, play.w - 70 * s, play.h}, big);
        Rect dial{40 * s, 1190 * s, 64 * s, 64 * s};
        ui.DrawSprite({.sprite = UiSprite::Circle, .rect = dial, .color = {0.05f, 0.1f, 0.35f, 0.35f}});
        // Uses the same rectangle as the dark circle before it, so the orange arc covers 70% of
        // the dial.
        ui.DrawSprite({.sprite = UiSprite::Ring, .rect = dial, .color = orange, .fill = {.method = FillMethod::Radial, .amount = 0.7f}});
        TextStyle small{.sizePx = 26 * s, .color = {1, 1, 1, 1}, .verticalAlign = TextVAlign::Middle, .outlinePx = 2.5f * s, .outlineColor = ink};
        ui.DrawText("Daily gift in 2h", Rect{dial.x + 80 * s, dial.y, 400 * s, dial.h}, small);
        TextStyle right = small;
        right.align = TextAlign::Right;
        ui.DrawText("v0.1", Rect{0, dial.y, 700 * s, dial.h}, right);
    }
    // Has to be queued before EndFrame closes the frame.
    if (statsOverlay) r.DrawStatsOverlay({16 * s, 200 * s}, 22 * s);
    return r.EndFrame();
}

}  // namespace swell::gl::demo
