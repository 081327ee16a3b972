// SplashScene -- the two logos before the main menu.
#include "scenes/SplashScene.h"

#include "core/SceneRequest.h"
#include "core/Session.h"
#include "engine/QNInput.h"
#include "render/PostProcessor.h"
#include "render/Resources.h"
#include "scenes/MainMenu.h"

#include <cmath>

namespace {
// White with no opacity: the logos start invisible and Update raises their alpha.
constexpr RenderColor kInvisible{1.0f, 1.0f, 1.0f, 0.0f};
} // namespace

void SplashScene::Load() {
    Scene::Load();
    const float w = static_cast<float>(Session::Get().screenWidth);
    const float h = static_cast<float>(Session::Get().screenHeight);

    // The first logo is 0.625 of the screen width, and its height is 0.2918033 of that width.
    const float firstWidth = 0.625f * w;
    firstLogo = std::make_unique<Sprite2D>(Resources::GetQuadMesh(1),
                                           Resources::GetTexture("Brevant_WEB_RED.png", true),
                                           firstWidth, 0.2918033f * firstWidth, kInvisible);
    firstLogo->SetPosition(0.0f, 0.0f);

    // Centred like the first, and no taller than most of the screen.
    const float secondWidth = std::fmin(0.44f * w, 0.8f * h / 0.7619048f);
    secondLogo = std::make_unique<Animation2D>(
        Resources::GetQuadMeshes({2}), Resources::GetTextures({"FerrowInverted.png"}),
        Resources::BuildFrameTables({{2.0f, 0.12f}}), secondWidth, 0.7619048f * secondWidth);
    secondLogo->SetPosition(0.0f, 0.0f);
    secondLogo->tint[3] = 0.0f;

    // The phase, the timers and the skip are reset here, so each Load starts with the first
    // fade-in.
    state = 0;
    holdTimer = 0.0f;
    skipDelay = 0.0f;
    skipRequested = false;
    QNInputShowCursor(false);
}

void SplashScene::Update(float dt) {
    float& first = firstLogo->tint[3];
    float& second = secondLogo->tint[3];
    // The opacities are not clamped: a fade may end a little past 0 or 1.
    switch (state) {
    case 0:
        // At 2 per second, frames of 0.3 s take the alpha to 0.6, then to 1.2, and the second of
        // them moves to the hold.
        first += kFadeSpeed * dt;
        if (first >= 1.0f)
            state = 1;
        break;
    case 3:
        second += kFadeSpeed * dt;
        if (second >= 1.0f)
            state = 4;
        break;
    case 1:
    case 4:
        holdTimer += dt;
        // Once latched, skipRequested ends each later hold on its next frame, both the first
        // logo's and the second's.
        if (holdTimer >= kHold || skipRequested) {
            holdTimer = 0.0f;
            // One step moves a hold on to its fade-out: 1 becomes 2, and 4 becomes 5.
            ++state;
        }
        break;
    case 2:
        first -= kFadeSpeed * dt;
        if (first <= 0.0f)
            state = 3;
        break;
    case 5:
        second -= kFadeSpeed * dt;
        // No fade: the screen is already dark, and the menu fades in itself.
        if (second <= 0.0f && !menuRequested) {
            menuRequested = true;
            RequestScene(SceneId::MainMenu);
        }
        break;
    default:
        break;
    }

    firstLogo->Update(dt, nullptr);
    secondLogo->Update(dt, nullptr);
    skipDelay += dt;
    // Keys count only once more than kSkipAfter seconds have passed since Load.
    if (skipDelay > kSkipAfter)
        skipRequested = skipRequested || Session::Get().AnyKeyHeld();
}

void SplashScene::Draw(int pass) {
    if (pass == 0) {
        postProcessor->Begin();
        postProcessor->ClearOverlay();
        firstLogo->Draw();
        secondLogo->Draw();
        return;
    }
    postProcessor->BeginLighting(7, 1, 2);
    // The light pass only presents what the first pass drew.
    postProcessor->Present(0);
}
