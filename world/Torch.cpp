// Torch -- flickering wall torches, the lights of every room.
#include "world/Torch.h"

#include "core/Session.h"
#include "render/Camera.h"
#include "render/LightedAnimation2D.h"
#include "render/ParticleSystem.h"
#include "render/Resources.h"
#include "world/RoomContents.h"
#include "world/RoomObjects.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace LevelMap {

namespace {
constexpr float kTwoPi = 6.283185f;

// The flicker draws from the run's stream for torches.
std::mt19937& Random() {
    // All torches draw from this one engine, so the order in which torches are made and updated
    // decides the values each one gets.
    return Session::Get().chance.Stream(ChanceStream::Torches).engine;
}

float Uniform(float a, float b) {
    return std::uniform_real_distribution<float>(a, b)(Random());
}
} // namespace

// The random starting phase and speed keep torches from flickering in step.
Torch::Torch(const std::string& particleName)
    : embers(std::make_unique<ParticleSystem>(particleName, true, Vec2{0.0f, 0.0f})),
      phase(Uniform(0.0f, kTwoPi)), speed(Uniform(0.5f, 1.5f)) {}

Torch::~Torch() = default;

void Torch::ReadProperties(const RoomObject& object) {
    const Vec2 size = object.size;
    color.r = object.Float("Color.R");
    color.g = object.Float("Color.G");
    color.b = object.Float("Color.B");
    baseStrength = object.Float("Strength");
    strength = baseStrength;
    baseRange = object.Float("Range");
    range = baseRange;
    const std::string image = RoomImageName(object.String("TextureName"));
    // A Frames value of 0 or less is treated as a single frame.
    const int32_t frames = std::max(object.Int("Frames"), 1);
    const std::vector<FrameTable> tables =
        Resources::BuildFrameTables({{static_cast<float>(frames), object.Float("FrameDelay")}});
    picture = std::make_unique<LightedAnimation2D>(
        std::vector<QNGfxMesh*>{Resources::GetQuadMesh(frames)},
        std::vector<QNGfxTexture*>{Resources::GetTexture(image, true)},
        std::vector<QNGfxTexture*>{Resources::GetTexture(Resources::NormalMapName(image), true)},
        tables, size.x, size.y);
    // This moves center by half the object's size, right and downward (y grows up); each call
    // moves it again.
    center += Vec2{size.x / 2.0f, -size.y / 2.0f};
    picture->SetPosition(center);
    // The light sits kLightHeight above the picture's centre, and Update keeps that offset as the
    // light wanders.
    position = center + Vec2{0.0f, kLightHeight};
    // Embers rise from the flame at the top of the picture.
    embers->PlaceAt(center + Vec2{0.0f, size.y / 4.0f});
}

void Torch::Update(float dt, Camera& camera) {
    phase += dt * speed;
    // When the phase wraps, a new speed is drawn, so the pace of the flicker changes once per
    // cycle.
    if (phase > kTwoPi) {
        phase -= kTwoPi;
        speed = Uniform(0.5f, 1.5f);
    }
    const float c = std::cos(phase);
    // Strength and range move in opposite directions. At phase 0, strength is base+0.015 and range
    // is base-0.05.
    strength = baseStrength + 0.015f * c;
    range = baseRange - 0.05f * c;
    // x follows sin(phase) and y follows cos(2*phase), so the light traces a figure eight up to 4
    // units around its resting point.
    position = {center.x + 4.0f * std::sin(phase),
                center.y + 4.0f * std::cos(2.0f * phase) + kLightHeight};
    if (picture)
        picture->Update(dt, &camera);
    // Embers are drawn in view space: keep the live ones on the world spot
    // they left when the view moves.
    embers->FollowView(camera.GetPosition());
    embers->Update(dt);
}

void Torch::Draw(int mode) {
    if (picture)
        picture->DrawPass(mode);
    // Embers draw only in the diffuse pass and add nothing to the normal pass.
    if (mode == LightedAnimation2D::DiffusePass)
        embers->Draw();
}

void Torch::ClearParticles() {
    embers->Clear();
}

} // namespace LevelMap
