/*
 * Assembles the playable level from the data assets: templates, pools, two racers on their wave
 * strips, the sea, the camera and the controllers, all wired to each other. One short-lived
 * builder runs a fixed series of steps, and each step leaves pointers in members that later steps
 * dereference. The coin template therefore precedes the coin pool, the finish and the creator
 * precede the racers, and the racers precede whatever follows them. Along the way the steps gather
 * themed parts, particle systems, the sky and the progress bar images in one set of targets, which
 * is handed to the themes at the very end.
 */
#include "scene/LevelScene.h"

#include <algorithm>

#include "content/LevelCreator.h"
#include "content/Pool.h"
#include "menus/GameSettings.h"
#include "monetization/TelemetryManager.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/HeightStripRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "race/CoinController.h"
#include "race/GlobalObject.h"
#include "race/LevelController.h"
#include "race/RotateMoney.h"
#include "racers/AiController.h"
#include "racers/Ancor.h"
#include "racers/CameraController.h"
#include "racers/Character.h"
#include "racers/CharacterCollider.h"
#include "racers/ColumnStrip.h"
#include "racers/HumanController.h"
#include "racers/InputController.h"
#include "racers/PlayerRoot.h"
#include "racers/WaveRider.h"
#include "scene/CoinArc.h"
#include "scene/CourseBuilder.h"
#include "scene/FeedbackBuilder.h"
#include "scene/LevelAssets.h"
#include "scene/LevelLook.h"
#include "scene/LevelSceneUi.h"
#include "scene/MenuBuilders.h"
#include "scene/SceneKit.h"
#include "scene/SeaFoam.h"
#include "scene/SoundFeedback.h"
#include "scene/WaveLook.h"
#include "sound/GameSound.h"
#include "themes/ThemeInstaller.h"
#include "themes/ThemeAssetsCache.h"

namespace swell {

namespace {

// Templates sit far below the sea, so a copy that was never placed is never seen.
constexpr Vector3 kTemplateHome{0, -500, 0};
constexpr float kCoinRadius = 1.44f;   // world units: the coin's pick-up reach


// Meant for a single Build() call on a fresh instance. The members are working notes for the
// construction: they point at objects created through the scene, and the links that must last are
// copied into components before the builder goes away.
class LevelSceneBuilder {
public:
    // Dereferences assets.scene at once, so it must be set. The assets are held by reference and
    // have to outlive the builder.
    LevelSceneBuilder(Scene& scene, const LevelAssets& assets) : scene_(scene), a_(assets), cfg_(*assets.scene) {}

    // The steps can't be reordered freely. BuildRacer needs the input, both effects, the finish
    // and the creator; BuildCleaner, BuildSea and BuildCamera need the player; BuildController
    // needs the camera, the cleaner and the confetti. A new step that registers themed parts has
    // to run before InstallThemes.
    void Build() {
        BuildPersistentObject();
        GameObject& inputObj = scene_.CreateObject("Input");
        input_ = &inputObj.AddComponent<InputController>();
        BuildEffectTemplates();
        BuildFinish();
        BuildLevelCreator();
        player_ = BuildRacer("Player1", cfg_.playerLaneZ, true, PlayerOutfit());
        rival_ = BuildRacer("Rival", cfg_.rivalLaneZ, false, RivalOutfit());
        // The racers refer to each other, so these links have to wait until both exist. The two
        // controller types name the opponent differently: `tar` on the player, `target` on the
        // rival.
        player_.racer->tar = rival_.root->transform;
        rival_.racer->target = player_.root->transform;
        BuildCleaner();
        BuildSea();
        BuildCamera();
        // BuildSea runs before the camera exists, so the foam receives its camera here, looked up
        // by component type.
        if (auto* foam = scene_.FindComponentInScene<SeaFoam>()) foam->camera = camera_->transform();
        BuildController();
        // The canvas and the coin counter are found by name, which is why this follows
        // BuildController and its interface builders.
        BuildPlayerFeedback(scene_, {.root = player_.root, .rider = player_.rider, .racer = player_.racer,
                                     .follow = camera_, .camera = camera_->GetComponent<Camera>(),
                                     .canvas = scene_.FindObjectByName("Canvas"),
                                     .coinCounter = scene_.FindObjectByName("CoinCounter"), .creator = creator_});
        BuildSound();
        // Tricks, side waves, scenery and hazards, the opponent's tint and the level end.
        BuildCourse(scene_, themes_);
        // Last: every themed object has its final name, parent and renderer now.
        // The theme files are parsed once and kept while they stay as they were.
        static ThemeAssetsCache themeAssets;
        InstallThemes(scene_, themeAssets.Load(AssetDirectory()), themes_);
    }

private:
    // The handles later steps need from a finished racer. `root` stands in the lane and carries
    // the controller; `rider` is its child that follows the wave and carries the trigger volume,
    // so the cleaner follows the root while the camera follows the rider.
    struct RacerParts {
        GameObject* root = nullptr;
        PlayerController* racer = nullptr;
        GameObject* rider = nullptr;
    };

    // The player's sound and vibration; the settings and the sounds' levels are read here.
    void BuildSound() {
        // Static, so it outlives the builder: rebuilding the scene with the same asset directory
        // skips loading the sounds again. A changed directory, or a load that left loaded() false,
        // leads to a new load at the next build.
        static std::string soundsLoadedFrom;
        if (!GameSound::Get().loaded() || soundsLoadedFrom != AssetDirectory()) {
            soundsLoadedFrom = AssetDirectory();
            GameSound::Get().Load(LoadSoundConfig(AssetDirectory() + "/sounds.json"));
        }
        GameSettings::Load();
        scene_.CreateObject("SoundFeedback").AddComponent<SoundFeedback>().player = *player_.racer;
    }

    void BuildPersistentObject() {
        GameObject& global = scene_.CreateObject("Global");
        global.AddComponent<GlobalObject>();
        auto& telemetry = global.AddComponent<TelemetryManager>();
        global_ = &global;
        telemetry_ = &telemetry;
        const TelemetryRegistryDef& registry = *a_.telemetry;
        telemetry.debug = registry.debug;
        // assign() replaces whatever the lists held, and eventsCount below is taken from the
        // names, so the names and the count stay in step.
        telemetry.eventNames.assign(registry.eventNames.begin(), registry.eventNames.end());
        telemetry.eventParameters.assign(registry.eventParameters.begin(), registry.eventParameters.end());
        telemetry.eventsCount = int(registry.eventNames.size());
    }

    // With no continuous rate and no looping, the system emits one burst of `count` particles per
    // play. It stays silent until something plays it, unless the caller turns playOnAwake back on.
    ParticleSystem& AddBurst(GameObject& go, Color color, int count, float speed) {
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.looping = false;
        ps.rateOverTime = 0;
        ps.burstCount = count;
        ps.startSpeed = speed;
        ps.startLifetime = 0.7f;
        ps.startSize = 0.8f;
        ps.gravity = 9;
        ps.spreadDegrees = 70;
        ps.startColor = color;
        return ps;
    }

    // Makes the templates that later steps share: the racers take the sparkle and the splash,
    // while the coin arcs and the coin reserve copy the coin.
    void BuildEffectTemplates() {
        GameObject& sparkle = scene_.CreateTemplate("CoinSparkle");
        // No lifetime of its own: the racer replays copies that have finished playing.
        coinEffect_ = &AddBurst(sparkle, Color::Hex(0xFFE680), 12, 6);

        splash_ = &scene_.CreateTemplate("ObstacleSplash");
        ParticleSystem& splash = AddBurst(*splash_, Color::Hex(0xFFFFFF), 24, 10);
        // Unlike the coin sparkle, a copy of the splash starts by itself, so whoever creates one
        // need not call play.
        splash.playOnAwake = true;
        themes_.particles.push_back({"Splash", &splash});

        coinTemplate_ = &scene_.CreateTemplate("Coin");
        coinTemplate_->tag = "Coin";
        // The look below is drawn 2 * 1.44 + 0.4 = 3.28 units across, slightly wider than the 2.88
        // of this sphere.
        coinTemplate_->AddComponent<SphereCollider>().SetRadius(kCoinRadius);
        coinTemplate_->AddComponent<RotateMoney>();
        // RotateMoney gives the coin the identity rotation; its look faces the camera by itself.
        themes_.themed.push_back(&AddCoinLook(scene_, *coinTemplate_, 2 * kCoinRadius + 0.4f, cfg_.cameraYawDegrees, mat_, mesh_));
    }

    void BuildFinish() {
        GameObject& finish = scene_.CreateObject("Finish");
        finish.transform.SetLocalPosition({2800, 0, (cfg_.playerLaneZ + cfg_.rivalLaneZ) * 0.5f});
        finish_ = &finish;
        // The post on the camera's side stands beyond the camera, so the camera rides through
        // the gate instead of past a post; the line spans the lanes.
        const float middle = (cfg_.playerLaneZ + cfg_.rivalLaneZ) * 0.5f;
        // The lanes may be configured in either order, so they are sorted before the margins are
        // added.
        const float lo = std::min(cfg_.playerLaneZ, cfg_.rivalLaneZ), hi = std::max(cfg_.playerLaneZ, cfg_.rivalLaneZ);
        const float cameraZ = cfg_.playerLaneZ + cfg_.cameraOffset.z;
        // World positions are worked out first; subtracting the middle makes them local to the
        // finish, which sits midway between the lanes. For example, with the player at 0, the
        // rival at 20 and a camera offset of -30, the near post is min(-10, -40) - 10 = -50 and
        // the far post is max(30, -20) - 10 = 20, which is -40 and 30 in the world.
        const float nearZ = std::min(lo - 10, cameraZ - 10) - middle, farZ = std::max(hi + 10, cameraZ + 10) - middle;
        for (GameObject* part : AddFinishLook(scene_, finish, nearZ, farZ, mat_, mesh_))
            themes_.themed.push_back(part);
        GameObject& confetti = scene_.CreateObject("FinishConfetti", &finish);
        confetti.transform.SetLocalPosition({0, 58, 0});
        auto& ps = confetti.AddComponent<ParticleSystem>();
        ps.rateOverTime = 60;
        ps.startSpeed = 14;
        ps.startLifetime = 2.5f;
        ps.gravity = 6;
        ps.spreadDegrees = 80;
        ps.colorOverLifetimeEnabled = true;
        ps.colorOverLifetime = Gradient{{{Color::Hex(0xFF4D8D), 0.0f}, {Color::Hex(0xFFE14D), 0.5f}, {Color::Hex(0x4DFFC3), 1.0f}}};
        ps.ReserveParticles();   // it first plays at the finish
        // Kept inactive here and passed to the level controller as EffectsForFinish.
        confetti.SetActive(false);
        confetti_ = &confetti;
        themes_.particles.push_back({"Confetti", &ps});
    }

    // An obstacle template: tagged root with its trigger volume, visuals as children.
    GameObject& BuildObstacleTemplate(const ObstaclePoolDef& def) {
        GameObject& root = scene_.CreateTemplate(def.name);
        root.tag = "Obstacle";
        root.transform.SetLocalPosition(kTemplateHome);
        auto& box = root.AddComponent<BoxCollider>();
        // Reaches 5 units past each lane: lanes at 0 and 20 give 30. The beam's volume is centred
        // on its root in z, so it covers both lanes only when the root is placed midway between
        // them.
        const float laneSpan = std::abs(cfg_.rivalLaneZ - cfg_.playerLaneZ) + 10;
        switch (def.shape) {
        case ObstacleShape::Pillar:   // a sea stack whose top is the placed height
            // Height 40 with the centre at -20 fills the space from 40 below the pivot up to the
            // pivot itself. Changing the height means moving the centre by half as much, or the
            // top leaves the placed height.
            box.SetSize({5, 40, 5});
            box.SetCenter({0, -20, 0});
            break;
        case ObstacleShape::Float:    // a buoy hanging in the spray around the placed height
            box.SetSize({4, 6, 5});
            break;
        case ObstacleShape::Beam:     // a barrier across both lanes, underside at the placed height
            // Height 6 with the centre at 3 starts exactly at the pivot and extends upwards,
            // leaving the space below it open.
            box.SetSize({4, 6, laneSpan});
            box.SetCenter({0, 3, 0});
            break;
        }
        // Only the sign of the offset matters; an offset of zero counts as the positive side.
        const float cameraSide = cfg_.cameraOffset.z < 0 ? -1.0f : 1.0f;
        for (GameObject* part : AddObstacleLook(scene_, root, def.shape, laneSpan, cameraSide, mat_, mesh_))
            themes_.themed.push_back(part);
        return root;
    }

    GameObject& BuildCoinArcTemplate() {
        GameObject& root = scene_.CreateTemplate("CoinArc");
        root.transform.SetLocalPosition(kTemplateHome);
        // The cleaner returns the arc through this volume; its tag is neither coin nor obstacle.
        auto& box = root.AddComponent<BoxCollider>();
        // Leaves a margin of 2 units around the line of coin centres: in height the volume runs
        // from -2 to the rise plus 2, because its centre lies at half the rise.
        box.SetSize({cfg_.coinArcLength + 4, cfg_.coinArcRise + 4, 4});
        box.SetCenter({0, cfg_.coinArcRise * 0.5f, 0});
        auto& arc = root.AddComponent<CoinArc>();
        // The arc gets both the coin template and the reserve, along with the slot positions
        // filled in below. No coins are created here.
        arc.coinTemplate = *coinTemplate_;
        arc.reserve = *coinReserve_;
        // A configured count of zero or less still yields one slot. That single slot uses t = 0.5,
        // the top of the arc, and so avoids dividing by n - 1 = 0.
        const int n = cfg_.coinsPerArc > 1 ? cfg_.coinsPerArc : 1;
        for (int i = 0; i < n; ++i) {
            const float t = n > 1 ? float(i) / float(n - 1) : 0.5f;   // 0..1 along the arc
            const float x = (t - 0.5f) * cfg_.coinArcLength;
            // A parabola that is 0 at both ends and reaches the full rise at t = 0.5. With 5
            // coins, a length of 20 and a rise of 6, x runs -10, -5, 0, 5, 10 and y runs 0, 4.5,
            // 6, 4.5, 0.
            const float y = cfg_.coinArcRise * 4 * t * (1 - t);
            arc.slots.push_back({x, y, 0});
        }
        return root;
    }

    // Spare coins for arcs handed out again after some of their coins were collected.
    void BuildCoinReserve() {
        GameObject& reserve = scene_.CreateObject("CoinReserve");
        reserve.SetActive(false);
        // The copies hang under an inactive parent, which keeps them inactive in the scene while
        // they wait there.
        for (int i = 0; i < cfg_.coinReserve; ++i) scene_.Instantiate(*coinTemplate_, &reserve);
        coinReserve_ = &reserve;
    }

    void BuildLevelCreator() {
        // Must come first: BuildCoinArcTemplate, called further down, dereferences coinReserve_.
        BuildCoinReserve();
        GameObject& creatorObj = scene_.CreateObject("LevelCreator");
        creator_ = &creatorObj.AddComponent<LevelCreator>();
        creator_->LevelGeneration = a_.levelGeneration;
        creator_->safeZone = cfg_.safeZone;
        creator_->secondWaveZOffset = cfg_.secondWaveZOffset;
        // One pool per configured obstacle kind, in the order of the configuration. Each pool
        // object is a child of the creator and owns the settings for its kind: template, height
        // range, lanes and how many copies to prepare.
        for (const ObstaclePoolDef& def : cfg_.obstacles) {
            GameObject& poolObj = scene_.CreateObject(def.name + "Pool", &creatorObj);
            auto& pool = poolObj.AddComponent<Pool>();
            pool.Template = BuildObstacleTemplate(def);
            pool.heightRange = {def.minHeight, def.maxHeight};
            pool.isBothWaves = def.bothWaves;
            pool.prewarmCount = def.prewarm;
            creator_->ObstacleTemplate.emplace_back(pool);
        }
        GameObject& coinPoolObj = scene_.CreateObject("CoinArcPool", &creatorObj);
        auto& coinPool = coinPoolObj.AddComponent<Pool>();
        coinPool.Template = BuildCoinArcTemplate();
        coinPool.heightRange = {0, 0};
        coinPool.prewarmCount = cfg_.coinArcPrewarm;
        creator_->CoinTemplate = coinPool;
    }

    // Builds one racer from the lane outwards: strip, wave surface, rider with its looks, then the
    // logic that ties them together. `human` selects strip Z 0 or 1, the wave material and the
    // controller type; the rest is the same for both racers.
    RacerParts BuildRacer(const std::string& name, float laneZ, bool human, const SurferColors& outfit) {
        RacerParts parts;
        GameObject& root = scene_.CreateObject(name);
        root.transform.SetLocalPosition({0, 0, laneZ});
        parts.root = &root;

        // The strip first: its columns then step before the racer raises them, every frame.
        ColumnStripDef stripDef;
        stripDef.name = name + "Columns";
        stripDef.columnCount = cfg_.stripColumns;
        stripDef.columnSpacing = cfg_.columnSpacing;
        stripDef.Z = human ? 0 : 1;
        ColumnStrip strip = CreateColumnStrip(scene_, &root, stripDef);
        // The strip takes the creator and, below, the finish, so both must have been built before
        // any racer.
        strip.controller->LevelCreator = *creator_;
        strip.controller->_character = root.transform;
        strip.controller->Finish = finish_->transform;
        strip.controller->LevelGeneration = a_.levelGeneration;
        // The wave on screen: the strip's surface heights drawn as one smooth strip.
        auto& wave = strip.root->AddComponent<HeightStripRenderer>();
        wave.columnSpacing = cfg_.columnSpacing;
        // The integer division puts the column with index count / 2 at x = 0. With 41 columns
        // spaced 2 apart the first is at -40 and the last at 40; with 40 columns the last is at
        // 38.
        wave.firstColumnX = -float(cfg_.stripColumns / 2) * cfg_.columnSpacing;
        wave.depth = 9;
        wave.baseY = -6;
        // One height per column, all zero, gives the strip a flat surface to begin with.
        wave.SetHeights(ObjectVector<float>(size_t(cfg_.stripColumns), 0.0f));
        wave.SetSharedMaterial(human ? mat_.playerWave : mat_.rivalWave);
        themes_.themed.push_back(strip.root.Get());
        auto& look = strip.root->AddComponent<WaveLook>();   // after the WaveSurface: sees this frame's heights
        look.surface = strip.surface;
        look.strip = wave;
        // Replaces the value set above, now that the look has been given its surface and strip.
        wave.firstColumnX = look.FirstDrawnColumnX();

        // The rider: rides the central column; carries the trigger volume and the model.
        GameObject& rider = scene_.CreateObject(name + "Rider", &root);
        rider.tag = "Player";
        parts.rider = &rider;
        rider.AddComponent<WaveRider>().column = strip.controller->CentralColumn;
        auto& volume = rider.AddComponent<BoxCollider>();
        volume.SetSize({3, 4, 3});
        // Half the height of 4, so the volume begins at the rider's origin, where the surfer's
        // feet are, and reaches 4 units up.
        volume.SetCenter({0, 2, 0});
        GameObject& model = scene_.CreateObject(name + "Model", &rider);   // first child: the pose
        // The figure turns part of the way towards the camera; the board stays along the course.
        AddSurferLook(scene_, model, outfit, mat_, mesh_, cfg_.cameraYawDegrees * 0.45f);
        GameObject& crown = scene_.CreateObject(name + "Crown", &rider);
        crown.transform.SetLocalPosition({0.3f, 6.6f, 0});   // just over the head
        AddCrownLook(scene_, crown, mat_, mesh_);
        // Hidden from the start; the racer receives it below as `Crown`.
        crown.SetActive(false);
        GameObject& spray = scene_.CreateObject(name + "Spray", &rider);
        spray.transform.SetLocalPosition({-1.5f, 0.2f, 0});
        auto& bubbles = spray.AddComponent<ParticleSystem>();
        bubbles.rateOverTime = 30;
        bubbles.startSpeed = 4;
        bubbles.startLifetime = 0.6f;
        bubbles.spreadDegrees = 45;
        bubbles.startColor = Color(1, 1, 1, 0.85f);
        themes_.particles.push_back({"Spray", &bubbles});

        auto& character = root.AddComponent<Character>();
        character.Model = model;
        character.OnCoinTakePrefab = *coinEffect_;
        character.effectObstacle = *splash_;
        // Held as the shared base type, so the wiring below is written once for the player and the
        // rival. Only the human controller is given the input component.
        PlayerController* racer = nullptr;
        if (human) {
            auto& h = root.AddComponent<HumanController>();
            h.InputController = *input_;
            racer = &h;
        } else {
            racer = &root.AddComponent<AiController>();
        }
        character._playerController = racer;
        racer->PhysicsParameters = a_.physics;
        racer->Player = root;
        racer->Finish = *finish_;
        racer->ColumnController = strip.controller;
        racer->Crown = crown;
        racer->particleBubble = bubbles;
        racer->model = model.transform;
        parts.racer = racer;

        // The trigger volume is on the rider while the logic is on the root. These two components
        // give the rider a way back to its Character and its controller.
        rider.AddComponent<CharacterCollider>().Character = character;
        rider.AddComponent<PlayerRoot>().SetRoot(racer);
        return parts;
    }

    void BuildCleaner() {
        GameObject& cleaner = scene_.CreateObject("Cleaner");
        cleaner.tag = "Cleaner";
        cleaner.transform.SetLocalPosition({cfg_.cleanerOffsetX, 0, cfg_.playerLaneZ});
        auto& box = cleaner.AddComponent<BoxCollider>();
        const float lanes = std::abs(cfg_.rivalLaneZ - cfg_.playerLaneZ);
        // Covers both lanes and 30 units beyond each. The size uses the absolute distance, but the
        // centre keeps its sign so that it shifts towards the rival's lane whichever side that is.
        // With the player at 0 and the rival at 20 the box is 80 wide, centred at 10, and spans
        // -30 to 50.
        box.SetSize({12, 240, lanes + 60});
        box.SetCenter({0, 40, (cfg_.rivalLaneZ - cfg_.playerLaneZ) * 0.5f});
        auto& follow = cleaner.AddComponent<Ancor>();
        follow.target = player_.root->transform;
        follow.Delta = {cfg_.cleanerOffsetX, 0, 0};
        cleaner_ = &cleaner;
    }

    void BuildSea() {
        // Out to the far clip on the side the camera looks at.
        const Vector3 seaDelta{300, -0.6f, (cfg_.playerLaneZ + cfg_.rivalLaneZ) * 0.5f + 300};
        GameObject& sea = AddVisual(scene_, nullptr, {.name = "Sea", .mesh = mesh_.plane, .material = mat_.sea,
                                                      .position = seaDelta, .scale = {1600, 1, 1200}});
        themes_.themed.push_back(&sea);
        auto& follow = sea.AddComponent<Ancor>();
        follow.target = player_.root->transform;
        follow.Delta = seaDelta;
        BuildSeaFoam();
        RenderSettings::fog = true;
        RenderSettings::fogColor = Color::Hex(0xCDEFFF);   // the themes set their own
        // The fog is complete at 640, short of the camera's far clip of 700, so distant objects
        // have faded out before they are cut off. Keep that order when changing either value.
        RenderSettings::fogStartDistance = 180;
        RenderSettings::fogEndDistance = 640;
        // High sun from the far side: tops lit, the walls the camera sees in shade.
        RenderSettings::lightDirection = {0.15f, -0.95f, -0.22f};
    }

    // Foam streaks strewn over the water around the lanes (a fixed scatter, not the level's
    // random numbers, so the course is the same with or without them).
    void BuildSeaFoam() {
        GameObject& root = scene_.CreateObject("SeaFoam");
        auto& foam = root.AddComponent<SeaFoam>();
        foam.target = player_.root->transform;
        constexpr int kStreaks = 36;
        // Mixes the index into a repeatable value from 0 to 1, both ends included. It holds no
        // state, so the scatter is the same in every build.
        auto hash = [](int i) {
            uint32_t x = uint32_t(i) * 2654435761u;
            x ^= x >> 15;
            x *= 2246822519u;
            x ^= x >> 13;
            return float(x & 0xFFFFFF) / float(0xFFFFFF);
        };
        for (int i = 0; i < kStreaks; ++i) {
            // Each streak gets its own slot of loopLength / kStreaks and is shifted only within
            // it, which prevents large gaps and clumps. With a loop of 360 and 60 behind, slots
            // are 10 long; streak 5 with a hash of 0.5 lands at 55 - 60 = -5.
            const float x = foam.loopLength * (float(i) + hash(i)) / kStreaks - foam.behindDistance;
            // Spreads z from -70 to 160. The index offsets of 100, 200 and 300 give each property
            // its own hash inputs; they stay separate as long as there are no more than 100
            // streaks.
            const float z = -70 + 230 * hash(i + 100);
            const float length = 7 + 8 * hash(i + 200);
            // A very flat cylinder makes an oval patch, 0.22 times as wide as it is long and
            // turned by up to 15 degrees either way. Its height of -0.45 keeps it just above the
            // sea plane at -0.6.
            GameObject& streak = AddVisual(scene_, &root, {.name = "Foam", .mesh = mesh_.cylinder, .material = mat_.foam,
                                                           .position = {x, -0.45f, z}, .scale = {length, 0.02f, length * 0.22f},
                                                           .eulerDegrees = {0, 30 * hash(i + 300) - 15, 0}});
            foam.streaks.emplace_back(streak.transform);
        }
    }

    void BuildCamera() {
        GameObject& cam = scene_.CreateObject("Main Camera");
        // Starts from the rider's world position, so the racer must already stand in its lane.
        cam.transform.SetLocalPosition(player_.rider->transform.position() + cfg_.cameraOffset);
        cam.transform.SetLocalEulerAngles({cfg_.cameraPitchDegrees, cfg_.cameraYawDegrees, 0});
        auto& camera = cam.AddComponent<Camera>();
        camera.fieldOfViewDegrees = cfg_.cameraFovDegrees;
        camera.farClip = 700;
        themes_.sky = &cam.AddComponent<GradientSky>();
        camera_ = &cam.AddComponent<CameraController>();
        camera_->target = player_.rider->transform;
        camera_->SetXOffset(cfg_.cameraXOffset);
    }

    void BuildController() {
        GameObject& obj = scene_.CreateObject("LevelController");
        auto& lc = obj.AddComponent<LevelController>();
        lc.Finish = finish_->transform;
        lc.Player = player_.root->transform;
        lc.LevelGeneration = a_.levelGeneration;
        lc.CameraController = *camera_;
        lc.Cleaner = *cleaner_;
        lc.EffectsForFinish = *confetti_;
        // Runs before the lookups below because they read the progress bar and the panels from the
        // controller.
        BuildLevelUi(scene_, lc);
        // The bar and its two parts are optional here: whatever is absent is simply not registered
        // with the themes.
        if (GameObject* bar = lc.progressBarObj.Get()) {
            if (Transform* fill = bar->transform.Find("Fill")) themes_.progressLeft.push_back(fill->gameObject().GetComponent<Image>());
            if (Transform* track = bar->transform.Find("Track")) themes_.progressRight.push_back(track->gameObject().GetComponent<Image>());
        }
        // The shop, the consent pop-up, the ad manager and the device utilities.
        LevelMenuParts menus;
        menus.persistent = global_;
        menus.telemetry = telemetry_;
        menus.canvas = FindDescendant(lc.gameObject().scene(), "Canvas");
        menus.menuPanel = lc.MenuPanel.Get();
        // The search starts at the canvas, so a counter elsewhere in the scene is not picked up.
        // Without a canvas the entry stays null, as the button below does without a win panel.
        menus.coinCounter = menus.canvas ? FindDescendant(*menus.canvas, "CoinCounter") : nullptr;
        menus.fiveTimesButton = lc.WinPanel ? FindDescendant(*lc.WinPanel, "X5Button") : nullptr;
        BuildLevelMenus(scene_, menus);
    }

    // Depth first through a hierarchy, inactive objects included.
    static GameObject* FindDescendant(GameObject& root, std::string_view name) {
        // The starting object itself can match. Children are searched in order and the first hit
        // ends the search, so with duplicate names the earliest in depth-first order wins; null
        // means no match.
        if (root.name == name) return &root;
        for (Transform* c : root.transform.children())
            if (GameObject* hit = FindDescendant(c->gameObject(), name)) return hit;
        return nullptr;
    }
    static GameObject* FindDescendant(Scene& scene, std::string_view name) { return scene.FindObjectByName(name); }

    Scene& scene_;
    // Filled by many steps and by BuildCourse, then read by InstallThemes. A part that should
    // follow the theme has to be added before that call.
    ThemeTargets themes_;
    GameObject* global_ = nullptr;
    TelemetryManager* telemetry_ = nullptr;
    const LevelAssets& a_;
    const LevelSceneConfig& cfg_;
    PrimitiveMeshes mesh_;
    LevelPalette mat_;
    // Null until the step that creates the object has run; the steps that use these pointers
    // dereference them without checking.
    InputController* input_ = nullptr;
    ParticleSystem* coinEffect_ = nullptr;
    GameObject* splash_ = nullptr;
    GameObject* coinTemplate_ = nullptr;
    GameObject* coinReserve_ = nullptr;
    GameObject* finish_ = nullptr;
    GameObject* confetti_ = nullptr;
    GameObject* cleaner_ = nullptr;
    LevelCreator* creator_ = nullptr;
    swell::CameraController* camera_ = nullptr;
    RacerParts player_, rival_;
};

}  // namespace

// The builder is a temporary that ends with this statement, so each call starts with empty members
// and builds everything anew in the given scene.
void BuildLevelScene(Scene& scene) {
    LevelSceneBuilder(scene, CurrentLevelAssets()).Build();
}

void RegisterLevelScene(Scene& scene) { scene.RegisterScene(kLevelSceneBuildIndex, BuildLevelScene); }

}  // namespace swell
