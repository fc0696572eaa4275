/*
 * Actions that take effect at once: update() ignores its progress and makes one call on the node
 * or runs a stored function. A start must have set target_ first, or update() does nothing.
 * clone() passes on the settings, not the target.
 */
#include "engine/actions.h"
#include "engine/node.h"

namespace engine {

Show* Show::create() {
    return autoreleased(new Show());
}
Show* Show::clone() const {
    return create();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}
Hide* Hide::clone() const {
    return create();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(Vec2 position) {
    return autoreleased(new Place(position));
}
Place* Place::clone() const {
    return create(position_);
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return autoreleased(new CallFunc(std::move(fn)));
}
CallFunc* CallFunc::clone() const {
    // The copy has its own std::function, but pointers it captured still lead to the same objects.
    return create(fn_);
}
void CallFunc::update(float) {
    // Calling an empty std::function throws, hence the test on fn_.
    if (target_ && fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return autoreleased(new CallFuncN(std::move(fn)));
}
CallFuncN* CallFuncN::clone() const {
    return create(fn_);
}
void CallFuncN::update(float) {
    if (target_ && fn_) fn_(target_);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}
RemoveSelf* RemoveSelf::clone() const {
    return create();
}
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(true);
}

}  // namespace engine
