// RoomRenderer -- a room's tile mesh, lit drawing, overlays and lights.
#include "world/RoomRenderer.h"

#include "engine/QNGraphics.h"
#include "render/LightedAnimation2D.h"
#include "render/PostProcessor.h"
#include "render/Resources.h"

namespace LevelMap {

namespace {
// Quads one mesh can stage: six vertices each.
constexpr size_t kQuadsPerMesh = kQNGfxStagingVertices / 6;
// Every vertex carries this colour, and Draw sets a white tint, so each atlas texel reaches the
// screen unchanged.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
} // namespace

RoomRenderer::~RoomRenderer() {
    FreeMeshes();
}

// FreeMeshes is called by both the destructor and Init, so a second Init releases the previous
// meshes before it builds new ones.
void RoomRenderer::FreeMeshes() {
    for (QNGfxMesh* mesh : meshes)
        QNGfxMeshFree(mesh);
    meshes.clear();
}

std::vector<TileQuad> RoomRenderer::TileQuads() const {
    std::vector<TileQuad> quads;
    // An atlas with no columns or no rows has no tiles to show, and this check also keeps the
    // divisions by columns and rows below from dividing by zero.
    if (map.tilesetColumns <= 0 || map.tilesetRows <= 0)
        return quads;
    const uint32_t atlasTiles = static_cast<uint32_t>(map.tilesetColumns * map.tilesetRows);
    const float columns = static_cast<float>(map.tilesetColumns);
    const float rows = static_cast<float>(map.tilesetRows);
    for (int32_t r = 0; r < map.height; ++r) {
        for (int32_t c = 0; c < map.width; ++c) {
            const uint32_t tileId = map.TileAt(c, r);
            // Ids are 1-based and 0 marks an empty cell. For example, with an 8x4 atlas, id 10
            // gives k=9, which is atlas column 1 and row 1, so u runs from 0.125 to 0.25 and v
            // from 0.25 to 0.5. Any id above 32 is skipped.
            if (tileId == 0 || tileId > atlasTiles)
                continue;
            const uint32_t k = tileId - 1;
            const float u0 =
                static_cast<float>(k % static_cast<uint32_t>(map.tilesetColumns)) / columns;
            const float v0 =
                static_cast<float>(k / static_cast<uint32_t>(map.tilesetColumns)) / rows;
            const float x = static_cast<float>(c);
            // Map rows grow downward while world y grows upward, so row r covers y from -r-1 to
            // -r.
            const float y = static_cast<float>(-r);
            quads.push_back(
                {x, y - 1.0f, x + 1.0f, y, u0, v0, u0 + 1.0f / columns, v0 + 1.0f / rows});
        }
    }
    return quads;
}

void RoomRenderer::Init() {
    colorTexture = Resources::GetTexture(map.terrainImage, true);
    normalTexture = Resources::GetTexture(Resources::NormalMapName(map.terrainImage), true);
    FreeMeshes();
    const std::vector<TileQuad> quads = TileQuads();
    // The quads are staged in chunks of kQuadsPerMesh, and each chunk becomes its own mesh.
    for (size_t first = 0; first < quads.size(); first += kQuadsPerMesh) {
        const size_t last = std::min(quads.size(), first + kQuadsPerMesh);
        QNGfxMeshStart();
        for (size_t i = first; i < last; ++i) {
            const TileQuad& q = quads[i];
            // Each quad is drawn as two triangles. The bottom edge y0 takes v1 because v grows
            // downward in the atlas.
            QNGfxTriAdd(q.x0, q.y0, kOpaqueWhite, q.u0, q.v1, q.x1, q.y0, kOpaqueWhite, q.u1, q.v1,
                        q.x0, q.y1, kOpaqueWhite, q.u0, q.v0);
            QNGfxTriAdd(q.x1, q.y0, kOpaqueWhite, q.u1, q.v1, q.x1, q.y1, kOpaqueWhite, q.u1, q.v0,
                        q.x0, q.y1, kOpaqueWhite, q.u0, q.v0);
        }
        // A chunk for which QNGfxMeshEnd returns null is left out of meshes.
        if (QNGfxMesh* mesh = QNGfxMeshEnd())
            meshes.push_back(mesh);
    }
}

void RoomRenderer::Draw(int mode) const {
    if (!meshes.empty()) {
        QNGfxSetTransform(contents.transform);
        QNGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
        // The DiffusePass mode selects the colour atlas; every other mode selects the normal map.
        QNGfxTextureSet(mode == LightedAnimation2D::DiffusePass ? colorTexture : normalTexture,
                        0.0f, 0.0f);
        for (const QNGfxMesh* mesh : meshes)
            QNGfxMeshDraw(mesh, 3);
    }
    // Torches, then entities, are drawn after the tiles in the same pass, so they appear over the
    // terrain.
    for (const auto& torch : contents.torches)
        torch->Draw(mode);
    for (Entity* e : contents.entities)
        e->Draw(mode);
}

void RoomRenderer::DrawOverlays() const {
    for (Entity* e : contents.entities)
        e->DrawOverlay();
}

// For example, with a 320x180 render size and the camera at (100,50), the world point (100,50)
// maps to (0.5,0.5) and (-60,50) maps to (0,0.5).
Vec2 RoomRenderer::LightPoint(Vec2 world, Vec2 cameraAt, float renderWidth, float renderHeight) {
    return {(world.x + renderWidth / 2.0f - cameraAt.x) / renderWidth,
            (world.y + renderHeight / 2.0f - cameraAt.y) / renderHeight};
}

void RoomRenderer::DrawLights(PostProcessor& postProcessor) const {
    // The render size is read from the post processor, so light points follow its resolution
    // rather than the window's.
    const float w = static_cast<float>(postProcessor.renderWidth);
    const float h = static_cast<float>(postProcessor.renderHeight);
    for (const auto& torch : contents.torches) {
        postProcessor.DrawLight(LightPoint(torch->position, contents.camera.GetPosition(), w, h),
                                torch->color, torch->range, torch->strength);
    }
}

} // namespace LevelMap
