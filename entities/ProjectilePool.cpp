// ProjectilePool -- the idle projectiles, and the lending of them.
#include "entities/ProjectilePool.h"

#include "entities/Projectile.h"

#include <algorithm>

// A function-local static: built on the first call, shared by every caller afterwards, and kept
// until the program ends.
ProjectilePool::Store& ProjectilePool::Get() {
    static Store store;
    return store;
}

Projectile* ProjectilePool::Acquire() {
    Store& store = Get();
    std::unique_ptr<Projectile> p;
    if (store.idle.empty()) {
        p = std::make_unique<Projectile>();
        // `made` counts only creations; reuse from `idle` leaves it unchanged.
        ++store.made;
    } else {
        p = std::move(store.idle.back());
        store.idle.pop_back();
    }
    // Cleared before Reset so that a later Release of this projectile is accepted again.
    p->pooled = false;
    p->Reset();
    // Ownership passes to the caller; the pool holds nothing for a lent projectile.
    return p.release();
}

void ProjectilePool::Release(Projectile* projectile) {
    // The `pooled` flag keeps a second release from putting the same projectile into `idle` twice.
    if (projectile == nullptr || projectile->pooled)
        return;
    projectile->pooled = true;
    Get().idle.emplace_back(projectile);
}

void ProjectilePool::ReleaseFrom(EntityList& list) {
    // Non-projectiles keep their order at the front; every projectile ends up in the tail from
    // `shots` on.
    const auto shots = std::stable_partition(list.begin(), list.end(), [](Entity* e) {
        return dynamic_cast<Projectile*>(e) == nullptr;
    });
    // Copied out and erased first, so the list no longer holds them when Retire runs.
    EntityList leaving(shots, list.end());
    list.erase(shots, list.end());
    for (Entity* shot : leaving)
        shot->Retire();
}

void ProjectilePool::Clear() {
    Store& store = Get();
    // Clamped so `made` cannot wrap below zero: made 3 with 5 idle gives 0.
    store.made -= std::min(store.made, store.idle.size());
    store.idle.clear();
    store.idle.shrink_to_fit();
}

size_t ProjectilePool::IdleCount() {
    return Get().idle.size();
}

size_t ProjectilePool::TotalCount() {
    return Get().made;
}
