// Scene -- base of every screen; owns the scene's post-processor.
#include "scenes/Scene.h"

#include "core/Session.h"
#include "render/PostProcessor.h"

Scene::~Scene() = default;

void Scene::Load() {
    postProcessor = new PostProcessor(Session::Get().screenWidth, Session::Get().screenHeight);
}

void Scene::Unload() {
    delete postProcessor;
    postProcessor = nullptr;
}
