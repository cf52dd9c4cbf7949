/*
 * Exercises the tables of drawing scales and the custom scale that can be added to one. Positions
 * count from 1, and a search answers 0 when nothing matches. A custom scale takes the position
 * after the standard list, and the ratio 1:1000000000 serves as a marker outside it. The last
 * tests move custom scales out of layer records into a separate list, leaving a standard scale
 * behind, and then bring them back.
 */
#include "engine/dimensions/Units.h"
#include "engine/document/CScaleTable.h"
#include "engine/document/CustomScale.h"
#include "engine/geometry/LException.h"
#include "engine/stream/QLMemoryStream.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

void ExpectRatio(LongRatio r, int32_t n, int32_t d)
{
    EXPECT_EQ(r.fN, n);
    EXPECT_EQ(r.fD, d);
}

// Sets the type explicitly, because a newly constructed table follows the measurement system.
CScaleTable Table(int32_t type)
{
    CScaleTable t;
    if (type == CScaleTable::kMetricTable)
        t.SetMetric();
    else
        t.SetEnglish();
    return t;
}

TEST(ScaleTableTest, StandardLists)
{
    const ScaleList& en = CScaleTable::EnglishList();
    const ScaleList& me = CScaleTable::MetricList();
    ASSERT_EQ(en.fCount, 25);
    ASSERT_EQ(me.fCount, 23);
    const CScaleTable english = Table(CScaleTable::kEnglishTable);
    const CScaleTable metric = Table(CScaleTable::kMetricTable);
    ExpectRatio(english.GetScale(1), 10, 1);
    ExpectRatio(english.GetScale(4), 1, 1);
    // List entries keep their own terms: this one is 3:48, not the reduced 1:16, which matters to
    // exact searches.
    ExpectRatio(english.GetScale(9), 3, 48);
    ExpectRatio(english.GetScale(11), 3, 96);
    ExpectRatio(english.GetScale(25), 1, 60000);
    ExpectRatio(metric.GetScale(4), 5, 2);
    ExpectRatio(metric.GetScale(6), 1, 1);
    ExpectRatio(metric.GetScale(20), 1, 10000);
    // Position 21 is a placeholder whose value is also 1:1, so searches by value must step around
    // it.
    ExpectRatio(metric.GetScale(21), 65535, 65535);
    ExpectRatio(metric.GetScale(23), 1, 2500);
    // Positions on either side of the list answer the marker ratio instead of failing.
    for (int32_t p : {0, -1, 26, 27}) {
        ExpectRatio(english.GetScale(p), 1, 1000000000);
    }
    ExpectRatio(metric.GetScale(24), 1, 1000000000);
}

TEST(ScaleTableTest, ConstructionFollowsTheMeasurementSystem)
{
    // The query is read once, at construction: the first table stays metric after the answer
    // changes.
    SetMeasurementSystemQuery([] { return true; });
    const CScaleTable metric;
    SetMeasurementSystemQuery([] { return false; });
    const CScaleTable english;
    // The query is process-wide, so it is removed before the checks.
    SetMeasurementSystemQuery(nullptr);
    EXPECT_EQ(metric.GetTableType(), CScaleTable::kMetricTable);
    EXPECT_EQ(english.GetTableType(), CScaleTable::kEnglishTable);
    EXPECT_FALSE(metric.HasCustomScale());
    // 0:0 stands for no custom scale.
    ExpectRatio(metric.GetCustomScale(), 0, 0);
}

TEST(ScaleTableTest, CustomScaleKeptUnlessInBothLists)
{
    CScaleTable t = Table(CScaleTable::kEnglishTable);
    // 1:1 is in both standard lists, so it is dropped and the custom scale stays 0:0.
    t.SetCustomScale(LongRatio {1, 1});
    ExpectRatio(t.GetCustomScale(), 0, 0);
    EXPECT_FALSE(t.HasCustomScale());

    t.SetCustomScale(LongRatio {1, 12}); // English only
    // 1:12 is stored even though the English table already lists it. It counts as custom only
    // where the current list lacks it, so switching to metric raises the count from 23 to 24.
    ExpectRatio(t.GetCustomScale(), 1, 12);
    EXPECT_FALSE(t.HasCustomScale());
    EXPECT_EQ(t.GetCount(), 25);
    t.SetMetric();
    EXPECT_TRUE(t.HasCustomScale());
    EXPECT_EQ(t.GetCount(), 24);
    ExpectRatio(t.GetScale(24), 1, 12);
    ExpectRatio(t.GetScale(25), 1, 1000000000);

    // 2:4 is 1:2 by value, not by terms: it stays custom in both tables.
    t.SetCustomScale(LongRatio {2, 4});
    EXPECT_TRUE(t.HasCustomScale());
    t.SetEnglish();
    EXPECT_TRUE(t.HasCustomScale());

    // A zero term is no scale at all: setting it also removes the 2:4 held until now.
    t.SetCustomScale(LongRatio {0, 7});
    EXPECT_FALSE(t.HasCustomScale());
    t.SetCustomScale(LongRatio {3, 7});
    t.ClearCustomScale();
    EXPECT_FALSE(t.HasCustomScale());
    ExpectRatio(t.GetCustomScale(), 0, 0);
}

TEST(ScaleTableTest, CopiesTakeTypeAndCustomScale)
{
    CScaleTable a = Table(CScaleTable::kMetricTable);
    a.SetCustomScale(LongRatio {1, 12});
    const CScaleTable b(a);
    EXPECT_EQ(b.GetTableType(), CScaleTable::kMetricTable);
    ExpectRatio(b.GetCustomScale(), 1, 12);
    CScaleTable c = Table(CScaleTable::kEnglishTable);
    c = a;
    EXPECT_EQ(c.GetTableType(), CScaleTable::kMetricTable);
    EXPECT_TRUE(c.HasCustomScale());
}

TEST(ScaleTableTest, FindScaleIndexExactAndNearest)
{
    const ScaleList& en = CScaleTable::EnglishList();
    LongRatio out {9, 9};
    // An exact search compares terms, so 2:4 does not find 1:2, and a failed search leaves the
    // output ratio as it was.
    EXPECT_EQ(FindScaleIndex(en, LongRatio {2, 4}, &out, false), 0);
    ExpectRatio(out, 9, 9);
    EXPECT_EQ(FindScaleIndex(en, LongRatio {2, 4}, &out, true), 5);
    ExpectRatio(out, 1, 2);
    EXPECT_EQ(FindScaleIndex(en, LongRatio {3, 48}, &out, false), 9);
    // Equal in value to 3:48, nearest in logarithm.
    EXPECT_EQ(FindScaleIndex(en, LongRatio {1, 16}, &out, true), 9);
    // Ratios beyond either end take the nearest end: 1:100000 lands on the last entry, 1:60000,
    // and 100:1 on the first, 10:1.
    EXPECT_EQ(FindScaleIndex(en, LongRatio {1, 100000}, &out, true), 25);
    EXPECT_EQ(FindScaleIndex(en, LongRatio {100, 1}, &out, true), 1);
    EXPECT_EQ(FindScaleIndex(en, LongRatio {1, 11}, &out, true), 8);
    ExpectRatio(out, 1, 12);
}

TEST(ScaleTableTest, PlaceholderNeverWinsANearestSearch)
{
    const ScaleList& me = CScaleTable::MetricList();
    LongRatio out {0, 0};
    // 2:2 is as far from 1:1 as from 65535:65535; the real 1:1 is taken.
    EXPECT_EQ(FindScaleIndex(me, LongRatio {2, 2}, &out, true), 6);
    ExpectRatio(out, 1, 1);
    EXPECT_EQ(FindScaleIndex(me, LongRatio {101, 100}, &out, true), 6);
    // Found by its own terms it still answers its position.
    EXPECT_EQ(FindScaleIndex(me, LongRatio {65535, 65535}, &out, false), 21);
    const CScaleTable metric = Table(CScaleTable::kMetricTable);
    // The table's own search follows the same rule: 3:3 is 1:1 by value and gives position 6, not
    // 21.
    EXPECT_EQ(metric.FindScale(LongRatio {3, 3}, true), 6);
}

TEST(ScaleTableTest, FindScaleWithCustomEntryAndMarker)
{
    CScaleTable t = Table(CScaleTable::kMetricTable);
    EXPECT_EQ(t.FindScale(LongRatio {1, 12}, false), 0);
    // The marker's position is the count plus 2: 23 + 2 = 25 here, and 24 + 2 = 26 once a custom
    // scale is added.
    EXPECT_EQ(t.FindScale(LongRatio {1, 1000000000}, false), 25);
    // Unlike list entries, the marker is recognized by value; 2:2000000000 reduces to it.
    EXPECT_EQ(t.FindScale(LongRatio {2, 2000000000}, false), 25);
    t.SetCustomScale(LongRatio {1, 12});
    EXPECT_EQ(t.FindScale(LongRatio {1, 12}, false), 24);
    // The custom entry takes part in the nearest search: 1:13 is closest to the 1:12 at position
    // 24.
    EXPECT_EQ(t.FindScale(LongRatio {1, 13}, true), 24);
    EXPECT_EQ(t.FindScale(LongRatio {1, 1000000000}, false), 26);

    LongRatio out {0, 0};
    EXPECT_EQ(t.FindScaleOrMarker(LongRatio {1, 13}, &out), 10); // the custom entry left out
    ExpectRatio(out, 1, 10);
    // This search ignores the custom entry when it numbers the marker too, so the answer stays 25
    // where FindScale gives 26.
    EXPECT_EQ(t.FindScaleOrMarker(LongRatio {1, 1000000000}, &out), 25);
    ExpectRatio(out, 1, 1000000000);

    EXPECT_EQ(CScaleTable::FindEnglishScale(LongRatio {1, 12}, &out, false), 8);
    EXPECT_EQ(CScaleTable::FindMetricScale(LongRatio {1, 12}, &out, false), 0);
    EXPECT_EQ(CScaleTable::FindMetricScale(LongRatio {1, 12}, &out, true), 10);
}

TEST(ScaleTableTest, CustomScaleRecordOnAStream)
{
    QLMemoryStream stream;
    CustomScale scale {"Plan", LongRatio {1, 12}};
    scale.WriteToStream(stream);
    const QByteArray bytes(stream.GetData(), stream.GetLength());
    // The record is a four-byte length, the name's bytes without a terminator, then the two terms
    // as four-byte integers, high byte first (0C is 12).
    EXPECT_EQ(bytes.toHex(' ').toUpper().toStdString(),
        "00 00 00 04 50 6C 61 6E 00 00 00 01 00 00 00 0C");

    stream.SetMarker(0, kFromStart);
    CustomScale back;
    back.ReadFromStream(stream);
    EXPECT_EQ(back.fName, "Plan");
    ExpectRatio(back.fRatio, 1, 12);

    QLMemoryStream truncated;
    // The length promises four characters that the stream does not hold, so the read must throw
    // and not return a partial name.
    truncated << int32_t(4);
    truncated.SetMarker(0, kFromStart);
    int code = 0;
    try {
        back.ReadFromStream(truncated);
    } catch (const LException& e) {
        code = e.GetErrorCode();
    }
    EXPECT_EQ(code, -19);
}

TEST(ScaleTableTest, CustomScalesLeaveAndReturnWithTheRecords)
{
    const CScaleTable t = Table(CScaleTable::kEnglishTable);
    LayerRecordList records(3);
    records[0].fName = "Plan";
    records[0].fScale = LongRatio {1, 13};
    records[1].fName = "Detail";
    records[1].fScale = LongRatio {2, 4}; // a standard scale by value
    records[2].fName = "Site";
    records[2].fScale = LongRatio {1, 1000000000};

    CustomScaleList customs;
    // Collecting starts from an empty list, so this entry must be gone afterwards.
    AppendCustomScale(customs, CustomScale {"stale", LongRatio {1, 3}});
    CollectCustomScales(records, t, customs);
    ASSERT_EQ(customs.size(), 1u);
    EXPECT_EQ(customs[0].fName, "Plan");
    ExpectRatio(customs[0].fRatio, 1, 13);
    // 1:13 moves to the list and its record takes the nearest standard scale, 1:12 at position 8.
    // The 2:4 record equals 1:2 by value and the marker is no custom scale, so neither is
    // collected.
    ExpectRatio(records[0].fScale, 1, 12);
    EXPECT_EQ(records[0].fScaleIndex, 8);
    ExpectRatio(records[1].fScale, 2, 4);
    EXPECT_EQ(records[1].fScaleIndex, 0);

    // The entry does get into the list, as the lookup by position below shows; it is
    // ApplyCustomScales that passes over its zero term, so Detail keeps 2:4.
    AppendCustomScale(customs, CustomScale {"Detail", LongRatio {0, 5}}); // refused
    ApplyCustomScales(records, customs, true);
    ExpectRatio(records[0].fScale, 1, 13);
    // The flag picks the list whose length gives the index: 25 + 1 = 26 with true for the English
    // list, 23 + 1 = 24 with false for the metric one.
    EXPECT_EQ(records[0].fScaleIndex, 26);
    ExpectRatio(records[1].fScale, 2, 4);
    ApplyCustomScales(records, customs, false);
    EXPECT_EQ(records[0].fScaleIndex, 24);

    EXPECT_EQ(CustomScaleAt(customs, 1).fName, "Detail");
    int code = 0;
    try {
        // Positions in this list count from 0, so 2 is one past its end and throws.
        CustomScaleAt(customs, 2);
    } catch (const LException& e) {
        code = e.GetErrorCode();
    }
    EXPECT_EQ(code, -50);
}

} // namespace
