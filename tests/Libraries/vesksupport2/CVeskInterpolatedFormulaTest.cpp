/*
 * Checks CVeskInterpolatedFormula, a curve through (x, y) keys. AddKey keeps the keys ordered by
 * x, keeps the first key of a repeated x, and refuses an x that is not a number, is infinite, or
 * lies outside a limited input range. Prepare gives each key but the last the Catmull-Rom cubic
 * coefficients a, b, c, d of its segment; a missing neighbour at either end is replaced by the end
 * key's own y. Evaluate runs a segment's cubic with t spread over that segment's width, and the
 * end segments continue past the keys. EvaluateClamped applies the input and output ranges set by
 * SetRanges, each with its own mode.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "Libraries/vesksupport2/CVeskInterpolatedFormula.h"

namespace {

struct Point {
    float x;
    float y;
};

// Any refused key stops the test before Prepare is called.
void Build(CVeskInterpolatedFormula& formula, const std::vector<Point>& points) {
    for (const Point& p : points) ASSERT_TRUE(formula.AddKey(p.x, p.y));
    formula.Prepare();
}

}  // namespace

TEST(CVeskInterpolatedFormulaTest, TwoKeysGiveTheCatmullRomSegmentWithFlatEnds) {
    CVeskInterpolatedFormula formula;
    // The keys are added out of order, and GetKey(0) is still the key at x = 0.
    Build(formula, {{1.0f, 1.0f}, {0.0f, 0.0f}});
    ASSERT_EQ(formula.GetKeyCount(), 2);
    const CVeskInterpolatedFormula::Key* first = formula.GetKey(0);
    // With P = 0, 0, 1, 1: a = -0.5·0 + 1.5·0 - 1.5·1 + 0.5·1 = -1, b = 0 - 0 + 2·1 - 0.5·1 = 1.5,
    // c = 0.5·(1 - 0) = 0.5, d = P1 = 0.
    EXPECT_EQ(first->x, 0.0f);
    EXPECT_EQ(first->a, -1.0f);
    EXPECT_EQ(first->b, 1.5f);
    EXPECT_EQ(first->c, 0.5f);
    EXPECT_EQ(first->d, 0.0f);
    // The last key starts no segment.
    const CVeskInterpolatedFormula::Key* last = formula.GetKey(1);
    EXPECT_EQ(last->a, 0.0f);
    EXPECT_EQ(last->d, 0.0f);

    EXPECT_EQ(formula.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(formula.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(formula.Evaluate(1.0f), 1.0f);
    // -t^3 + 1.5 t^2 + 0.5 t
    EXPECT_FLOAT_EQ(formula.Evaluate(0.25f), 0.203125f);
    // Beyond the keys the segment's cubic goes on.
    EXPECT_FLOAT_EQ(formula.Evaluate(2.0f), -8.0f + 6.0f + 1.0f);
    EXPECT_FLOAT_EQ(formula.Evaluate(-1.0f), 1.0f + 1.5f - 0.5f);
}

TEST(CVeskInterpolatedFormulaTest, EndValuesStandInForTheMissingNeighbours) {
    CVeskInterpolatedFormula formula;
    Build(formula, {{0.0f, 2.0f}, {1.0f, 4.0f}, {3.0f, -1.0f}});
    struct Case {
        int key;
        float a;
        float b;
        float c;
        float d;
    };
    // Key 0: P = 2, 2, 4, -1. Key 1: P = 2, 4, -1, -1.
    for (const Case& c : {Case{0, -4.5f, 5.5f, 1.0f, 2.0f}, Case{1, 6.0f, -9.5f, -1.5f, 4.0f}}) {
        const CVeskInterpolatedFormula::Key* key = formula.GetKey(c.key);
        EXPECT_EQ(key->a, c.a) << c.key;
        EXPECT_EQ(key->b, c.b) << c.key;
        EXPECT_EQ(key->c, c.c) << c.key;
        EXPECT_EQ(key->d, c.d) << c.key;
    }
    // Segments are spread over their own width: x = 2 is halfway from 1 to 3.
    EXPECT_FLOAT_EQ(formula.Evaluate(2.0f), 1.625f);
    EXPECT_FLOAT_EQ(formula.Evaluate(0.5f), -4.5f / 8.0f + 5.5f / 4.0f + 0.5f + 2.0f);
}

TEST(CVeskInterpolatedFormulaTest, ValuesAtBetweenAndBeyondThreeKeys) {
    CVeskInterpolatedFormula formula;
    Build(formula, {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}});
    struct Case {
        float x;
        float y;
    };
    // First segment: -1.5 t^3 + 2 t^2 + 0.5 t; second: 1.5 t^3 - 2.5 t^2 + 1, mirrored.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.5f, 0.5625f}, Case{1.0f, 1.0f}, Case{1.5f, 0.5625f},
                          Case{2.0f, 0.0f}, Case{-1.0f, 1.5f + 2.0f - 0.5f}, Case{3.0f, 12.0f - 10.0f + 1.0f}}) {
        EXPECT_FLOAT_EQ(formula.Evaluate(c.x), c.y) << c.x;
    }
    // At a key and at this midpoint the results must be exact, not only near.
    EXPECT_EQ(formula.Evaluate(1.0f), 1.0f);
    EXPECT_EQ(formula.Evaluate(0.5f), 0.5625f);
}

TEST(CVeskInterpolatedFormulaTest, TheCurvePassesThroughEveryKeyExactly) {
    CVeskInterpolatedFormula formula;
    std::vector<Point> points;
    for (int i = 0; i < 12; ++i) {
        const float f = static_cast<float>(i);
        // x = 0.37·i² - 3.1 grows with i, so the keys come in order with uneven gaps.
        points.push_back({0.37f * f * f - 3.1f, std::sin(0.9f * f) * 7.3f});
    }
    Build(formula, points);
    for (const Point& p : points) EXPECT_EQ(formula.Evaluate(p.x), p.y) << p.x;
    // Each segment's cubic runs into the next key, so the curve has no jumps.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // The float just below the next key, stepping toward the previous one, must already be
        // within 1e-3 of the next key's y.
        const float justBefore = std::nextafter(points[i + 1].x, points[i].x);
        EXPECT_NEAR(formula.Evaluate(justBefore), points[i + 1].y, 1e-3f) << i;
    }
}

TEST(CVeskInterpolatedFormulaTest, InputAndOutputRangesClampOrGiveZero) {
    CVeskInterpolatedFormula formula;
    Build(formula, {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}});
    const float f0 = formula.Evaluate(0.0f);
    const float f1 = formula.Evaluate(1.0f);

    // Unlimited at construction: the raw curve.
    EXPECT_EQ(formula.EvaluateClamped(3.0f), formula.Evaluate(3.0f));
    EXPECT_EQ(formula.EvaluateClamped(-1.0f), formula.Evaluate(-1.0f));

    struct Case {
        int inputMode;
        int outputMode;
        float x;
        float y;
    };
    // Input [0, 1]; output [0.25, 0.75].
    for (const Case& c : {Case{1, 1, 2.0f, 0.75f}, Case{0, 1, 2.0f, 0.25f}, Case{1, 0, 2.0f, 0.0f},
                          Case{1, 1, -5.0f, 0.25f}, Case{0, 0, -5.0f, 0.0f}, Case{1, 1, 0.5f, 0.5625f},
                          Case{0, 0, 0.5f, 0.5625f}, Case{1, 0, 0.1f, 0.0f}, Case{1, 1, NAN, 0.25f},
                          Case{5, 5, NAN, 0.0f}}) {
        formula.SetRanges(0.0f, 1.0f, 0.25f, 0.75f, c.inputMode, c.outputMode);
        EXPECT_FLOAT_EQ(formula.EvaluateClamped(c.x), c.y)
            << c.x << " modes " << c.inputMode << "," << c.outputMode;
    }

    // Only the input limited.
    formula.SetRanges(0.0f, 1.0f, -FLT_MAX, FLT_MAX, 1, 1);
    EXPECT_EQ(formula.EvaluateClamped(2.0f), f1);
    EXPECT_EQ(formula.EvaluateClamped(-2.0f), f0);
    formula.SetRanges(0.0f, 1.0f, -FLT_MAX, FLT_MAX, 0, 1);
    EXPECT_EQ(formula.EvaluateClamped(2.0f), f0);
    // An infinite input with input mode 0 also ends at f(0).
    EXPECT_EQ(formula.EvaluateClamped(INFINITY), f0);

    // An output that is not a number takes the output range's rule.
    CVeskInterpolatedFormula wild;
    Build(wild, {{0.0f, INFINITY}, {1.0f, INFINITY}});
    // Infinite y values make the cubic's terms cancel to NaN between the keys.
    ASSERT_TRUE(std::isnan(wild.Evaluate(0.5f)));
    wild.SetRanges(-FLT_MAX, FLT_MAX, -2.0f, 2.0f, 1, 1);
    // A NaN output with output mode 1 becomes the range's lower end; with mode 0 it becomes 0.
    EXPECT_EQ(wild.EvaluateClamped(0.5f), -2.0f);
    wild.SetRanges(-FLT_MAX, FLT_MAX, -2.0f, 2.0f, 1, 0);
    EXPECT_EQ(wild.EvaluateClamped(0.5f), 0.0f);
}

TEST(CVeskInterpolatedFormulaTest, AddKeyDropsDuplicatesAndRefusesInputsOutOfRange) {
    CVeskInterpolatedFormula formula;
    EXPECT_TRUE(formula.AddKey(0.0f, 0.0f));
    EXPECT_TRUE(formula.AddKey(1.0f, 1.0f));
    formula.Prepare();
    EXPECT_TRUE(formula.IsPrepared());

    // Same x: accepted, nothing changes.
    EXPECT_TRUE(formula.AddKey(1.0f, 7.0f));
    EXPECT_FALSE(formula.IsPrepared());
    ASSERT_EQ(formula.GetKeyCount(), 2);
    EXPECT_EQ(formula.GetKey(1)->y, 1.0f);
    formula.Prepare();
    EXPECT_EQ(formula.Evaluate(0.5f), 0.5f);

    formula.SetRanges(-1.0f, 1.0f, -FLT_MAX, FLT_MAX, 1, 1);
    EXPECT_FALSE(formula.AddKey(5.0f, 1.0f));
    EXPECT_FALSE(formula.AddKey(-1.5f, 1.0f));
    EXPECT_FALSE(formula.AddKey(NAN, 1.0f));
    // Refused keys leave the formula prepared.
    EXPECT_TRUE(formula.IsPrepared());
    // The range's own end, -1, is inside it, so the key is taken and placed first.
    EXPECT_TRUE(formula.AddKey(-1.0f, 2.0f));
    ASSERT_EQ(formula.GetKeyCount(), 3);
    EXPECT_EQ(formula.GetKey(0)->x, -1.0f);
    EXPECT_EQ(formula.GetKey(1)->x, 0.0f);
    EXPECT_EQ(formula.GetKey(2)->x, 1.0f);

    // Without an x of its own a key would unsettle the order even with the default ranges.
    CVeskInterpolatedFormula unlimited;
    EXPECT_FALSE(unlimited.AddKey(NAN, 0.0f));
    EXPECT_FALSE(unlimited.AddKey(INFINITY, 0.0f));
    EXPECT_EQ(unlimited.GetKeyCount(), 0);
}

TEST(CVeskInterpolatedFormulaTest, KeysAddedAfterPrepareWaitForTheNextPrepare) {
    CVeskInterpolatedFormula formula;
    Build(formula, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    ASSERT_TRUE(formula.AddKey(2.0f, 0.0f));
    // The old segment stands; the new key starts none yet.
    EXPECT_EQ(formula.Evaluate(0.5f), 0.5f);
    // x = 1.5 now lies after key 1, which was the last key at Prepare and has no segment. The
    // result is 0, not the 0.75 that the old cubic would give past its end.
    EXPECT_EQ(formula.Evaluate(1.5f), 0.0f);
    formula.Prepare();
    EXPECT_EQ(formula.Evaluate(0.5f), 0.5625f);
    EXPECT_EQ(formula.Evaluate(1.5f), 0.5625f);
}

TEST(CVeskInterpolatedFormulaTest, FewerThanTwoKeysGiveZeroOrTheOnlyValue) {
    CVeskInterpolatedFormula formula;
    formula.Prepare();
    // With no keys, every x gives 0. With a single key, every x gives its y.
    for (float x : {-1.0f, 0.0f, 3.0f}) EXPECT_EQ(formula.Evaluate(x), 0.0f) << x;
    ASSERT_TRUE(formula.AddKey(2.0f, 4.0f));
    formula.Prepare();
    for (float x : {-1.0f, 2.0f, 3.0f}) EXPECT_EQ(formula.Evaluate(x), 4.0f) << x;
    formula.SetRanges(0.0f, 1.0f, 0.0f, 3.0f, 1, 1);
    // The only value, 4, is clamped to the output range's top, 3.
    EXPECT_EQ(formula.EvaluateClamped(0.5f), 3.0f);

    formula.ClearKeys();
    EXPECT_EQ(formula.GetKeyCount(), 0);
    // After ClearKeys, Evaluate gives 0 without another Prepare.
    EXPECT_EQ(formula.Evaluate(2.0f), 0.0f);
}

TEST(CVeskInterpolatedFormulaTest, ClearedKeysAreRebuiltTheWayThePhysicsLayerDoes) {
    CVeskInterpolatedFormula formula;
    Build(formula, {{0.0f, 5.0f}, {3.0f, 9.0f}, {4.0f, 1.0f}});
    formula.ClearKeys();
    // Too few points in the data: the identity through (1, 1) and (0, 0).
    Build(formula, {{1.0f, 1.0f}, {0.0f, 0.0f}});
    formula.SetRanges(0.0f, 1.0f, 0.0f, 1.0f, 1, 1);
    EXPECT_EQ(formula.GetKeyCount(), 2);
    // With both ranges [0, 1] in mode 1, inputs beyond either end give the end keys' values.
    EXPECT_EQ(formula.EvaluateClamped(0.5f), 0.5f);
    EXPECT_EQ(formula.EvaluateClamped(-3.0f), 0.0f);
    EXPECT_EQ(formula.EvaluateClamped(3.0f), 1.0f);
}

TEST(CVeskInterpolatedFormulaTest, EvaluatesThroughTheFormulaBase) {
    std::unique_ptr<CVeskFormula> formula;
    {
        auto* interpolated = new CVeskInterpolatedFormula;
        Build(*interpolated, {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}});
        formula.reset(interpolated);
    }
    // The unique_ptr deletes through the CVeskFormula base, and Evaluate through that base gives
    // the derived curve's 0.5625.
    EXPECT_EQ(formula->Evaluate(0.5f), 0.5625f);
}
