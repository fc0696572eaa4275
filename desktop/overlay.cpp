/*
 * Keeps the state of the host's panels, draws them with cairo and Pango into a pixel buffer, and
 * decides which presses they take. Setters change the state under the mutex and raise changed_;
 * takeChanged reports that once, and paint then renders the whole frame. paint and press both take
 * their boxes from layout(), so what is drawn and what can be pressed agree. Both also rank the
 * panels alike: the ad over the share card, and that over messages and badges. The private helpers
 * layout, newQuestion and changed take no lock, because their callers already hold the mutex,
 * which is not recursive.
 */
#include "overlay.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>

namespace desktop {
namespace {

constexpr double kAdSeconds = 1.0;

struct Colour {
    double r, g, b, a = 1;
};
constexpr Colour kPurple{0.45, 0.25, 0.62};
constexpr Colour kPink{0.91, 0.35, 0.61};
constexpr Colour kWhite{1, 1, 1};
constexpr Colour kInk{0.2, 0.15, 0.25};
constexpr Colour kShade{0, 0, 0, 0.55};

void setColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Draws four quarter circles clockwise from the top right; cairo joins one arc to the next with a
// straight line, which makes the sides. The new sub-path keeps a line from an earlier current
// point out of the shape. r should be at most half the shorter side: a 48 by 48 box with r 24 is a
// full circle.
void roundedBox(cairo_t* cr, double x, double y, double w, double h, double r, Colour fill) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -G_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, G_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, G_PI / 2, G_PI);
    cairo_arc(cr, x + r, y + r, r, G_PI, 3 * G_PI / 2);
    cairo_close_path(cr);
    setColour(cr, fill);
    cairo_fill(cr);
}

// Centred lines wrapped at width w, the first at y; with a height h, centred in it too.
void text(cairo_t* cr, PangoFontMap* fonts, const std::string& s, const char* font, double x,
          double y, double w, Colour colour, double h = 0) {
    PangoContext* context = pango_font_map_create_context(fonts);
    pango_cairo_update_context(cr, context);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    // Pango counts in 1/1024 of a pixel, so a width of 176 becomes 180224. Centre alignment needs
    // this width to centre against.
    pango_layout_set_width(layout, int(w * PANGO_SCALE));
    // A word is split only when it does not fit a line by itself, as a long picture path may not.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, s.c_str(), -1);
    if (h > 0) {
        PangoRectangle ink;
        pango_layout_get_pixel_extents(layout, &ink, nullptr);
        // Centres the visible marks, not the line box. With h 30, ink height 10 and ink.y 5, y
        // moves by 10 - 5 = 5 and the marks fill pixels 10 to 20 of the box.
        y += (h - ink.height) / 2 - ink.y;
    }
    setColour(cr, colour);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(description);
    g_object_unref(layout);
    g_object_unref(context);
}

}  // namespace

// Boxes in frame pixels, worked out afresh from the current size on each use, so a resize leaves
// nothing stale.
struct Overlay::Layout {
    Rect moreGames, homePopup, message, card, close, answers[3], cancel, ok;
};

// The clock seeds the generator so that the questions differ from run to run. The font map starts
// with one reference, which the destructor drops.
Overlay::Overlay(int width, int height)
    : width_(width),
      height_(height),
      questions_(unsigned(std::chrono::steady_clock::now().time_since_epoch().count())),
      fonts_(pango_cairo_font_map_new()) {}

Overlay::~Overlay() {
    g_object_unref(fonts_);
}

void Overlay::resize(int width, int height) {
    std::lock_guard lock(mutex_);
    // An unchanged size must not raise changed_, or each repeated call would cause a needless
    // repaint.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    changed();
}

int Overlay::width() const {
    std::lock_guard lock(mutex_);
    return width_;
}

int Overlay::height() const {
    std::lock_guard lock(mutex_);
    return height_;
}

// Boxes keep their sizes and only move with the frame's centre. At 1024x768 the badges start at x
// 332 and 516, and the card covers 192,184 to 832,584. Call with the mutex held.
Overlay::Layout Overlay::layout() const {
    Layout l;
    const float w = float(width_), h = float(height_);
    // Side by side at the top centre, where the game's screens keep only decoration.
    const float badgeW = 176, badgeH = 30, gap = 8, top = 8;
    l.moreGames = {w / 2 - gap / 2 - badgeW, top, badgeW, badgeH};
    l.homePopup = {w / 2 + gap / 2, top, badgeW, badgeH};
    l.message = {w / 2 - 260, 70, 520, 120};
    l.card = {w / 2 - 320, h / 2 - 200, 640, 400};
    l.close = {l.card.x + l.card.w - 64, l.card.y + 16, 48, 48};
    // Three boxes of 130 at steps of 160 span 450, which leaves 95 on either side of the 640 wide
    // card.
    for (int i = 0; i < 3; ++i)
        l.answers[i] = {l.card.x + 95 + float(i) * 160, l.card.y + 200, 130, 70};
    l.cancel = {l.card.x + l.card.w / 2 - 80, l.card.y + l.card.h - 80, 160, 52};
    // The two buttons can share a place because Gate and Saved are never shown together.
    l.ok = l.cancel;
    return l;
}

void Overlay::setMoreGamesButton(bool shown) {
    std::lock_guard lock(mutex_);
    moreGames_ = shown;
    changed();
}

void Overlay::setHomeScreenPopup(bool shown) {
    std::lock_guard lock(mutex_);
    homePopup_ = shown;
    changed();
}

// A second call restarts the countdown. The share state is left alone, so an open share card comes
// back once the ad closes.
void Overlay::showFullScreenAd() {
    std::lock_guard lock(mutex_);
    adLeft_ = kAdSeconds;
    changed();
}

// Always starts at the gate with a fresh question, even when a share card is already open; the
// earlier path is replaced.
void Overlay::showShareSheet(const std::string& picturePath) {
    std::lock_guard lock(mutex_);
    picturePath_ = picturePath;
    share_ = Share::Gate;
    newQuestion();
    changed();
}

void Overlay::showMessage(const std::string& title, const std::string& message) {
    std::lock_guard lock(mutex_);
    // Messages queue up: the front one is shown until it is pressed away.
    messages_.emplace_back(title, message);
    changed();
}

// A product of two numbers from 6 to 9: easy for a grown-up, not for a small child.
void Overlay::newQuestion() {
    std::uniform_int_distribution<int> factor(6, 9), slot(0, 2);
    factorA_ = factor(questions_);
    factorB_ = factor(questions_);
    const int right = factorA_ * factorB_;
    // For 7 x 8 the answers are 56, 63 (7 x 9) and 48 (6 x 8). One lies above and one below the
    // right answer, so the three always differ.
    const int wrong[2] = {right + factorA_, right - factorB_};
    const int at = slot(questions_);
    // w moves on only when a wrong answer is placed: with at = 1 the example reads 63, 56, 48.
    for (int i = 0, w = 0; i < 3; ++i) answers_[i] = i == at ? right : wrong[w++];
}

void Overlay::advance(double seconds) {
    std::lock_guard lock(mutex_);
    // Returning early when no ad is up keeps changed_ from being raised on every tick.
    if (adLeft_ <= 0) return;
    adLeft_ -= seconds;
    // True only on the tick that crosses zero: 1.0 less 0.6 leaves 0.4, and another 0.6 gives -0.2
    // and one repaint. The remainder may stay negative, so tests compare with 0 by sign.
    if (adLeft_ <= 0) changed();
}

// Asks the panels from the top down. While a card is up every press returns true, even beside the
// card, so nothing reaches the game under the shade.
bool Overlay::press(float x, float y) {
    std::lock_guard lock(mutex_);
    const Layout l = layout();
    if (adLeft_ > 0) {
        if (l.close.contains(x, y)) {
            adLeft_ = 0;
            changed();
        }
        return true;
    }
    if (share_ == Share::Gate) {
        for (int i = 0; i < 3; ++i) {
            if (!l.answers[i].contains(x, y)) continue;
            // One try only: a wrong answer closes the card, and sharing must be asked for again.
            // The answer and cancel boxes do not overlap, so a press acts on one of them at most
            // and the loop needs no break.
            share_ = answers_[i] == factorA_ * factorB_ ? Share::Saved : Share::None;
            changed();
        }
        if (l.cancel.contains(x, y)) {
            share_ = Share::None;
            changed();
        }
        return true;
    }
    if (share_ == Share::Saved) {
        if (l.ok.contains(x, y)) {
            share_ = Share::None;
            changed();
        }
        return true;
    }
    // Only the message box itself takes the press; around it the game stays playable. The badges
    // are never tested, so presses on them go to the game too.
    if (!messages_.empty() && l.message.contains(x, y)) {
        messages_.pop_front();
        changed();
        return true;
    }
    return false;
}

// Must name every panel that paint can draw; one left out here would count as nothing to draw.
bool Overlay::isEmpty() const {
    std::lock_guard lock(mutex_);
    return !moreGames_ && !homePopup_ && adLeft_ <= 0 && share_ == Share::None && messages_.empty();
}

// Reads and clears under one lock, so a change from another thread is not lost. One that arrives
// between this and paint is painted at once and costs a second repaint.
bool Overlay::takeChanged() {
    std::lock_guard lock(mutex_);
    const bool was = changed_;
    changed_ = false;
    return was;
}

// Holds the lock throughout, so size and state cannot shift halfway. Draws from back to front and
// leaves changed_ as it is.
void Overlay::paint(std::vector<uint32_t>& argb) const {
    std::lock_guard lock(mutex_);
    const Layout l = layout();
    // A new image surface starts fully transparent; pixels nobody draws on keep alpha 0 and let
    // the game show through.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cairo_t* cr = cairo_create(surface);

    if (moreGames_) {
        roundedBox(cr, l.moreGames.x, l.moreGames.y, l.moreGames.w, l.moreGames.h, 15, kPurple);
        text(cr, fonts_, "More games", "Sans Bold 12", l.moreGames.x, l.moreGames.y, l.moreGames.w,
             kWhite, l.moreGames.h);
    }
    if (homePopup_) {
        roundedBox(cr, l.homePopup.x, l.homePopup.y, l.homePopup.w, l.homePopup.h, 15, kPink);
        text(cr, fonts_, "Home-screen popup", "Sans Bold 12", l.homePopup.x, l.homePopup.y,
             l.homePopup.w, kWhite, l.homePopup.h);
    }
    if (!messages_.empty()) {
        const auto& [title, message] = messages_.front();
        roundedBox(cr, l.message.x, l.message.y, l.message.w, l.message.h, 14, kWhite);
        text(cr, fonts_, title, "Sans Bold 17", l.message.x + 16, l.message.y + 14,
             l.message.w - 32, kPurple);
        text(cr, fonts_, message, "Sans 14", l.message.x + 16, l.message.y + 46, l.message.w - 32,
             kInk);
        // The count leaves out the message on show: three in the queue read "OK (2 more)".
        text(cr, fonts_,
             messages_.size() > 1 ? "OK (" + std::to_string(messages_.size() - 1) + " more)"
                                  : std::string("OK"),
             "Sans Bold 12", l.message.x + 16, l.message.y + l.message.h - 26, l.message.w - 32,
             kPink);
    }

    // The ad and the share steps use the same card, and the ad wins when both are active. The
    // shade is painted after badges and messages so that it dims them too.
    const bool card = adLeft_ > 0 || share_ != Share::None;
    if (card) {
        setColour(cr, kShade);
        cairo_paint(cr);
        roundedBox(cr, l.card.x, l.card.y, l.card.w, l.card.h, 24, adLeft_ > 0 ? kPurple : kWhite);
    }
    const float inner = l.card.w - 80;
    if (adLeft_ > 0) {
        text(cr, fonts_, "Advertisement", "Sans Bold 40", l.card.x + 40, l.card.y + 120, inner,
             kWhite);
        text(cr, fonts_, "On a phone, a full-screen ad plays here.", "Sans 18", l.card.x + 40,
             l.card.y + 200, inner, kWhite);
        roundedBox(cr, l.close.x, l.close.y, l.close.w, l.close.h, 24, kWhite);
        text(cr, fonts_, "\u2715", "Sans Bold 20", l.close.x, l.close.y, l.close.w, kPurple,
             l.close.h);
    } else if (share_ == Share::Gate) {
        text(cr, fonts_, "Ask a grown-up", "Sans Bold 32", l.card.x + 40, l.card.y + 40, inner,
             kPurple);
        text(cr, fonts_,
             "To share the picture, answer: what is " + std::to_string(factorA_) + " \u00d7 " +
                 std::to_string(factorB_) + "?",
             "Sans 19", l.card.x + 40, l.card.y + 110, inner, kInk);
        for (int i = 0; i < 3; ++i) {
            const Rect& a = l.answers[i];
            roundedBox(cr, a.x, a.y, a.w, a.h, 16, kPink);
            text(cr, fonts_, std::to_string(answers_[i]), "Sans Bold 26", a.x, a.y, a.w, kWhite,
                 a.h);
        }
        roundedBox(cr, l.cancel.x, l.cancel.y, l.cancel.w, l.cancel.h, 26, kPurple);
        text(cr, fonts_, "Cancel", "Sans Bold 17", l.cancel.x, l.cancel.y, l.cancel.w, kWhite,
             l.cancel.h);
    } else if (share_ == Share::Saved) {
        text(cr, fonts_, "Picture saved", "Sans Bold 32", l.card.x + 40, l.card.y + 40, inner,
             kPurple);
        text(cr, fonts_, "The share sheet would offer this picture:", "Sans 17", l.card.x + 40,
             l.card.y + 110, inner, kInk);
        text(cr, fonts_, picturePath_, "Monospace 14", l.card.x + 40, l.card.y + 160, inner, kInk);
        roundedBox(cr, l.ok.x, l.ok.y, l.ok.w, l.ok.h, 26, kPurple);
        text(cr, fonts_, "OK", "Sans Bold 17", l.ok.x, l.ok.y, l.ok.w, kWhite, l.ok.h);
    }

    cairo_destroy(cr);
    // Cairo asks for a flush before its pixels are read directly, as drawing may still be pending.
    cairo_surface_flush(surface);

    // Cairo keeps premultiplied pixels; the window blends straight ones.
    argb.assign(size_t(width_) * size_t(height_), 0);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height_; ++y) {
        // The stride is in bytes and may exceed width * 4, so rows are found by stride and not by
        // pixel count.
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // The buffer is already zero here, and going on would divide by zero.
            if (a == 0) continue;
            // Undoes the premultiplying: a stored 64 at alpha 128 becomes 64 * 255 / 128 = 127.
            // The cap keeps a channel from spilling into its neighbour.
            auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, c * 255 / a); };
            argb[size_t(y) * size_t(width_) + size_t(x)] =
                (a << 24) | (straight((p >> 16) & 255) << 16) | (straight((p >> 8) & 255) << 8) |
                straight(p & 255);
        }
    }
    cairo_surface_destroy(surface);
}

}  // namespace desktop
