#include "engine/ref.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {

std::vector<Ref*>& pending() {
    // Never destroyed: objects released at exit may still reach for the pool.
    static auto* objects = new std::vector<Ref*>();
    return *objects;
}

}  // namespace

void Ref::release() {
    assert(count_ > 0);
    if (--count_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    pending().push_back(object);
}

void AutoreleasePool::drain() {
    // What a release destroys may hand more objects to the pool; they go in the same drain.
    while (!pending().empty()) {
        std::vector<Ref*> batch;
        batch.swap(pending());
        for (Ref* object : batch) object->release();
    }
}

}  // namespace engine
