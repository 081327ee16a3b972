// ProjectilePool.h -- the program-wide store of projectiles: shots are
// recycled rather than allocated one by one. The pool owns its idle
// projectiles and lends the others: a projectile in flight belongs to the
// room list that holds it, which gives it back by retiring it (a room that
// goes retires everything in it). The pool outlives rooms and is emptied when
// a level scene unloads, after its rooms are gone.
#pragma once

#include "entities/Entity.h"

#include <cstddef>
#include <memory>
#include <vector>

class Projectile;

class ProjectilePool {
public:
    // Lends the last idle projectile, or a new one when none is idle; reset.
    static Projectile* Acquire();
    // Takes a lent projectile back and makes it idle; it keeps its textures
    // and sounds. Giving back one that is already idle changes nothing.
    static void Release(Projectile* projectile);
    // Every projectile in `list` leaves it and comes back.
    static void ReleaseFrom(EntityList& list);
    // Deletes every idle projectile (those lent are their holders').
    static void Clear();
    // Idle projectiles, and all the pool has made that still exist.
    static size_t IdleCount();
    static size_t TotalCount();

private:
    struct Store {
        std::vector<std::unique_ptr<Projectile>> idle;
        size_t made = 0; // made and not yet deleted
    };
    static Store& Get();
};
