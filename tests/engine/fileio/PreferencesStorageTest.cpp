/*
 * Checks how the preferences record is loaded from a dictionary in the user defaults and saved
 * back to it. Keys() is the centre: for each key it holds a function that turns the field into
 * text, and the text expected when nothing is stored, when the key is absent and when the full
 * dictionary is stored. Loaded puts a dictionary in the store and drops the current record, so
 * that GetPreferences builds a new one; Saved writes the record and returns the stored dictionary.
 * The tests share one global store and one global record, which the fixture resets around each
 * test.
 */
#include "engine/fileio/PreferencesStorage.h"

#include "engine/core/CQLPNotificationCenter.h"
#include "engine/core/CQLPObserver.h"
#include "engine/fileio/DocumentRecords.h"
#include "tests/engine/fileio/FileioTestSupport.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace fileio_test;

// Runs the given writer on an empty stream and returns the bytes it produced, so the expected data
// values come from the same stream operators as real records.
template <typename Write> QByteArray Record(Write write)
{
    QLMemoryStream stream;
    write(stream);
    return Written(stream);
}

// Three floats in the order red, green, blue, which make a 12-byte value.
QByteArray Color(float r, float g, float b)
{
    return Record([&](LStream& s) {
        const float c[3] = {r, g, b};
        s.WriteThreeFloats(c);
    });
}

// Each entry with its type, so that a changed type shows as well as a changed value.
QString Describe(const QVariant& v)
{
    // Only the exact types listed get a value in the text. A plain int or a double falls to the
    // default and shows just its type name, so an entry saved as int instead of qlonglong does not
    // match.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("bool:1") : QStringLiteral("bool:0");
    case QMetaType::LongLong:
        return QStringLiteral("int:") + QString::number(v.toLongLong());
    case QMetaType::QString:
        return QStringLiteral("string:") + v.toString();
    case QMetaType::QByteArray:
        return QStringLiteral("data:") + QString::fromLatin1(v.toByteArray().toHex());
    // QVariantMap iterates in key order, so equal maps give equal text whatever order they were
    // filled in. A drawing size of 3 by 2 gives "{h=int:3; v=int:2; }".
    case QMetaType::QVariantMap: {
        QString out = QStringLiteral("{");
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            out += it.key() + QStringLiteral("=") + Describe(it.value()) + QStringLiteral("; ");
        return out + QStringLiteral("}");
    }
    default:
        return QStringLiteral("other:") + QString::fromLatin1(v.typeName());
    }
}

PenModel StoredPen()
{
    PenModel pen;
    pen.SetFillModel(FillModel(1, 7, RGBAColor {0.5f, 0.25f, 0.125f, 0.75f}));
    pen.fWidth = 2.5;
    pen.SetEndCaps(3, 4);
    pen.fAlignment = 3;
    pen.fDash.seg[0] = 2;
    pen.fDash.seg[1] = 4;
    pen.fDash.seg[2] = 2;
    pen.fEndCapRatio[0] = 150;
    pen.fEndCapRatio[1] = 200;
    return pen;
}

// Appears in Keys() as "0.9,0.8,0.7,1 t1 i3 w40 e2"; the two must change together.
ParallelAttr StoredParallel()
{
    ParallelAttr attr;
    attr.fFillModel = FillModel(1, 3, RGBAColor {0.9f, 0.8f, 0.7f, 1});
    attr.fWidth = 40;
    attr.fEndCaps = 2;
    return attr;
}

// Differs from the factory text in font, size, alignment, spacing and red, and reads "DejaVu Sans
// 18 h1 s-2 0.5,1" in Keys().
TextParams StoredText()
{
    TextParams text;
    text.fFontName = "DejaVu Sans";
    text.fSize = 18;
    text.fHorizontalAlignment = 1;
    text.fLineSpacing = -2;
    text.fColor = RGBAColor {0.5f, 0, 0, 1};
    return text;
}

DimensionSettings StoredStandards()
{
    DimensionSettings standards;
    // The factory settings are filled in first, so that the whole record has defined values and
    // just one number differs. That number, 0.375, is what the fDocStds entry of Keys() prints.
    InitDimensionSettings(standards);
    standards.fEnglishStd.dsWitnessExt = 0.375;
    return standards;
}

// Decodes UTF-8, which the template name "Plan ä" needs; a Latin-1 conversion would turn the
// letter into two characters.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Every key, with a value that is not the factory one, in the types the record saves.
QVariantMap FullApplication()
{
    // Integers are given as qlonglong and switches as bool because the save test compares types
    // through Describe. A new key needs an entry here, with a value that differs from its factory
    // one, and a row in Keys() with the matching full text.
    return QVariantMap {{S("fWindowAtStartup"), qlonglong(2)}, {S("fCrossCursor"), false},
        {S("fShowCursorPos"), true}, {S("fZoomLineWeightsOn"), true}, {S("fHideLineStyles"), true},
        {S("fGridStyle"), qlonglong(3)}, {S("fClickToStartShape"), false}, {S("fNotLinking"), true},
        {S("fStripLinksOnOpen"), true}, {S("fHideClippedTextBounds"), true},
        {S("UseCustomColors"), true}, {S("CustomBackgroundColor"), Color(0.1f, 0.2f, 0.3f)},
        {S("CustomGridColor"), Color(0.4f, 0.5f, 0.6f)},
        {S("CustomGuidesColor"), Color(0.7f, 0.8f, 0.9f)},
        {S("CustomSmartSnapColor"), Color(0.25f, 0.5f, 0.75f)}, {S("UseAutoSave"), false}};
}

QVariantMap FullDocument()
{
    // fPenShape and PrintFlags are negative on purpose of the check: a load that lost the sign
    // would give 255 or a large positive number instead of -1 and -6.
    return QVariantMap {{S("fNewDocumentType"), qlonglong(2)},
        {S("fSelectedTemplateName"), S("Plan ä")}, {S("fIsUserTemplate"), true},
        {S("fHideGrid"), true}, {S("fHidePageBreaks"), true}, {S("fShowRulers"), false},
        {S("fStandardRulers"), true},
        {S("fDocStds"), Record([](LStream& s) { WriteDataToStream(StoredStandards(), s); })},
        {S("fDimEndMark1"), qlonglong(3)}, {S("fDimEndMark2"), qlonglong(4)},
        {S("fDrawingSize"), QVariantMap {{S("h"), qlonglong(3)}, {S("v"), qlonglong(2)}}},
        {S("fDashMenuItem"), qlonglong(5)},
        {S("fPenModel"), Record([](LStream& s) { s << StoredPen(); })},
        {S("fPenShape"), qlonglong(-1)},
        {S("fFillModel"), Record([](LStream& s) {
             s << FillModel(1, 5, RGBAColor {0.2f, 0.4f, 0.6f, 0.8f});
         })},
        {S("fParallelAttr"), Record([](LStream& s) { s << StoredParallel(); })},
        {S("fTextParams"), Record([](LStream& s) { WriteDataToStream(StoredText(), s); })},
        {S("fSnapToObject"), false}, {S("fSmartSnap"), false}, {S("fSnapToGuides"), false},
        {S("fShowGuides"), false}, {S("fFieldNames2"), S("Cost")}, {S("fFieldNames3"), S("Maker")},
        {S("fFieldNames4"), S("Room")}, {S("fFieldNames5"), S("Note")},
        {S("PrintFlags"), qlonglong(-6)}};
}

// Without the numbers the root holds just the two section dictionaries, which is how the root keys
// come to be absent. The usage flag 0x61 shows up in Keys() as 97.
QVariantMap Root(const QVariantMap& application, const QVariantMap& document, bool withNumbers)
{
    QVariantMap root {
        {S("Application Preferences"), application}, {S("Document Preferences"), document}};
    if (withNumbers) {
        root.insert(S("PrefVersion"), qlonglong(12));
        root.insert(S("Current Settings Usage Flag"), qlonglong(0x61));
    }
    return root;
}

QVariantMap Full()
{
    return Root(FullApplication(), FullDocument(), true);
}

// QString::number gives six significant digits by default, so 0.1f prints as "0.1" and not with
// its float error. Booleans print as 0 or 1. A whole number of seven or more digits would be
// rounded and is not suited to this helper.
QString N(double value)
{
    return QString::number(value);
}

QString Rgb(const InterfaceColor& c)
{
    return N(c.fRed) + " " + N(c.fGreen) + " " + N(c.fBlue);
}

QString Fill(const FillModel& f)
{
    // Gives colour and opacity, then type and index: white, opaque, type 1 and index 1 read
    // "1,1,1,1 t1 i1".
    return N(f.fRed) + "," + N(f.fGreen) + "," + N(f.fBlue) + "," + N(f.fOpacity) + " t"
        + N(f.fFillType) + " i" + N(f.fFillIndex);
}

QString Pen(const PenModel& p)
{
    // The pen keeps its fill values as fields of its own, so a FillModel is put together from them
    // to share the text format of Fill. Of the dash segments just the first is printed.
    return Fill(FillModel(p.fFillType, p.fFillIndex, {p.fRed, p.fGreen, p.fBlue, p.fOpacity}))
        + " w" + N(p.fWidth) + " a" + N(p.fAlignment) + " e" + N(p.fEndCap[0]) + "/"
        + N(p.fEndCap[1]) + " d" + N(p.fDash.seg[0]) + " r" + N(p.fEndCapRatio[0]) + "/"
        + N(p.fEndCapRatio[1]);
}

// Tells where a key lives: directly in the root dictionary or in one of its two sections.
enum Section { kRoot, kApplication, kDocument };

// One row of the key table. The three texts are compared with what value returns, so they must
// follow its format to the letter.
struct KeyCase {
    Section section;
    const char* key;
    // Reads the field from a loaded record, through its getter where the row uses one, and formats
    // it.
    std::function<QString(const Preferences&)> value;
    // Expected when the store has no preferences value at all.
    QString factory;
    // Expected when the dictionary lacks this key or its section, and also when the stored value
    // is damaged or of the wrong type.
    QString absent;
    // Expected after loading Full().
    QString full;
};

// Returns the same static vector on each call, so rows can be told apart by address. The factory
// and absent texts are separate because a missing key does not bring back the factory value in
// general: fCrossCursor goes from 1 to 0, fDimEndMark1 from 6 to 0 and the field names to empty,
// while UseAutoSave and fShowGuides stay 1.
const std::vector<KeyCase>& Keys()
{
    // Static, so that the fDocStds lambda below can use it without a capture.
    static const DimensionSettings factoryStandards = [] {
        DimensionSettings s;
        InitDimensionSettings(s);
        return s;
    }();
    static const std::vector<KeyCase> keys = {
        {kRoot, "PrefVersion", [](const Preferences& p) { return N(p.PrefVersion); }, "11", "11",
            "12"},
        {kRoot, "Current Settings Usage Flag",
            [](const Preferences& p) { return N(p.CurrentSettingsUsageFlag); }, "0", "0", "97"},
        {kApplication, "fWindowAtStartup",
            [](const Preferences& p) { return N(p.GetWindowAtStartup()); }, "0", "0", "2"},
        {kApplication, "fCrossCursor", [](const Preferences& p) { return N(p.GetCrossCursor()); },
            "1", "0", "0"},
        {kApplication, "fShowCursorPos",
            [](const Preferences& p) { return N(p.GetShowCursorPos()); }, "0", "0", "1"},
        {kApplication, "fZoomLineWeightsOn",
            [](const Preferences& p) { return N(p.GetZoomLineWeightsOn()); }, "0", "0", "1"},
        {kApplication, "fHideLineStyles",
            [](const Preferences& p) { return N(p.GetHideLineStyles()); }, "0", "0", "1"},
        {kApplication, "fGridStyle", [](const Preferences& p) { return N(p.fGridStyle); }, "0", "0",
            "3"},
        {kApplication, "fClickToStartShape",
            [](const Preferences& p) { return N(p.GetClickToStartShape()); }, "1", "0", "0"},
        {kApplication, "fNotLinking", [](const Preferences& p) { return N(p.GetNotLinking()); },
            "0", "0", "1"},
        {kApplication, "fStripLinksOnOpen",
            [](const Preferences& p) { return N(p.fStripLinksOnOpen); }, "0", "0", "1"},
        {kApplication, "fHideClippedTextBounds",
            [](const Preferences& p) { return N(p.GetHideClippedTextBounds()); }, "0", "0", "1"},
        {kApplication, "UseCustomColors",
            [](const Preferences& p) { return N(p.GetUseCustomColors()); }, "0", "0", "1"},
        {kApplication, "CustomBackgroundColor",
            [](const Preferences& p) { return Rgb(p.GetCustomBackgroundColor()); }, "1 1 1",
            "1 1 1", "0.1 0.2 0.3"},
        {kApplication, "CustomGridColor",
            [](const Preferences& p) { return Rgb(p.GetCustomGridColor()); }, "0 0 0", "0 0 0",
            "0.4 0.5 0.6"},
        {kApplication, "CustomGuidesColor",
            [](const Preferences& p) { return Rgb(p.GetCustomGuidesColor()); }, "1 0 0", "1 0 0",
            "0.7 0.8 0.9"},
        {kApplication, "CustomSmartSnapColor",
            [](const Preferences& p) { return Rgb(p.GetCustomSmartSnapColor()); }, "0 1 0", "0 1 0",
            "0.25 0.5 0.75"},
        {kApplication, "UseAutoSave", [](const Preferences& p) { return N(p.GetUseAutoSave()); },
            "1", "1", "0"},
        {kDocument, "fNewDocumentType",
            [](const Preferences& p) { return N(p.GetNewDocumentType()); }, "0", "0", "2"},
        {kDocument, "fSelectedTemplateName",
            [](const Preferences& p) {
                return QString::fromStdString(p.GetSelectedTemplateName());
            },
            "", "", "Plan ä"},
        {kDocument, "fIsUserTemplate", [](const Preferences& p) { return N(p.fIsUserTemplate); },
            "0", "0", "1"},
        {kDocument, "fHideGrid", [](const Preferences& p) { return N(p.fHideGrid); }, "0", "0",
            "1"},
        {kDocument, "fHidePageBreaks", [](const Preferences& p) { return N(p.fHidePageBreaks); },
            "0", "0", "1"},
        {kDocument, "fShowRulers", [](const Preferences& p) { return N(p.fShowRulers); }, "1", "0",
            "0"},
        {kDocument, "fStandardRulers", [](const Preferences& p) { return N(p.fStandardRulers); },
            "0", "0", "1"},
        {kDocument, "fDocStds",
            [](const Preferences& p) {
                // Compares the English and metric standards in full but, of the metric formats,
                // just the tool type at index 2. If one of them differs, the witness extension is
                // printed instead of "factory".
                const bool factory = p.fDocStds.fEnglishStd == factoryStandards.fEnglishStd
                    && p.fDocStds.fMetricStd == factoryStandards.fMetricStd
                    && p.fDocStds.fMetricFormats[2].fToolType
                        == factoryStandards.fMetricFormats[2].fToolType;
                return factory ? QStringLiteral("factory") : N(p.fDocStds.fEnglishStd.dsWitnessExt);
            },
            "factory", "factory", "0.375"},
        {kDocument, "fDimEndMark1", [](const Preferences& p) { return N(p.fDimEndMark1); }, "6",
            "0", "3"},
        {kDocument, "fDimEndMark2", [](const Preferences& p) { return N(p.fDimEndMark2); }, "6",
            "0", "4"},
        {kDocument, "fDrawingSize",
            [](const Preferences& p) {
                // Prints v before h, while the stored map sorts h first: h 3 and v 2 read "v2 h3".
                return "v" + N(p.fDrawingSize.v) + " h" + N(p.fDrawingSize.h);
            },
            "v1 h1", "v1 h1", "v2 h3"},
        {kDocument, "fDashMenuItem", [](const Preferences& p) { return N(p.fDashMenuItem); }, "0",
            "0", "5"},
        {kDocument, "fPenModel", [](const Preferences& p) { return Pen(p.fPenModel); },
            "0,0,0,1 t1 i2 w1 a2 e0/0 d0 r100/100", "0,0,0,1 t1 i2 w1 a2 e0/0 d0 r100/100",
            "0.5,0.25,0.125,0.75 t1 i7 w2.5 a3 e3/4 d2 r150/200"},
        {kDocument, "fPenShape", [](const Preferences& p) { return N(p.fPenShape); }, "0", "0",
            "-1"},
        {kDocument, "fFillModel", [](const Preferences& p) { return Fill(p.fFillModel); },
            "1,1,1,1 t1 i1", "1,1,1,1 t1 i1", "0.2,0.4,0.6,0.8 t1 i5"},
        {kDocument, "fParallelAttr",
            [](const Preferences& p) {
                return Fill(p.fParallelAttr.fFillModel) + " w" + N(p.fParallelAttr.fWidth) + " e"
                    + N(p.fParallelAttr.fEndCaps);
            },
            "1,1,1,1 t1 i1 w0 e0", "1,1,1,1 t1 i1 w0 e0", "0.9,0.8,0.7,1 t1 i3 w40 e2"},
        {kDocument, "fTextParams",
            [](const Preferences& p) {
                // Of the colour just red and alpha are printed, so a change in green or blue would
                // not be noticed here.
                const TextParams t = p.GetTextParams();
                return QString::fromStdString(t.fFontName) + " " + N(t.fSize) + " h"
                    + N(t.fHorizontalAlignment) + " s" + N(t.fLineSpacing) + " " + N(t.fColor.red)
                    + "," + N(t.fColor.alpha);
            },
            "Lucida Grande 12 h0 s-3 0,1", "Lucida Grande 12 h0 s-3 0,1",
            "DejaVu Sans 18 h1 s-2 0.5,1"},
        {kDocument, "fSnapToObject", [](const Preferences& p) { return N(p.fSnapToObject); }, "1",
            "0", "0"},
        {kDocument, "fSmartSnap", [](const Preferences& p) { return N(p.fSmartSnap); }, "1", "0",
            "0"},
        {kDocument, "fSnapToGuides", [](const Preferences& p) { return N(p.fSnapToGuides); }, "1",
            "0", "0"},
        {kDocument, "fShowGuides", [](const Preferences& p) { return N(p.fShowGuides); }, "1", "1",
            "0"},
        {kDocument, "fFieldNames2",
            [](const Preferences& p) { return QString::fromStdString(p.fFieldNames2); },
            "Name For Field 2", "", "Cost"},
        {kDocument, "fFieldNames3",
            [](const Preferences& p) { return QString::fromStdString(p.fFieldNames3); },
            "Name For Field 3", "", "Maker"},
        {kDocument, "fFieldNames4",
            [](const Preferences& p) { return QString::fromStdString(p.fFieldNames4); },
            "Name For Field 4", "", "Room"},
        {kDocument, "fFieldNames5",
            [](const Preferences& p) { return QString::fromStdString(p.fFieldNames5); },
            "Name For Field 5", "", "Note"},
        {kDocument, "PrintFlags", [](const Preferences& p) { return N(p.PrintFlags); }, "0", "0",
            "-6"},
    };
    return keys;
}

// Finds a row by name and throws on an unknown one, so a misspelled key fails the test instead of
// testing nothing.
const KeyCase& KeyNamed(const char* key)
{
    for (const KeyCase& c : Keys()) {
        // QByteArray compares the characters; comparing the two char pointers would compare
        // addresses.
        if (QByteArray(c.key) == key)
            return c;
    }
    throw std::logic_error(key);
}

// The root with one key's value replaced.
QVariantMap Replaced(QVariantMap root, const KeyCase& c, const QVariant& value)
{
    // The two numbers of the root sit beside the sections, so no inner dictionary has to be
    // rebuilt.
    if (c.section == kRoot) {
        root.insert(S(c.key), value);
        return root;
    }
    const QString section
        = c.section == kApplication ? S("Application Preferences") : S("Document Preferences");
    // toMap returns a copy. The changed section must be inserted into the root again, or the new
    // value would be lost. The root itself is a by-value parameter, so the caller's map stays as
    // it was.
    QVariantMap sub = root.value(section).toMap();
    sub.insert(S(c.key), value);
    root.insert(section, sub);
    return root;
}

// Counts the notifications that the factory defaults were restored while the object lives. It must
// exist before the record is built, since it does not see earlier notifications.
class AppliedRestore : public CQLPObserver {
public:
    AppliedRestore()
    {
        CQLPNotificationCenter::GetInstance()->AddObserver(
            this, "AppPreferencesDidRestoreDefaults", nullptr);
    }
    ~AppliedRestore() override
    {
        // Without this the notification center would keep a pointer to a destroyed object.
        CQLPNotificationCenter::GetInstance()->RemoveObserver(this, nullptr, nullptr);
    }
    void ProcessNotification(const char*, void* object, NotificationUserInfo* info) override
    {
        ++fCount;
        // The notification is expected to carry neither an object nor further information.
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(info, nullptr);
    }
    int fCount = 0;
};

// Gives each test its own store and a record that has not been built yet.
class PreferencesStorage : public ::testing::Test {
protected:
    void SetUp() override { UseStore(std::make_unique<UserDefaults>()); }
    void TearDown() override
    {
        // Drops both the store and the record, so that neither a test's dictionary nor its changed
        // fields reach the next test.
        UserDefaults::setStandardUserDefaults(nullptr);
        ResetPreferences();
    }
    // The record is reset after the store is replaced; otherwise GetPreferences would go on
    // returning values loaded from the previous store.
    void UseStore(std::unique_ptr<UserDefaults> store)
    {
        UserDefaults::setStandardUserDefaults(std::move(store));
        ResetPreferences();
    }
    // A record loaded from the stored dictionary (none for an invalid one).
    Preferences& Loaded(const QVariant& stored)
    {
        // The order matters: the record is built once and then kept, so it has to be dropped after
        // the new dictionary is in place and before it is asked for.
        UserDefaults::standardUserDefaults().setObject(stored, S("Preferences"));
        ResetPreferences();
        return GetPreferences();
    }
    // Saves the current record, including changes made in memory, and reads the dictionary back
    // from the same store.
    QVariantMap Saved()
    {
        SavePreferences();
        return UserDefaults::standardUserDefaults().dictionaryForKey(S("Preferences"));
    }
};

TEST_F(PreferencesStorage, EveryKeyFactoryAbsentAndStored)
{
    // Each fixture names a dictionary to load and, through a pointer to member, the column of the
    // key table that it must produce.
    struct Fixture {
        const char* name;
        QVariant stored;
        QString KeyCase::*expected;
    } fixtures[] = {
        {"no stored value", QVariant(), &KeyCase::factory},
        {"empty sub-dictionaries", Root({}, {}, false), &KeyCase::absent},
        {"every key", Full(), &KeyCase::full},
    };
    for (const Fixture& f : fixtures) {
        const Preferences& p = Loaded(f.stored);
        for (const KeyCase& c : Keys())
            EXPECT_EQ(c.value(p), c.*f.expected) << f.name << ": " << c.key;
    }
}

TEST_F(PreferencesStorage, ASubDictionaryThatIsMissingCountsAsEmpty)
{
    // The stored 9 differs from the default 11, so the last check shows that the root was read
    // although both sections are missing.
    const Preferences& p = Loaded(QVariantMap {{S("PrefVersion"), qlonglong(9)}});
    for (const KeyCase& c : Keys()) {
        // The root rows are left out because PrefVersion is stored here and would not match its
        // absent text.
        if (c.section != kRoot) {
            EXPECT_EQ(c.value(p), c.absent) << c.key;
        }
    }
    EXPECT_EQ(p.PrefVersion, 9);
}

// Spoils one key at a time in an otherwise full dictionary and checks the whole table after each
// load, so damage that spreads to a neighbouring field is found.
TEST_F(PreferencesStorage, DamagedOrMistypedValuesLoseOnlyTheirOwnField)
{
    for (const KeyCase& damaged : Keys()) {
        const QVariantMap root = Full();
        const QString section = damaged.section == kApplication ? S("Application Preferences")
                                                                : S("Document Preferences");
        // A root key is looked up directly in the root; the section name chosen above has no part
        // in that case.
        const QVariant original = damaged.section == kRoot
            ? root.value(S(damaged.key))
            : root.value(section).toMap().value(S(damaged.key));
        std::vector<QVariant> bad;
        // Data values get two more bad forms besides the wrong type. For a colour these are 11
        // bytes instead of 12, and no bytes.
        if (original.typeId() == QMetaType::QByteArray) {
            bad.push_back(original.toByteArray().chopped(1)); // one byte short of its record
            bad.push_back(QByteArray());
        }
        // The wrong type for a string is a number; for the other values it is the string "x",
        // which is not a number either.
        bad.push_back(
            original.typeId() == QMetaType::QString ? QVariant(qlonglong(1)) : QVariant(S("x")));
        for (const QVariant& value : bad) {
            const Preferences& p = Loaded(Replaced(Full(), damaged, value));
            for (const KeyCase& c : Keys()) {
                // The damaged key must act as if it were absent, not return to its factory value:
                // fCrossCursor stored as "x" gives 0, though its factory value is 1. Comparing
                // addresses works because both loops walk the same static vector.
                const QString& expected = &c == &damaged ? c.absent : c.full;
                // The text is cut to 40 characters because the hex form of a long record would
                // flood the message.
                EXPECT_EQ(c.value(p), expected)
                    << damaged.key << " as " << Describe(value).left(40).toStdString() << ": "
                    << c.key;
            }
        }
    }
}

// Through the program's file store: every key comes back with its value and its type.
TEST_F(PreferencesStorage, SavingWhatWasLoadedKeepsEveryKeyAndType)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(S("defaults.plist"));
    UseStore(std::make_unique<UserDefaults>(path));
    // Loading puts the full dictionary in the store, and Saved then writes it again from the
    // fields of the record. What is read below has therefore been through both directions.
    Loaded(Full());
    Saved();

    // A second store object on the same path, with the record reset, so the values have to come
    // from the file and not from the first object's memory.
    UseStore(std::make_unique<UserDefaults>(path));
    const QVariant reread = UserDefaults::standardUserDefaults().objectForKey(S("Preferences"));
    // Compares types as well as values, which the table check below cannot do because it sees just
    // the fields.
    EXPECT_EQ(Describe(reread), Describe(Full()));
    const Preferences& again = GetPreferences();
    for (const KeyCase& c : Keys())
        EXPECT_EQ(c.value(again), c.full) << c.key;
}

TEST_F(PreferencesStorage, EachDataValueIsExactlyOneRecord)
{
    // With nothing stored the record has its factory values, and saving it writes the keys all the
    // same. The bytes expected below are those of the factory settings.
    Loaded(QVariant());
    const QVariantMap saved = Saved();
    const QVariantMap app = saved.value(S("Application Preferences")).toMap();
    const QVariantMap doc = saved.value(S("Document Preferences")).toMap();
    // The factory guide colour is red, so the value is the floats 1, 0, 0 with nothing before or
    // after them.
    EXPECT_EQ(app.value(S("CustomGuidesColor")).toByteArray(), Bytes().F32(1).F32(0).F32(0).Data());
    for (const char* key : {"CustomBackgroundColor", "CustomGridColor", "CustomSmartSnapColor"})
        EXPECT_EQ(app.value(S(key)).toByteArray().size(), 12) << key;
    // Four floats and three 32-bit integers, 28 bytes in total.
    EXPECT_EQ(doc.value(S("fFillModel")).toByteArray(),
        Bytes().F32(1).F32(1).F32(1).F32(1).I32(1).I32(1).I32(0).Data());
    EXPECT_EQ(doc.value(S("fPenModel")).toByteArray().size(), 62);
    EXPECT_EQ(doc.value(S("fParallelAttr")).toByteArray().size(), 44);
    // Two records of 80 bytes and six of 48: 160 + 288 = 448 bytes.
    EXPECT_EQ(doc.value(S("fDocStds")).toByteArray().size(), 2 * 80 + 6 * 48);
    EXPECT_EQ(Describe(doc.value(S("fDrawingSize"))), S("{h=int:1; v=int:1; }"));
    EXPECT_EQ(Describe(saved.value(S("PrefVersion"))), S("int:11"));
    EXPECT_EQ(Describe(doc.value(S("fFieldNames3"))), S("string:Name For Field 3"));
}

// Loading keeps the low byte and reads it as signed: 255 is 0xFF and gives -1, 0x17F leaves 0x7F
// and gives 127, and 0x80 gives -128.
TEST_F(PreferencesStorage, ThePenShapeKeepsItsLowByteSigned)
{
    struct {
        qlonglong stored;
        int32_t field;
    } cases[] = {{255, -1}, {-1, -1}, {0x17F, 127}, {0x80, -128}};
    for (const auto& c : cases) {
        Preferences& p = Loaded(Replaced(Full(), KeyNamed("fPenShape"), qlonglong(c.stored)));
        EXPECT_EQ(p.fPenShape, c.field) << c.stored;
    }
    // The record from the last case is still the current one, so changing it here and saving shows
    // the opposite direction. 0x1FE leaves 0xFE, which is stored as -2.
    Preferences& p = GetPreferences();
    p.fPenShape = 0x1FE; // only the low byte is stored
    EXPECT_EQ(Saved().value(S("Document Preferences")).toMap().value(S("fPenShape")), -2);
}

// A number of another kind or size is converted, unlike a string in a number's place, which counts
// as absent. 0x10005 is 65541 and loses 65536 to become 5, the real is cut and not rounded, and a
// nonzero number sets a Boolean to 1.
TEST_F(PreferencesStorage, NumbersOfAnotherSizeAreCutToTheField)
{
    QVariantMap doc = FullDocument();
    doc.insert(S("fDashMenuItem"), qlonglong(0x10005)); // 16 bits: 5
    doc.insert(S("fDimEndMark1"), 2.9); // a real: 2
    doc.insert(S("fHideGrid"), qlonglong(7)); // a number as a Boolean
    const Preferences& p = Loaded(Root(FullApplication(), doc, true));
    EXPECT_EQ(p.fDashMenuItem, 5);
    EXPECT_EQ(p.fDimEndMark1, 2);
    EXPECT_EQ(p.fHideGrid, 1);
}

TEST_F(PreferencesStorage, BuiltOnceRestoringTheDefaultsOnce)
{
    // Registered before the first GetPreferences call, which builds the record and sends the
    // notification. SetUp resets the record but does not build it, so the count starts from
    // nothing.
    AppliedRestore restore;
    Preferences& first = GetPreferences();
    // The second call must return the same object without restoring the defaults again, so the
    // count stays at 1.
    EXPECT_EQ(&GetPreferences(), &first);
    EXPECT_EQ(restore.fCount, 1);
}

TEST_F(PreferencesStorage, PlainFunctionsAndSetters)
{
    Loaded(Full());
    // The free functions are expected to give the values of the loaded record, here those of
    // Full().
    EXPECT_EQ(GetWindowAtStartupPreference(), 2);
    EXPECT_EQ(GetNewDocumentTypePreference(), 2);
    EXPECT_EQ(CopySelectedTemplateNamePreference(), S("Plan ä"));
    EXPECT_FALSE(GetUseAutoSavePreference());
    SetUseAutoSavePreference(true);
    GetPreferences().SetWindowAtStartup(3);
    GetPreferences().SetHideClippedTextBounds(0);
    // Setters change memory only.
    EXPECT_EQ(UserDefaults::standardUserDefaults()
                  .dictionaryForKey(S("Preferences"))
                  .value(S("Application Preferences"))
                  .toMap()
                  .value(S("UseAutoSave")),
        false);
    // Saving carries the three changed fields over to the store. The clipped text setting was true
    // in Full() and is stored as false after being set to 0.
    const QVariantMap app = Saved().value(S("Application Preferences")).toMap();
    EXPECT_EQ(app.value(S("UseAutoSave")), true);
    EXPECT_EQ(app.value(S("fWindowAtStartup")), 3);
    EXPECT_EQ(app.value(S("fHideClippedTextBounds")), false);
}

TEST_F(PreferencesStorage, AStringThatIsNotUtf8IsLeftOutOfTheSave)
{
    Preferences& p = Loaded(Full());
    // The byte 0xFF does not occur in valid UTF-8, so this name cannot be turned into a string.
    p.fSelectedTemplateName = "Plan \xFF";
    p.fFieldNames4 = "";
    // The result must be a null string, which is stricter than an empty one.
    EXPECT_TRUE(CopySelectedTemplateNamePreference().isNull());
    const QVariantMap doc = Saved().value(S("Document Preferences")).toMap();
    // Full() had put "Plan ä" under this key. That the key is gone shows that saving replaces the
    // stored section and does not merge into it.
    EXPECT_FALSE(doc.contains(S("fSelectedTemplateName")));
    // An empty name is valid text and is saved as an empty string. The bad template name does not
    // cost the other names their place either.
    EXPECT_EQ(Describe(doc.value(S("fFieldNames4"))), S("string:"));
    EXPECT_EQ(doc.value(S("fFieldNames5")), S("Note"));
}

} // namespace
