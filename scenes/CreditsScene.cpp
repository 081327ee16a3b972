// CreditsScene -- the credits picture, left with any key.
#include "scenes/CreditsScene.h"

#include "core/Session.h"
#include "engine/QNInput.h"
#include "render/FadeTransition.h"
#include "render/FontAtlas.h"
#include "render/PostProcessor.h"
#include "render/Resources.h"
#include "render/UIZoom.h"
#include "scenes/MainMenu.h"
#include "world/LevelCatalogue.h"

#include <cstdio>

CreditsScene::CreditsScene()
    : picture(Resources::GetQuadMesh(1), Resources::GetTexture("credits.png", true), 512.0f, 384.0f,
              {1.0f, 1.0f, 1.0f, 1.0f}) {
    picture.SetPosition(0.0f, 0.0f);
}

// Returns an empty string when the last story recorded no levels. Damage is stored as a fraction
// and printed without decimals, so 0.25 shows as "25%"; one level reads "1 level", more read
// "levels". Text past 199 characters is cut off by snprintf.
std::string CreditsScene::TotalsText() {
    const LevelTally& story = LevelCatalogue::Story().records.lastStory;
    if (story.levels <= 0)
        return "";
    char text[200];
    std::snprintf(text, sizeof text,
                  "Your story: %d level%s in %s, %d enemies defeated, %.0f%% damage taken, "
                  "%d deaths",
                  story.levels, story.levels == 1 ? "" : "s", FormatRunTime(story.seconds).c_str(),
                  story.kills, static_cast<double>(story.damage) * 100.0, story.deaths);
    return text;
}

void CreditsScene::Load() {
    Scene::Load();
    const std::string text = TotalsText();
    // The totals line exists only with non-empty text and a shared font; Draw checks for it.
    if (!text.empty() && FontAtlas::Shared()) {
        totals = std::make_unique<TextSprite>(FontAtlas::Shared(), text);
        // The line sits 12 units in from the edge at minus the interface half extent.
        totals->SetOffset({0.0f, -Session::Get().UIHalfExtent().y + 12.0f});
        // Added to the window scale of 1 in Layout, this gives 0.8, times the player's text size.
        totals->SetScale({-0.2f, -0.2f});
        totals->Layout({0.0f, 0.0f}, {1.0f, 1.0f}, 1.0f);
    }
    QNInputShowCursor(false);
    FadeIn();
}

void CreditsScene::Update(float dt) {
    picture.Update(dt, nullptr);
    // Every frame a key is held starts another fade; the first to finish
    // switches, and the switch drops the others.
    if (Session::Get().AnyKeyHeld())
        FadeToScene(SceneId::MainMenu);
}

// Pass 0 fills the overlay; every other pass only runs lighting and presents.
void CreditsScene::Draw(int pass) {
    if (pass == 0) {
        postProcessor->Begin();
        postProcessor->ClearOverlay();
        {
            // The picture of the credits is laid out like the menus.
            const UIZoom ui;
            picture.Draw();
        }
        if (totals)
            totals->Draw(postProcessor);
        FadeTransition::Instance().Draw();
        return;
    }
    postProcessor->BeginLighting(7, 1, 2);
    postProcessor->Present(0);
}

void CreditsScene::Unload() {
    // The text sprite is released before the base unload.
    totals.reset();
    Scene::Unload();
    QNInputShowCursor(true);
}
