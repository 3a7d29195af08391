// A layer's creatures measured from the layer's matrix, taken once: each answer is the whole
// walk's to the root, up to rounding, as the creatures and the layer above them change.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/Display.h"
#include "platform/LayerMeasure.h"
#include "platform/PaintedOver.h"

using namespace platform;

namespace {

// The stage, the field (placed and zoomed), its layer, and a foe in it: its group, the
// group that animates it and its picture (anchored off its middle), as a creature stands.
struct Crowd {
    std::shared_ptr<Group> stage = newGroup(), field = newGroup(stage.get()), layer = newGroup(field.get());
    std::shared_ptr<Group> foe = newGroup(layer.get()), animated = newGroup(foe.get());
    std::shared_ptr<Rect> picture = newRect(animated.get(), 4, -12, 48, 40);
    std::shared_ptr<Group> elsewhere = newGroup(stage.get()); // not under the layer
    std::shared_ptr<Rect> mark = newRect(elsewhere.get(), 30, 40, 10, 10);
    Crowd() {
        field->x = -1234.5;
        field->y = -617.25;
        foe->x = 1700.3;
        foe->y = 880.7;
        picture->anchorY = 0.9;
        picture->xScale = picture->yScale = 1.5;
    }
};

void expectNear(const Bounds& got, const Bounds& want) {
    ASSERT_EQ(got.empty, want.empty);
    if (got.empty) return;
    for (auto [g, w] : {std::pair{got.xMin, want.xMin}, {got.yMin, want.yMin}, {got.xMax, want.xMax}, {got.yMax, want.yMax}})
        EXPECT_NEAR(g, w, 1e-9 * (1 + std::abs(w)));
}

TEST(LayerMeasure, AnswersAsTheWholeWalkAsTheFoeAndTheLayerChange) {
    struct Case {
        const char* what;
        std::function<void(Crowd&)> change;
    };
    const Case cases[] = {
        {"as set", [](Crowd&) {}},
        {"the foe moved", [](Crowd& c) { c.foe->x -= 333.3; c.foe->y += 0.1; }},
        {"the foe turned round (mirrored)", [](Crowd& c) { c.foe->xScale = -1; }},
        {"the picture turned", [](Crowd& c) { c.picture->rotation = 33; }},
        {"the foe scaled and turned", [](Crowd& c) { c.animated->xScale = 0.7; c.animated->rotation = -120; }},
        {"the picture's frame changed", [](Crowd& c) { c.picture->setSize(80, 20); c.picture->x = -9; }},
        {"the field zoomed", [](Crowd& c) { c.field->xScale = c.field->yScale = 1.3; }},
        {"the layer shifted", [](Crowd& c) { c.layer->x += 17.75; c.layer->y -= 3.5; }},
        {"the stage turned", [](Crowd& c) { c.stage->rotation = 10; }},
        {"the foe hidden", [](Crowd& c) { c.foe->isVisible = false; }},
        {"the picture hidden", [](Crowd& c) { c.picture->isVisible = false; }},
        {"the foe faded out", [](Crowd& c) { c.foe->alpha = 0.01; }},
        {"the foe clear", [](Crowd& c) { c.animated->alpha = 0; }},
        {"the layer hidden", [](Crowd& c) { c.layer->isVisible = false; }},
        {"the field faded out", [](Crowd& c) { c.field->alpha = 0.02; }},
        {"the field half faded, the foe too", [](Crowd& c) { c.field->alpha = 0.3; c.foe->alpha = 0.3; }},
        {"the stage clear", [](Crowd& c) { c.stage->alpha = 0; }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Crowd c;
        k.change(c);
        const LayerMeasure m(c.layer.get());
        for (const DisplayObject* o : {static_cast<const DisplayObject*>(c.foe.get()), static_cast<const DisplayObject*>(c.picture.get()),
                                       static_cast<const DisplayObject*>(c.mark.get())}) {
            SCOPED_TRACE(o == c.mark.get() ? "not under the layer" : o == c.foe.get() ? "the foe's group" : "its picture");
            EXPECT_EQ(m.visibleInTree(*o), o->visibleInTree());
            for (const Point at : {Point{0, 0}, Point{-7.5, 22}}) {
                const Point got = m.toContent(*o, at), want = o->localToContent(at.x, at.y);
                EXPECT_NEAR(got.x, want.x, 1e-9 * (1 + std::abs(want.x)));
                EXPECT_NEAR(got.y, want.y, 1e-9 * (1 + std::abs(want.y)));
            }
            expectNear(m.shownBounds(*o), shownBounds(*o));
        }
    }
}

// A layer that is none of the foe's parents: every object is walked to its root.
TEST(LayerMeasure, AnObjectOutsideTheLayerOrNoLayerIsWalkedToItsRoot) {
    Crowd c;
    c.field->xScale = c.field->yScale = 2;
    for (const Group* layer : {static_cast<const Group*>(nullptr), static_cast<const Group*>(c.elsewhere.get())}) {
        const LayerMeasure m(layer);
        expectNear(m.shownBounds(*c.picture), shownBounds(*c.picture));
        const Point got = m.toContent(*c.foe, {0, 0}), want = c.foe->localToContent(0, 0);
        EXPECT_NEAR(got.x, want.x, 1e-9 * (1 + std::abs(want.x)));
        EXPECT_NEAR(got.y, want.y, 1e-9 * (1 + std::abs(want.y)));
    }
}

} // namespace
