// The level's pictures and the game's sprite registry, headless: every picture an image can
// show on the menu, in a race and on the end panel is one the game registered, so a front
// end that draws them never falls back to a plain rectangle; every flag name the shipped AI
// config uses has its own flag.
#include <string>
#include <vector>

#include "app/SurferBot.h"
#include "menus/AiConfig.h"
#include "platform/ui/Canvas.h"
#include "scene/MenuBuilders.h"
#include "scene/art/FlagArt.h"
#include "tests/menus/MenuSceneTest.h"

namespace swell::test {
namespace {

class UiPictures : public MenuScene {
protected:
    // Checks every image under every canvas, hidden ones too; returns how many show a picture.
    int CheckImages(const char* when) {
        int pictures = 0;
        std::vector<Canvas*> canvases;
        session->runtime.scene.FindComponentsInScene(canvases);
        for (Canvas* canvas : canvases) {
            std::vector<Image*> images;
            canvas->gameObject().GetComponentsInChildren(images, true);
            for (const Image* image : images) {
                if (image->sprite == kPlainRect) continue;
                ++pictures;
                EXPECT_NE(session->sprites.Find(image->sprite), nullptr)
                    << when << ": " << image->gameObject().name << " shows sprite " << image->sprite.value;
            }
        }
        return pictures;
    }
};

TEST_F(UiPictures, EveryPictureTheLevelShowsIsRegistered) {
    GameSession& s = Begin();
    EXPECT_GT(CheckImages("the menu"), 10);
    SurferBot bot(3);
    s.PlayLevel(bot, 240, {}, [&] { CheckImages("the race"); });
    ASSERT_TRUE(LevelController::Self()->outcomeApplied());
    EXPECT_GT(CheckImages("the end panel"), 10);
}

TEST_F(UiPictures, EveryShippedFlagNameHasItsOwnFlag) {
    const std::shared_ptr<const AiConfig> config = CurrentAiConfig();
    ASSERT_FALSE(config->flagCountry.empty());
    const SpriteId unknown = FlagSprite("flag_none");
    for (const std::string& name : config->flagCountry) EXPECT_NE(FlagSprite(name), unknown) << name;
}

}  // namespace
}  // namespace swell::test
