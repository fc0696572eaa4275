/*
 * Delivers touches to registered delegates, targeted handlers first and standard ones after them.
 * A targeted handler is offered one touch at a time and sees its later phases only if it claimed
 * the touch when it began; a swallowing handler withholds its claimed touches from those after it.
 * What remains goes to the standard handlers as a set. Both lists are kept in priority order and
 * stay fixed while a dispatch runs, so changes asked for by a delegate are queued until it ends.
 */
#include <algorithm>
#include <set>

#include "engine/director.h"
#include "engine/touch.h"

namespace engine {

Vec2 Touch::location() const {
    return Director::instance().convertToGL(locationInView);
}

Vec2 Touch::previousLocation() const {
    return Director::instance().convertToGL(previousLocationInView);
}

namespace {

struct Handler {
    TargetedTouchDelegate* targeted = nullptr;
    StandardTouchDelegate* standard = nullptr;
    int priority = 0;
    bool swallows = false;
    std::set<int> claimed;  // ids of the touches this targeted handler took on touch-began

    // One of the two pointers is null in each handler, so without the test on d a null would match
    // them all. Plain addresses are compared: with multiple inheritance, d must be the same base
    // pointer that was added.
    bool is(const void* d) const { return d && (d == targeted || d == standard); }
};

using HandlerList = std::vector<std::unique_ptr<Handler>>;

// Lower priority first; a newcomer goes before the equals already there.
void insertByPriority(HandlerList& list, std::unique_ptr<Handler> h) {
    // With priorities 0, 5 and 5, a new 5 lands right after the 0. If no priority is as high, the
    // newcomer goes last.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const auto& other) { return other->priority >= h->priority; });
    list.insert(at, std::move(h));
}

bool contains(const HandlerList& list, const void* d) {
    return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h->is(d); });
}

// A request that can wait in the queue. The adds carry a typed pointer, while Remove and
// SetPriority carry an untyped one that is looked up in both lists.
struct Change {
    enum Kind { AddTargeted, AddStandard, Remove, RemoveAll, SetPriority } kind;
    TargetedTouchDelegate* targeted = nullptr;
    StandardTouchDelegate* standard = nullptr;
    const void* delegate = nullptr;
    int priority = 0;
    bool swallows = false;
};

}  // namespace

struct TouchDispatcher::Impl {
    HandlerList targeted;
    HandlerList standard;
    // A depth, not a flag: a delegate may start another dispatch, and the lists must stay fixed
    // until the outermost one ends.
    int dispatching = 0;
    std::vector<Change> later;  // asked for during a dispatch, applied after it

    void apply(const Change& c) {
        switch (c.kind) {
            case Change::AddTargeted:
                // A second add is ignored, so the handler keeps its first priority and swallowing;
                // setPriority() is the way to change the former.
                if (contains(targeted, c.targeted)) return;
                insertByPriority(targeted, std::make_unique<Handler>(Handler{
                                               c.targeted, nullptr, c.priority, c.swallows, {}}));
                return;
            case Change::AddStandard:
                if (contains(standard, c.standard)) return;
                insertByPriority(standard, std::make_unique<Handler>(Handler{
                                               nullptr, c.standard, c.priority, false, {}}));
                return;
            case Change::Remove:
                std::erase_if(targeted, [&](const auto& h) { return h->is(c.delegate); });
                std::erase_if(standard, [&](const auto& h) { return h->is(c.delegate); });
                return;
            case Change::RemoveAll:
                targeted.clear();
                standard.clear();
                return;
            case Change::SetPriority:
                reprioritise(targeted, c.delegate, c.priority);
                reprioritise(standard, c.delegate, c.priority);
                return;
        }
    }

    static void reprioritise(HandlerList& list, const void* d, int priority) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& h) { return h->is(d); });
        if (it == list.end()) return;
        // The handler itself is moved, so its claimed touches survive the new priority. It goes in
        // like a newcomer, ahead of its equals.
        std::unique_ptr<Handler> h = std::move(*it);
        list.erase(it);
        h->priority = priority;
        insertByPriority(list, std::move(h));
    }

    void change(const Change& c) {
        // Applying a change at once would invalidate the loops in dispatch(). A delegate removed
        // during a dispatch can therefore still be called until that dispatch ends.
        if (dispatching) {
            later.push_back(c);
        } else {
            apply(c);
        }
    }
};

TouchDispatcher::TouchDispatcher() : impl_(std::make_unique<Impl>()) {}
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* d, int priority,
                                          bool swallowsTouches) {
    if (!d) return;
    impl_->change({Change::AddTargeted, d, nullptr, nullptr, priority, swallowsTouches});
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* d, int priority) {
    if (!d) return;
    impl_->change({Change::AddStandard, nullptr, d, nullptr, priority, false});
}

void TouchDispatcher::removeDelegate(const void* d) {
    impl_->change({Change::Remove, nullptr, nullptr, d});
}

void TouchDispatcher::removeAllDelegates() {
    impl_->change({Change::RemoveAll});
}

void TouchDispatcher::setPriority(const void* d, int priority) {
    impl_->change({Change::SetPriority, nullptr, nullptr, d, priority});
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches) {
    if (!enabled_ || touches.empty()) return;
    ++impl_->dispatching;
    TouchSet remaining = touches;

    if (phase == TouchPhase::Began) {
        // A touch id starts afresh: no handler still holds an earlier touch of that id.
        for (auto& h : impl_->targeted) {
            // An id can be left over if its end never got here, for instance while enabled_ was
            // false. The handler would then get moves of a new touch it had not claimed.
            for (const Touch* t : touches) h->claimed.erase(t->id);
        }
    }

    // The lists do not change during a dispatch: changes wait in `later`.
    for (auto& h : impl_->targeted) {
        if (remaining.empty()) break;
        // Loops over a copy, because swallowing erases from remaining.
        for (Touch* touch : TouchSet(remaining)) {
            bool claimed = false;
            if (phase == TouchPhase::Began) {
                claimed = h->targeted->touchBegan(*touch);
                if (claimed) h->claimed.insert(touch->id);
            } else if (h->claimed.count(touch->id)) {
                claimed = true;
                if (phase == TouchPhase::Moved) {
                    h->targeted->touchMoved(*touch);
                } else {
                    // The claim is dropped before the callback, so it is already gone if the
                    // delegate dispatches again.
                    h->claimed.erase(touch->id);
                    if (phase == TouchPhase::Ended) {
                        h->targeted->touchEnded(*touch);
                    } else {
                        h->targeted->touchCancelled(*touch);
                    }
                }
            }
            // If touches 1 and 2 arrive and this handler claims 1, later handlers see just 2. This
            // holds for moves and ends as well, so a swallowed touch stays hidden from them
            // throughout.
            if (claimed && h->swallows) std::erase(remaining, touch);
        }
    }

    // Standard handlers have no claims: nothing is taken out between them, and no call is made
    // with an empty set.
    if (!remaining.empty()) {
        for (auto& h : impl_->standard) {
            switch (phase) {
                case TouchPhase::Began:
                    h->standard->touchesBegan(remaining);
                    break;
                case TouchPhase::Moved:
                    h->standard->touchesMoved(remaining);
                    break;
                case TouchPhase::Ended:
                    h->standard->touchesEnded(remaining);
                    break;
                case TouchPhase::Cancelled:
                    h->standard->touchesCancelled(remaining);
                    break;
            }
        }
    }

    // Queued changes are applied in the order they were asked for, so a removal followed by an add
    // leaves the delegate registered.
    if (--impl_->dispatching == 0) {
        std::vector<Change> later;
        later.swap(impl_->later);
        for (const Change& c : later) impl_->apply(c);
    }
}

}  // namespace engine
