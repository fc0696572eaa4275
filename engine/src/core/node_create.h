// The shared tail of every create(): init, then hand the new object to the pool.
#pragma once

namespace engine {

template <class T>
T* initAndAutorelease(T* object) {
    if (!object->init()) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
