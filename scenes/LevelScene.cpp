// LevelScene -- running a level: rooms, doors, the reveal, the exit.
#include "scenes/LevelScene.h"

#include "audio/Audio.h"
#include "core/Assists.h"
#include "core/SceneRequest.h"
#include "core/Session.h"
#include "core/Tween.h"
#include "engine/QNGraphics.h"
#include "engine/QNInput.h"
#include "engine/QNKeys.h"
#include "engine/QNSystem.h"
#include "entities/BottlePool.h"
#include "entities/Player.h"
#include "entities/ProjectilePool.h"
#include "render/FadeTransition.h"
#include "render/LightedAnimation2D.h"
#include "render/Particle.h"
#include "render/PostProcessor.h"
#include "render/Resources.h"
#include "render/Sprite2D.h"
#include "render/UIZoom.h"
#include "scenes/MainMenu.h"
#include "ui/ControlsPage.h"
#include "ui/InfoWindow.h"
#include "ui/ReplayBar.h"
#include "ui/SpeechLine.h"
#include "world/DailyRun.h"
#include "world/EndlessRun.h"
#include "world/LevelCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

using LevelMap::Door;
using LevelMap::Room;

namespace {
constexpr float kCursorSize = 24.0f;
constexpr RenderColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr RenderColor kAmbient{1.0f, 1.0f, 1.0f, 0.25f}; // a quarter of the unlit image
} // namespace

LevelScene::LevelScene() = default;

LevelScene::~LevelScene() = default;

void LevelScene::Load() {
    Scene::Load();
    // Targets are drawn with the view centred on the screen middle.
    QNGfxSetCamPosition(static_cast<float>(Session::Get().screenWidth) * 0.5f,
                        static_cast<float>(Session::Get().screenHeight) * 0.5f);
    cursor = std::make_unique<Sprite2D>(Resources::GetQuadMesh(1),
                                        Resources::GetTexture("cursor.png", true), kCursorSize,
                                        kCursorSize, kWhite);
    hud = std::make_unique<PlayerHUD>();
    pauseWindow = std::make_unique<PauseWindow>();
    deathWindow = std::make_unique<DeathWindow>([this] { retryAsked = true; });
    notices = std::make_unique<NoticeBoard>();
    timer = std::make_unique<TimerLine>();
    summary = std::make_unique<LevelSummary>();
    dialogues = std::make_unique<DialogueBox>();
    QNInputShowCursor(false); // the scene draws its own pointer
    FadeIn();
}

void LevelScene::Init() {
    // The level's chance starts here, before a room is built. A seeded
    // endless level plays out alike each time, as its rooms do.
    const EndlessRun& endless = EndlessRun::Current();
    std::optional<uint32_t> levelSeed;
    if (LevelCatalogue::Story().endless && (endless.seed || DailyRun::Current().active))
        levelSeed = endless.lastSeed;
    chanceSeed = Session::Get().chance.StartLevel(levelSeed);
    const int32_t start = LevelCatalogue::Story().StartRoom();
    currentRoom = Room::LoadLevel(rooms, start);
    player = currentRoom->contents.player;
    if (!player) {
        const std::string why =
            currentRoom->map.file + ", the level's first room, has no player start";
        std::fprintf(stderr, "Map %d: %s\n", start, why.c_str());
        throw std::runtime_error("Map " + std::to_string(start) + " is invalid: " + why);
    }
    RememberEntry(0);
    LoadDialogues();
    StartMusic(LevelCatalogue::Story().CurrentMusic());
    if (LevelCatalogue::Story().endless)
        hud->ShowDepth(EndlessRun::Current().depth);
}

void LevelScene::LoadDialogues() {
    for (const auto& entry : rooms) {
        for (int32_t number : entry.second->map.dialogs)
            dialogues->Load(std::to_string(number));
    }
}

void LevelScene::StartMusic(const std::string& file) {
    music = Audio::GetSound(file, true);
    music.SetLoop();
    music.SetVolume(kMusicVolume);
    music.Play();
}

void LevelScene::UpdateCursor(float dt) {
    const Vec2 pointer = Session::Get().CursorToUI();
    // The image's top-left corner sits on the pointer.
    cursor->SetPosition(pointer.x + kCursorSize / 2.0f, pointer.y - kCursorSize / 2.0f);
    cursor->Update(dt, nullptr);
    cursor->tint[3] = (Session::Get().gamePad.deviceKind == PadNone || paused) ? 1.0f : 0.0f;
}

void LevelScene::Update(float dt) {
    UpdateCursor(dt);
    if (gQNSysAppActive == 0)
        PauseForFocusLoss();
    // The pause opens at normal speed: in slow motion it gives time back
    // first. Once Blade has died the death window is the only one.
    bool pausing = false;
    // An open character window is closed by the pause key first.
    if (Session::Get().Triggered(Action::Pause) && !ControlsCapturing() &&
        !deathWindow->Showing() && (paused || !InfoWindow::CloseAllOpen())) {
        if (player && !(Session::Get().timeScale > 0.99f))
            player->ReturnToNormalTime();
        pauseWindow->PauseKey(paused);
        pausing = paused;
    }
    pauseWindow->Update(dt);
    deathWindow->Update(dt);
    notices->Update(dt);
    // Once per death: a second press while the window closes brings
    // nothing back twice.
    if (retryAsked) {
        retryAsked = false;
        if (deathShown)
            TryAgain();
    }
    // Play stops in the frame the pause is asked for and stays paused until
    // the window has started closing ("Resume " only closes it), and while
    // the game window is in the background.
    paused = pausing || pauseWindow->Showing() || gQNSysAppActive == 0;
    if (paused)
        return;

    WatchRoomFile(dt);
    levelTime += dt;
    dialogues->Update(dt);
    if (player && !player->frozen && !player->IsDead() && !nextRoom && !leaving) {
        if (Door* door = currentRoom->contents.FindCrossedDoor(*player)) {
            if (door->target == 0)
                EndLevel();
            else
                EnterDoor(*door);
        }
    }
    // During a transition both rooms play on.
    currentRoom->Update(dt, this);
    if (nextRoom)
        nextRoom->Update(dt, this);

    hud->Update(dt);
    postProcessor->sampleX += 0.004f;
    if (postProcessor->sampleX > 1.0f)
        postProcessor->sampleX -= 1.0f;
    // Slow motion makes the picture waver (gently with flashes reduced); a
    // hurried conversation does not.
    postProcessor->strength = std::max(0.0f, 1.0f - Session::Get().timeScale) * 0.0075f *
                              FlashShare(CurrentChoices().comfort);
    if (!deathShown && player && player->state == PlayerDead) {
        deathWindow->Show();
        deathShown = true;
        ++tally.deaths;
    }
    music.Update(dt);
    timer->Update(static_cast<TimerShown>(Session::Get().timer), levelTime,
                  RunSecondsBefore() + levelTime);
    summary->Update(dt);
    if (summaryLeft > 0.0f) {
        summaryLeft -= dt;
        if (summaryLeft <= 0.0f)
            LeaveLevel();
    }
}

double LevelScene::RunSecondsBefore() const {
    const LevelCatalogue& levels = LevelCatalogue::Story();
    return levels.endless ? EndlessRun::Current().tally.seconds : levels.records.run.seconds;
}

int32_t LevelScene::DefeatedEnemies() const {
    int32_t defeated = 0;
    for (const auto& room : rooms) {
        for (const Entity* e : room.second->contents.entities)
            defeated += e->kind == KindEnemy && e->health <= 0.0f ? 1 : 0;
    }
    return defeated;
}

LevelTally LevelScene::Tally() const {
    LevelTally now = tally;
    now.seconds = levelTime;
    now.kills = DefeatedEnemies();
    return now;
}

void LevelScene::PauseForFocusLoss() {
    // The game never plays on unseen: a window in the background pauses,
    // even in slow motion, which ends so that the menu opens at its pace.
    if (paused || pauseWindow->Showing() || deathWindow->Showing() || leaving)
        return;
    if (player)
        player->ReturnToNormalTime();
    paused = true;
    pauseWindow->Show();
}

void LevelScene::EnterDoor(Door& door) {
    nextRoom = FindRoom(door.target);
    if (!nextRoom || !player)
        return;
    revealRadius = 0.0f;
    player->frozen = true;
    player->OnRoomExit();
    player->frozenPosition = player->GetPosition();
    currentRoom->contents.camera.mode = Camera::FollowFast;
    nextRoom->contents.camera.mode = Camera::FollowFast;
    const float invisible[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    AddColorTween(player->frozenTint.data(), invisible, 0, nullptr, kWalkSeconds);
    for (Entity* e : currentRoom->contents.entities)
        e->OnRoomExit();
    for (auto& torch : currentRoom->contents.torches)
        torch->ClearParticles();
    // The player walks out through the door, the way the door's entry line
    // would have brought it in.
    const Vec2 out = player->frozenPosition - (door.entryLine.end - door.entryLine.start);
    AddVec2Tween(
        &player->frozenPosition.x, out.x, out.y, 0, [this, &door] { WalkEnd(&door); },
        kWalkSeconds);
}

void LevelScene::WalkEnd(Door* crossed) {
    Door* entered = currentRoom->MovePlayerTo(*nextRoom);
    if (!entered) {
        // Nowhere to come in: Blade steps back into the room it left.
        player->frozenPosition = crossed->entryLine.end;
        FinishTransition(nullptr);
        return;
    }
    revealOrigin = {0.5f, 0.5f};
    revealRadius = 0.0f;
    AddFloatTween(
        &revealRadius, 1.0f, 0, [this, entered] { FinishTransition(entered); }, kWalkSeconds);
    const float visible[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    AddColorTween(player->frozenTint.data(), visible, 0, nullptr, kWalkSeconds);
    AddVec2Tween(&player->frozenPosition.x, entered->entryLine.end.x, entered->entryLine.end.y, 0,
                 nullptr, kWalkSeconds);
    if (!entered->audio.empty() && entered->audioState == LevelMap::DoorMusicWaiting) {
        entered->audioState = LevelMap::DoorMusicStarted;
        const std::string track = entered->audio;
        AddFloatTween(
            &music.volume, 0.0f, 1,
            [this, track] {
                music.channel.Stop();
                StartMusic(track);
            },
            kMusicFadeSeconds);
    }
}

void LevelScene::FinishTransition(Door* entered) {
    currentRoom->contents.camera.mode = Camera::FollowSlow;
    if (nextRoom)
        nextRoom->contents.camera.mode = Camera::FollowSlow;
    player->frozen = false;
    player->frozenTint = {1.0f, 1.0f, 1.0f, 1.0f};
    if (!entered) {
        player->SetPosition(player->frozenPosition);
        nextRoom = nullptr;
        return;
    }
    currentRoom = nextRoom;
    nextRoom = nullptr;
    RememberEntry(entered->target);
    // The conversation of the door the player came in by.
    switch (entered->enterDialogTrigger) {
    case LevelMap::DialogAlways:
        StartDialogue(entered->enterDialog);
        break;
    case LevelMap::DialogWhileEnemy:
        if (currentRoom->contents.HasLivingEnemy())
            StartDialogue(entered->enterDialog);
        break;
    case LevelMap::DialogOnce:
        entered->enterDialogTrigger = LevelMap::DialogUsed;
        StartDialogue(entered->enterDialog);
        break;
    default:
        break;
    }
}

void LevelScene::StartDialogue(int32_t number) {
    if (!dialogues)
        return;
    heard.insert(number);
    dialogues->Start(std::to_string(number));
}

void LevelScene::RememberEntry(int32_t cameFrom) {
    entry.room = currentRoom->map.id;
    entry.cameFrom = cameFrom;
    entry.at = player->GetPosition();
    entry.health = player->health;
    entry.special = player->special;
}

void LevelScene::CancelTransition() {
    RemoveFloatTweens(&revealRadius);
    revealRadius = 0.0f;
    currentRoom->contents.camera.mode = Camera::FollowSlow;
    if (nextRoom)
        nextRoom->contents.camera.mode = Camera::FollowSlow;
    nextRoom = nullptr;
}

void LevelScene::TryAgain() {
    Room* holder = player ? FindRoom(player->roomId) : nullptr;
    Room* tried = FindRoom(entry.room);
    if (!holder || !tried)
        return;
    CancelTransition();
    // The fallen Blade goes; a new one takes his place.
    const std::unique_ptr<Player> fallen(player);
    RemoveVec2Tweens(&fallen->frozenPosition.x);
    RemoveColorTweens(fallen->frozenTint.data());
    fallen->ReturnToNormalTime();
    auto& held = holder->contents.entities;
    held.erase(std::remove(held.begin(), held.end(), fallen.get()), held.end());
    holder->contents.player = nullptr;

    // A room he has cleared stays cleared, even when he falls in it
    // afterwards; any other comes back as it was before he first came in.
    std::unique_ptr<Room> fresh = tried->contents.HasLivingEnemy() ? tried->Afresh(heard) : nullptr;
    Room& room = fresh ? *fresh : *tried;
    Player* blade = room.contents.player;
    if (!blade) {
        blade = new Player(entry.room);
        room.contents.entities.push_back(blade);
        room.contents.player = blade;
    }
    const Door* door = entry.cameFrom != 0 ? room.DoorTo(entry.cameFrom) : nullptr;
    const Vec2 at = door ? door->entryLine.end : entry.at;
    blade->SetPosition(at);
    blade->frozenPosition = at;
    blade->health = entry.health;
    blade->special = entry.special;
    room.contents.PlaceCameraAt(at);
    if (fresh) {
        tried->contents.ReleaseProjectiles();
        // The tried room and everything in it go with the old copy.
        rooms[entry.room] = std::move(fresh);
    }
    currentRoom = FindRoom(entry.room);
    player = blade;
    for (auto& other : rooms)
        other.second->contents.ReplacePlayer(fallen.get(), blade);
    ShowHealth(blade->health);
    ShowSpecial(blade->special);
    deathShown = false;
    ++tries;
    // The room comes back out of black.
    FadeTransition::Instance().color[3] = 1.0f;
    FadeIn();
}

bool LevelScene::DialogueRunning() const {
    return dialogues && dialogues->Running();
}

CharacterWindow* LevelScene::MakeWindow(const std::string& type, Vec2 size) {
    return new InfoWindow(type, size, postProcessor);
}

void LevelScene::EndLevel() {
    leaving = true;
    LevelCatalogue& levels = LevelCatalogue::Story();
    // The level's time stops at the door; the summary shows a moment, then
    // the level fades out. Blade may still walk while it shows.
    if (levels.endless) {
        EndlessRun& endless = EndlessRun::Current();
        LevelTally level = Tally();
        level.levels = 1;
        endless.tally.Add(level);
        LevelSplit split;
        split.level = level;
        split.total = endless.tally.seconds;
        DailyRun::Current().LevelCleared(endless.depth + 1, endless.tally);
        summary->Show("Depth " + std::to_string(endless.depth + 1), split, false);
    } else {
        // The save is written by the move to the next level.
        const LevelSplit split = levels.records.FinishLevel(levels.currentLevel, Tally(), false);
        if (split.newBest)
            KeepRecordingAs("best/level" + std::to_string(levels.currentLevel + 1) + ".qvr");
        summary->Show("Level " + std::to_string(levels.currentLevel + 1), split, true);
    }
    summaryLeft = kSummarySeconds;
}

void LevelScene::StoryOver() {
    LevelCatalogue& levels = LevelCatalogue::Story();
    if (levels.endless)
        return;
    const LevelSplit split = levels.records.FinishLevel(levels.currentLevel, Tally(), true);
    if (split.newBest)
        KeepRecordingAs("best/level" + std::to_string(levels.currentLevel + 1) + ".qvr");
    levels.Save();
}

void LevelScene::LeaveLevel() {
    AddFloatTween(
        &FadeTransition::Instance().color[3], 1.2f, 1,
        [] {
            LevelCatalogue& levels = LevelCatalogue::Story();
            if (levels.endless) {
                // A fresh set of rooms, one level deeper; when they cannot
                // be written the run ends in the menu.
                std::string error;
                if (EndlessRun::Current().Advance(error)) {
                    RequestScene(SceneId::Level);
                } else {
                    levels.endless = false;
                    RequestScene(SceneId::MainMenu);
                }
            } else if (levels.AdvanceToNextLevel()) {
                RequestScene(SceneId::Level);
            } else {
                // The story is over: back to the main menu.
                RequestScene(SceneId::MainMenu);
            }
        },
        0.5f);
}

void LevelScene::Draw(int pass) {
    PostProcessor& pp = *postProcessor;
    if (pass == LightedAnimation2D::DiffusePass) {
        pp.Begin();
        pp.ClearDiffuse(1);
        currentRoom->renderer.Draw(LightedAnimation2D::DiffusePass);
        if (nextRoom) {
            pp.ClearDiffuse(3);
            nextRoom->renderer.Draw(LightedAnimation2D::DiffusePass);
        }
        return;
    }
    pp.ClearNormals(2);
    currentRoom->renderer.Draw(LightedAnimation2D::NormalPass);
    if (nextRoom) {
        pp.ClearNormals(4);
        nextRoom->renderer.Draw(LightedAnimation2D::NormalPass);
    }

    // The unlit overlay: entities' overlays, then the pointer and the fade.
    pp.ClearOverlay();
    QNGfxSetRenderMode(QN_RENDER_TEXTURE);
    currentRoom->renderer.DrawOverlays();
    if (nextRoom)
        nextRoom->renderer.DrawOverlays();
    QNGfxSetRenderMode(QN_RENDER_TEXTURE);
    {
        const UIZoom ui;
        dialogues->Draw(postProcessor);
        QNGfxSetRenderMode(QN_RENDER_TEXTURE);
        hud->Draw();
        hud->DrawText(postProcessor);
        pauseWindow->Draw(postProcessor);
        deathWindow->Draw(postProcessor);
        notices->Draw(postProcessor);
        timer->Draw(postProcessor);
        summary->Draw(postProcessor);
        ReplayBar::Draw(postProcessor); // a watched recording's controls
        cursor->Draw();
    }
    FadeTransition::Instance().Draw();
    QNGfxSetRenderMode(QN_RENDER_TEXTURE);

    pp.BeginLighting(5, 1, 2);
    currentRoom->renderer.DrawLights(pp);
    pp.Composite(5, 1, kAmbient);
    // The lit room stays in the light sum unless the reveal needs the sum
    // for the next room.
    int lit = 5;
    if (nextRoom) {
        pp.SelectAttachment(6);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        pp.Composite(6, 5, kWhite);
        pp.BeginLighting(5, 3, 4);
        nextRoom->renderer.DrawLights(pp);
        pp.Composite(5, 3, kAmbient);
        pp.Radial(revealOrigin, revealRadius);
        lit = 6;
    }
    pp.FinishLitFrame(lit);
}

void LevelScene::Unload() {
    nextRoom = nullptr;
    currentRoom = nullptr;
    player = nullptr;
    rooms.clear();
    // The rooms gave the shots still in flight back; the pool deletes them.
    ProjectilePool::Clear();
    cursor.reset();
    hud.reset();
    pauseWindow.reset();
    deathWindow.reset();
    notices.reset();
    timer.reset();
    summary.reset();
    // The conversations give their lines back before the pools empty.
    dialogues.reset();
    SpeechLinePool::Clear();
    BottlePool::Clear();
    ParticlePoolClear();
    Scene::Unload();
    QNInputShowCursor(true);
}

void LevelScene::ShowHealth(float health) {
    // A try again gives health back: only a drop is damage.
    if (shownHealth >= 0.0f && health < shownHealth)
        tally.damage += shownHealth - health;
    shownHealth = health;
    if (hud)
        hud->ShowHealth(health);
}

void LevelScene::ShowSpecial(float special) {
    if (hud)
        hud->ShowSpecial(special);
}

void LevelScene::ShowDashCost(bool aiming) {
    if (hud)
        hud->ShowDashCost(aiming);
}

void LevelScene::ShakeView(int32_t roomId, float trauma) {
    if (LevelMap::Room* room = FindRoom(roomId))
        room->contents.camera.AddTrauma(trauma);
}

LevelMap::Room* LevelScene::FindRoom(int32_t roomNumber) const {
    const auto found = rooms.find(roomNumber);
    return found == rooms.end() ? nullptr : found->second.get();
}

EntityList* LevelScene::RoomEntities(int32_t roomId) {
    Room* room = FindRoom(roomId);
    return room ? &room->contents.entities : nullptr;
}

Vec2 LevelScene::CursorInRoom(int32_t roomId) const {
    const Vec2 screen = Session::Get().CursorToScreen();
    const Room* room = FindRoom(roomId);
    return room ? screen + room->contents.camera.GetPosition() : screen;
}

LevelMap::WallHit LevelScene::Raycast(int32_t roomId, Vec2 a, Vec2 b) const {
    const Room* room = FindRoom(roomId);
    if (!room)
        return {b, false};
    return room->pathing.Raycast(a, b);
}

bool LevelScene::IsWalkable(int32_t roomId, Vec2 point) const {
    const Room* room = FindRoom(roomId);
    return room && room->pathing.IsWalkable(point);
}

LevelMap::WallHit LevelScene::ResolveWalls(int32_t roomId, const Circle2D& body) const {
    const Room* room = FindRoom(roomId);
    return room ? room->pathing.ResolveWalls(body) : LevelMap::WallHit{};
}

void LevelScene::FindPath(int32_t roomId, std::deque<Vec2>& path, const Collider2D* mover,
                          Vec2 start, Vec2 goal) {
    // The room's search adds to what it is given: the old path goes first.
    path.clear();
    if (Room* room = FindRoom(roomId))
        room->pathing.FindPath(path, mover, start, goal);
}
