// Intrusive reference counting with one autorelease pool drained once per tick.
#pragma once

#include <utility>

namespace engine {

class Ref {
public:
    // Counting
    void retain() { ++count_; }
    void release();      // deletes at zero
    Ref* autorelease();  // released when the pool drains at the end of the tick
    int referenceCount() const { return count_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    int count_ = 1;
};

// The pool the director drains at the end of every tick.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object);  // takes over one reference
    void drain();           // releases everything added so far
};

// Owning handle for code outside the node tree (tests, caches, pending scenes).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    explicit RefPtr(T* p) : p_(p) {  // takes a reference of its own
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    RefPtr& operator=(RefPtr o) {
        std::swap(p_, o.p_);
        return *this;
    }
    ~RefPtr() {
        if (p_) p_->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// The one create pattern: construct with new and hand the object over here, naming its set-up
// step and the step's arguments if it has one (autoreleased(new Sprite(), &Sprite::init)).
// A step that returns false releases the object again and gives null; otherwise the pool takes
// the object's first reference until the end of the tick.
template <class T, class... SetUp>
T* autoreleased(T* object, SetUp&&... setUp) {
    if constexpr (sizeof...(SetUp) > 0) {
        const bool ready = [object](auto step, auto&&... args) {
            return (object->*step)(std::forward<decltype(args)>(args)...);
        }(std::forward<SetUp>(setUp)...);
        if (!ready) {
            object->release();
            return nullptr;
        }
    }
    object->autorelease();
    return object;
}

}  // namespace engine
