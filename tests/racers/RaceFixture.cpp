/*
 * Assembles a complete race scene in code and takes it down again. The constructor resets
 * process-wide state, installs its own store and log sink and registers Build as scene 0, but
 * builds nothing yet, so a test can still fill the store before Begin. Build makes the shared
 * pieces first, then the racers through BuildRacer, and finally the objects that follow or refer
 * to them. The Ref members it fills are what tests and the Place and position helpers work
 * through, so those need Begin to have run.
 */
#include "tests/racers/RaceFixture.h"

#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "race/CoinController.h"
#include "race/GameStats.h"
#include "racers/Ancor.h"
#include "racers/CharacterCollider.h"
#include "racers/PlayerRoot.h"
#include "racers/WaveRider.h"

namespace swell::test {

// These statics outlive any one scene, so without the reset one test's state would reach the next.
// Seeding makes the random draws repeatable.
void ResetRaceStatics(uint64_t seed) {
    LevelController::ResetForTests();
    CoinController::ResetForTests();
    GameStats::ResetForTests();
    Input::Reset();
    Random::Seed(seed);
}

// Members initialise in declaration order: the runtime, the loop built on it, then the reference
// to that loop. Reordering them in the header would break this.
RaceScene::RaceScene(const RaceOptions& o)
    : options(o), rt(std::make_unique<Runtime>()), loopPtr(std::make_unique<HeadlessLoop>(*rt)), loop(*loopPtr) {
    ResetRaceStatics(o.seed);
    Store::Use(&store);
    Log::AddSink(&logs);
    generation = std::make_shared<LevelGenerationConfig>();
    // Equal bounds leave one possible distance, and the zero addition below keeps it from growing
    // with the level number.
    generation->minDisLevel = generation->maxDisLevel = o.finishX;
    generation->addDistancePer10Level = 0;
    generation->CoinsHeihgt = 6;
    // One copy of the options' physics is shared by both racers, so a change made through this
    // pointer reaches them both.
    physics = std::make_shared<PhysicsParametersConfig>(o.physics);
    rt->scene.RegisterScene(0, [this](Scene& s) { Build(s); });
}

// The loop goes before the runtime it was built on, and both go while the store and log sink are
// still installed, so components can write to them during teardown. Leaving this to member
// destruction would come too late, since that runs after this body has detached them.
RaceScene::~RaceScene() {
    loopPtr.reset();
    rt.reset();
    Log::RemoveSink(&logs);
    Store::Use(nullptr);
    LevelController::ResetForTests();
}

void RaceScene::Begin() {
    rt->scene.LoadScene(0);
    loop.Step();
}

// Builds one racer with its strip, rider and controller, and records them in the human or ai
// members. The base pointer pc lets both kinds share the remaining wiring. Build must have set
// input and coinSparkle beforehand, because they are read here.
GameObject& RaceScene::BuildRacer(Scene& scene, const char* name, float z, int lane, bool isHuman) {
    GameObject& racer = scene.CreateObject(name);
    racer.transform.SetLocalPosition({0, 0, z});
    ColumnStripDef def;
    def.name = std::string(name) + "Columns";
    def.Z = lane;
    ColumnStrip strip = CreateColumnStrip(scene, &racer, def);
    strip.controller->_character = racer.transform;

    // The rider carries the model and the trigger volume on top of the central column.
    GameObject& rider = scene.CreateObject("Rider", &racer);
    rider.AddComponent<WaveRider>().column = strip.controller->CentralColumn;
    GameObject& model = scene.CreateObject("Model", &rider);
    GameObject& crown = scene.CreateObject("Crown", &rider);
    crown.SetActive(false);
    auto& box = rider.AddComponent<BoxCollider>();
    box.SetSize({2, 2, 2});
    box.SetTrigger(true);

    PlayerController* pc = nullptr;
    if (isHuman) {
        auto& h = racer.AddComponent<HumanController>();
        h.InputController = input;
        human = h;
        humanStrip = strip;
        humanRider = rider.transform;
        humanCrown = crown;
        pc = &h;
    } else {
        auto& a = racer.AddComponent<AiController>();
        ai = a;
        aiStrip = strip;
        aiRider = rider.transform;
        aiCrown = crown;
        pc = &a;
    }
    pc->PhysicsParameters = physics;
    pc->Player = racer;
    pc->ColumnController = strip.controller;
    pc->Crown = crown;
    pc->model = model.transform;

    auto& character = racer.AddComponent<Character>();
    character._playerController = pc;
    character.Model = model;
    character.OnCoinTakePrefab = coinSparkle;
    (isHuman ? humanCharacter : aiCharacter) = character;
    rider.AddComponent<CharacterCollider>().Character = character;
    rider.AddComponent<PlayerRoot>().SetRoot(pc);
    return racer;
}

void RaceScene::Build(Scene& scene) {
    GameObject& finish = scene.CreateObject("Finish");
    GameObject& sparkleTpl = scene.CreateTemplate("CoinSparkle");
    auto& sparkle = sparkleTpl.AddComponent<ParticleSystem>();
    sparkle.playOnAwake = false;
    sparkle.looping = false;
    sparkle.duration = 0.3f;
    // With no steady rate, the burst of 8 is all the effect emits.
    sparkle.rateOverTime = 0;
    sparkle.burstCount = 8;
    sparkle.startLifetime = 0.3f;
    coinSparkle = sparkle;
    GameObject& inputObj = scene.CreateObject("Input");
    input = inputObj.AddComponent<InputController>();

    // Content pools: one obstacle kind and one coin arc of three coins.
    GameObject& rockTpl = scene.CreateTemplate("Rock");
    rockTpl.tag = "Obstacle";
    rockTpl.AddComponent<BoxCollider>().SetSize({2, 4, 4});
    GameObject& arcTpl = scene.CreateTemplate("CoinArc");
    arcTpl.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    // Coins sit at x = 0, 3 and 6 within the arc. With a radius of 0.75 that leaves a gap of 1.5
    // between neighbours, so they are touched one after another.
    for (int i = 0; i < 3; ++i) {
        GameObject& coin = scene.CreateObject("Coin", &arcTpl);
        coin.tag = "Coin";
        coin.transform.SetLocalPosition({float(i) * 3, 0, 0});
        coin.AddComponent<SphereCollider>().SetRadius(0.75f);
    }
    GameObject& content = scene.CreateObject("Content");
    auto& rocks = content.AddComponent<Pool>();
    rocks.Template = rockTpl;
    rocks.heightRange = options.obstacleBand;
    obstaclePool = rocks;
    auto& coins = content.AddComponent<Pool>();
    coins.Template = arcTpl;
    // The band's ends are inclusive, so this pool serves a height of exactly 0 and nothing else.
    coins.heightRange = {0, 0};
    coinPool = coins;
    auto& lc = content.AddComponent<LevelCreator>();
    lc.ObstacleTemplate = {rocks};
    lc.CoinTemplate = coins;
    lc.LevelGeneration = generation;
    creator = lc;

    GameObject& player = BuildRacer(scene, "Player1", 0, options.humanLane, true);
    if (options.withAi) {
        GameObject& other = BuildRacer(scene, "Player2", 6, 6, false);
        // Each racer refers to the other, so this has to wait until both exist. Without the
        // computer racer, the ai members stay empty.
        human->tar = other.transform;
        ai->target = player.transform;
    }
    humanStrip.controller->Finish = finish.transform;
    humanStrip.controller->LevelGeneration = generation;
    // Only the link is optional: the creator and its pools exist either way, so PlaceObstacle and
    // PlaceCoinArc also work on otherwise empty water.
    if (options.withContent) humanStrip.controller->LevelCreator = lc;
    if (options.withAi) aiStrip.controller->Finish = finish.transform;

    GameObject& cleanerObj = scene.CreateObject("Cleaner");
    cleanerObj.tag = "Cleaner";
    cleanerObj.AddComponent<BoxCollider>().SetSize({2, 200, 100});
    auto& follow = cleanerObj.AddComponent<Ancor>();
    follow.target = player.transform;
    follow.Delta = {-60, 0, 0};
    // Placed at its offset from the outset, so that it does not begin on top of the racers at x =
    // 0.
    cleanerObj.transform.SetLocalPosition(follow.Delta);
    cleaner = cleanerObj;

    GameObject& cam = scene.CreateObject("Camera");
    cam.transform.SetLocalPosition(options.cameraStart);
    auto& cc = cam.AddComponent<CameraController>();
    // BuildRacer sets humanRider, so the camera has to be created after the human racer.
    cc.target = humanRider;
    camera = cc;

    GameObject& levelObj = scene.CreateObject("Level");
    auto& lvl = levelObj.AddComponent<LevelController>();
    lvl.Finish = finish.transform;
    lvl.Player = player.transform;
    lvl.LevelGeneration = generation;
    lvl.CameraController = cc;
    lvl.Cleaner = cleanerObj;
    level = lvl;
}

void RaceScene::StartAndClimb(float seconds) {
    Begin();
    StartLevel();
    Hold(true);
    RunFor(seconds);
    Hold(false);
}

float RaceScene::PlayerX() const { return human->transform().position().x; }
// Needs a scene built with withAi.
float RaceScene::AiX() const { return ai->transform().position().x; }
float RaceScene::PlayerRideY() const { return humanRider->position().y; }

GameObject& RaceScene::PlaceObstacle(Vector3 at) {
    GameObject* obj = nullptr;
    // A height under the band is raised to its lower end for the request only: with a band of 10
    // to 36, an obstacle at y = 4 is requested at 10 and then placed at 4. Heights above the band
    // are not adjusted, so at.y must not exceed obstacleBand.y.
    obstaclePool->GetObject(at.y < options.obstacleBand.x ? options.obstacleBand.x : at.y, obj);
    obj->transform.SetPosition(at);
    return *obj;
}

GameObject& RaceScene::PlaceCoinArc(Vector3 at) {
    // A fresh clone: pooled arcs come back without the coins collected from them.
    return Instantiate(*coinPool->Template, at, Quaternion::Identity());
}

}  // namespace swell::test
