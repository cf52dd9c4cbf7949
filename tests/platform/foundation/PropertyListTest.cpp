/*
 * Exercises PropertyList by writing values to XML, reading XML and binary data back, and comparing
 * the result with PropertyList::normalized. Binary input comes from libplist's own converter, from
 * one list spelled out byte by byte, and from a small builder that adds the offset table and
 * trailer to given objects. Failure has a matching shape in both directions: an invalid QVariant
 * or an empty byte array, together with a non-empty error text. Damaged, cyclic or very deep input
 * must end in such an error and not in a crash.
 */
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QPoint>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Callers pass text ending in Z, so setting the UTC zone afterwards leaves the instant unchanged.
QDateTime utc(const char* iso)
{
    QDateTime date = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    date.setTimeZone(QTimeZone::utc());
    return date;
}

// One value of every kind, nested.
QVariantMap everyKind()
{
    // The dates have no fraction of a second, because XML would drop it and the round trip would
    // no longer compare equal. NaN is left out for a similar reason: it is unequal even to itself.
    // The int values come back as qlonglong, so the tests compare with the normalized map.
    return QVariantMap {
        {QStringLiteral("true"), true},
        {QStringLiteral("false"), false},
        {QStringLiteral("zero"), 0},
        {QStringLiteral("answer"), 42},
        {QStringLiteral("minusOne"), -1},
        {QStringLiteral("int64Min"), std::numeric_limits<qint64>::min()},
        {QStringLiteral("int64Max"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("tenth"), 0.1},
        {QStringLiteral("tiny"), -2.5e-300},
        {QStringLiteral("huge"), 1e300},
        {QStringLiteral("infinity"), std::numeric_limits<double>::infinity()},
        {QStringLiteral("markup"), QStringLiteral("a <integer>5</integer> & \"b\" > c")},
        {QStringLiteral("unicode"), QStringLiteral("Gr\u00fc\u00dfe \u2014 \U0001F600")},
        {QStringLiteral("empty string"), QString()},
        {QStringLiteral("data"), QByteArray::fromHex("00 01 7f 80 ff")},
        {QStringLiteral("empty data"), QByteArray()},
        {QStringLiteral("reference date"), utc("2001-01-01T00:00:00Z")},
        {QStringLiteral("before"), utc("1969-07-20T20:17:40Z")},
        {QStringLiteral("after"), utc("2023-03-04T05:06:07Z")},
        {QStringLiteral("empty array"), QVariantList()},
        {QStringLiteral("empty dict"), QVariantMap()},
        {QStringLiteral("nested"),
            QVariantList {1, QStringLiteral("two"),
                QVariantMap {{QStringLiteral("three"), QVariantList {3.5, false, QVariantMap()}}}}},
        {QStringLiteral("k\u00e9y <&>"), QStringLiteral("key with markup")},
    };
}

// Has libplist convert XML to binary, so that the binary reader is tested on data from another
// writer. XML that does not parse gives an empty array, which then fails the caller's first check.
QByteArray toBinary(const QByteArray& xml)
{
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
    if (!root)
        return {};
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    plist_free(root);
    // QByteArray copies the bytes here, so the buffer that libplist allocated can be freed
    // straight afterwards.
    QByteArray result(bin, qsizetype(length));
    plist_to_bin_free(bin);
    return result;
}

// A binary property list put together by hand: a dictionary of eight entries.
QByteArray handBuiltBinary()
{
    // The notes give each object's index and its byte offset. References use the indexes, the
    // table at the end repeats the offsets, and the damage test patches bytes by position, so
    // inserting or resizing an object means updating those places too.
    QByteArray b("bplist00");
    // The low half of D8 is the entry count. Eight key references follow, then eight value
    // references in the same order, so key 1 ("a") belongs to value 9, the array. That makes 1 + 8
    // + 8 = 17 bytes, and object 1 starts at 8 + 17 = 25.
    b += QByteArray::fromHex("D8 01 02 03 04 05 06 07 08  09 0A 0B 0C 0D 0E 0F 10"); // 0 @8: dict
    b += QByteArray::fromHex("51 61"); // 1 @25: "a"
    b += QByteArray::fromHex("51 62"); // 2 @27: "b"
    b += QByteArray::fromHex("51 64"); // 3 @29: "d"
    b += QByteArray::fromHex("51 69"); // 4 @31: "i"
    b += QByteArray::fromHex("51 6E"); // 5 @33: "n"
    b += QByteArray::fromHex("51 72"); // 6 @35: "r"
    b += QByteArray::fromHex("51 73"); // 7 @37: "s"
    b += QByteArray::fromHex("51 78"); // 8 @39: "x"
    b += QByteArray::fromHex("A2 11 12"); // 9 @41: array [17, 18]
    b += QByteArray::fromHex("09"); // 10 @44: true
    b += QByteArray::fromHex("33 C0 24 80 00 00 00 00 00"); // 11 @45: date, -10.25 s
    b += QByteArray::fromHex("10 C8"); // 12 @54: 200 in one byte (unsigned)
    b += QByteArray::fromHex("13 FF FF FF FF FF FF FF FB"); // 13 @56: -5 in eight bytes
    b += QByteArray::fromHex("23 3F F8 00 00 00 00 00 00"); // 14 @65: 1.5
    b += QByteArray::fromHex("65 00 68 00 E9 00 6C 00 6C 00 6F"); // 15 @74: "héllo", UTF-16
    b += QByteArray::fromHex("43 00 01 FF"); // 16 @85: data
    b += QByteArray::fromHex("51 78"); // 17 @89: "x"
    b += QByteArray::fromHex("08"); // 18 @91: false
    // 19 offsets of one byte at 92
    b += QByteArray::fromHex("08 19 1B 1D 1F 21 23 25 27 29 2C 2D 36 38 41 4A 55 59 5B");
    // Trailer: offset size 1, reference size 1, 19 objects, top object 0, table at 92.
    b += QByteArray::fromHex("00 00 00 00 00 00 01 01");
    // The last three trailer numbers are eight bytes each, highest byte first: 13 hex is 19
    // objects and 5C hex is offset 92. The whole list comes to 92 + 19 + 32 = 143 bytes.
    b += QByteArray::fromHex("00 00 00 00 00 00 00 13");
    b += QByteArray::fromHex("00 00 00 00 00 00 00 00");
    b += QByteArray::fromHex("00 00 00 00 00 00 00 5C");
    return b;
}

// Lays the given objects out one after another and derives the offset table and trailer from them.
// An object's position in the list is the index that references use. refSize is only recorded in
// the trailer, so the caller must have written the references inside the objects with that same
// width.
QByteArray bplist(const QList<QByteArray>& objects, int refSize, quint64 top = 0)
{
    QByteArray b("bplist00");
    QList<quint32> offsets;
    for (const QByteArray& object : objects) {
        offsets.append(quint32(b.size()));
        b += object;
    }
    const quint64 table = quint64(b.size());
    // Four bytes per offset, matching the 4 in the trailer below; the longer chains in the tests
    // run past 255 bytes, which one-byte offsets could not address.
    for (quint32 offset : offsets) {
        for (int shift = 24; shift >= 0; shift -= 8)
            b += char((offset >> shift) & 0xFF);
    }
    // The trailer is 32 bytes: six zeros, two size bytes and three eight-byte numbers.
    b += QByteArray(6, '\0');
    b += char(4);
    b += char(refSize);
    for (quint64 value : {quint64(objects.size()), top, table}) {
        for (int shift = 56; shift >= 0; shift -= 8)
            b += char((value >> shift) & 0xFF);
    }
    return b;
}

// Writes an object index in the given number of bytes, highest byte first. ref(300, 2) shifts by 8
// and then by 0 and gives 01 2C.
QByteArray ref(quint32 index, int size)
{
    QByteArray r;
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        r += char((index >> shift) & 0xFF);
    return r;
}

// With depth 2 the list holds one array whose only element is an empty array.
QByteArray nestedXml(int depth)
{
    QByteArray xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">");
    for (int i = 0; i < depth; ++i)
        xml += "<array>";
    for (int i = 0; i < depth; ++i)
        xml += "</array>";
    xml += "</plist>\n";
    return xml;
}

} // namespace

TEST(PropertyList, EveryKindRoundTripsThroughXml)
{
    const QVariantMap original = everyKind();
    QString error;
    const QByteArray xml = PropertyList::toXml(original, &error);
    ASSERT_FALSE(xml.isEmpty()) << error.toStdString();
    EXPECT_TRUE(xml.startsWith("<?xml"));
    EXPECT_TRUE(xml.contains("<integer>-1</integer>"));
    EXPECT_TRUE(xml.contains("<integer>-9223372036854775808</integer>"));

    // Starts out as the wrong format, so the check below passes only if fromData writes it.
    PropertyList::Format format = PropertyList::Format::Binary;
    const QVariant back = PropertyList::fromData(xml, &error, &format);
    ASSERT_TRUE(back.isValid()) << error.toStdString();
    EXPECT_EQ(format, PropertyList::Format::Xml);
    EXPECT_EQ(back, PropertyList::normalized(original));
    // QVariant compares numbers by value across integer types, so the equality above would not
    // notice a wrong type.
    EXPECT_EQ(back.toMap().value(QStringLiteral("minusOne")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(back.toMap().value(QStringLiteral("minusOne")).toLongLong(), -1);
}

TEST(PropertyList, EveryKindRoundTripsThroughBinary)
{
    const QVariantMap original = everyKind();
    const QByteArray binary = toBinary(PropertyList::toXml(original));
    ASSERT_TRUE(binary.startsWith("bplist00"));

    QString error;
    PropertyList::Format format = PropertyList::Format::Xml;
    const QVariant back = PropertyList::fromData(binary, &error, &format);
    ASSERT_TRUE(back.isValid()) << error.toStdString();
    EXPECT_EQ(format, PropertyList::Format::Binary);
    EXPECT_EQ(back, PropertyList::normalized(original));
}

TEST(PropertyList, ReadsHandBuiltBinary)
{
    QString error;
    const QVariant root = PropertyList::fromData(handBuiltBinary(), &error);
    // Asserted first, because toMap on an unrelated type returns an empty map and would bury the
    // real error.
    ASSERT_EQ(root.typeId(), QMetaType::QVariantMap) << error.toStdString();
    const QVariantMap map = root.toMap();
    EXPECT_EQ(map.size(), 8);
    EXPECT_EQ(map.value(QStringLiteral("a")), QVariant(QVariantList {QStringLiteral("x"), false}));
    EXPECT_EQ(map.value(QStringLiteral("b")), QVariant(true));
    // The stored date is -10.25 seconds from 2001-01-01T00:00:00Z, which falls at 23:59:49.750 the
    // day before. Binary dates keep their fraction, unlike those in XML.
    EXPECT_EQ(map.value(QStringLiteral("d")).toDateTime(), utc("2000-12-31T23:59:49.750Z"));
    // The one-byte integer is unsigned, so C8 is 200 and not -56. The eight-byte one below is
    // two's complement and gives -5.
    EXPECT_EQ(map.value(QStringLiteral("i")), QVariant(qlonglong(200)));
    EXPECT_EQ(map.value(QStringLiteral("n")), QVariant(qlonglong(-5)));
    EXPECT_EQ(map.value(QStringLiteral("r")), QVariant(1.5));
    EXPECT_EQ(map.value(QStringLiteral("s")), QVariant(QStringLiteral("h\u00e9llo")));
    EXPECT_EQ(map.value(QStringLiteral("x")), QVariant(QByteArray::fromHex("00 01 FF")));
}

TEST(PropertyList, SpecialRealsAndXmlIntegersFromOtherWriters)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>"
                           "<real>nan</real><real>-infinity</real><integer>-7</integer>"
                           "<real>2.5</real><date>1970-01-01T00:00:00Z</date></array></plist>";
    const QVariantList list = PropertyList::fromData(xml).toList();
    ASSERT_EQ(list.size(), 5);
    // NaN never equals itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(list[0].toDouble()));
    EXPECT_EQ(list[1].toDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(list[2], QVariant(qlonglong(-7)));
    EXPECT_EQ(list[3], QVariant(2.5));
    EXPECT_EQ(list[4].toDateTime(), utc("1970-01-01T00:00:00Z"));
}

TEST(PropertyList, XmlDatesKeepWholeSeconds)
{
    // Before 2001 the second is kept, not rounded towards the reference date.
    const QVariantList dates {utc("2010-05-06T07:08:09.900Z"), utc("1990-05-06T07:08:09.900Z")};
    const QVariantList back = PropertyList::fromData(PropertyList::toXml(dates)).toList();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].toDateTime(), utc("2010-05-06T07:08:09Z"));
    // This date lies before 2001, so its offset in seconds is negative. Cutting that towards zero
    // would move 07:08:09.900 up to 07:08:10; the expected 09 shows that the offset is rounded
    // down.
    EXPECT_EQ(back[1].toDateTime(), utc("1990-05-06T07:08:09Z"));
}

TEST(PropertyList, DamagedInputGivesAnErrorNotACrash)
{
    const QByteArray good = handBuiltBinary();
    // Changes a single byte in a copy of the good list, so each patched case has one known defect
    // at an offset noted in handBuiltBinary.
    auto patched = [&](int at, char value) {
        QByteArray b = good;
        b[at] = value;
        return b;
    };
    QList<QByteArray> sharedChain; // each array refers to the next one twice: 2^60 paths
    for (quint32 i = 0; i < 60; ++i)
        sharedChain.append(QByteArray(1, char(0xA2)) + ref(i + 1, 2) + ref(i + 1, 2));
    // The chain ends in a small data object. Its arrays are well formed and only 60 deep, so it is
    // the number of paths that must be refused: a reader that followed each of them would not
    // finish.
    sharedChain.append(QByteArray::fromHex("43 61 62 63"));
    // Indexes here go up to 300, more than one byte can hold, so the references take two.
    QList<QByteArray> deepChain;
    for (quint32 i = 0; i < 300; ++i)
        deepChain.append(QByteArray(1, char(0xA1)) + ref(i + 1, 2));
    deepChain.append(QByteArray::fromHex("A0"));

    // Positions in the 143-byte list: byte 9 is the first key reference, and 0x40 asks for object
    // 64 of 19. Byte 42 is the array's first reference, and 9 is the array's own index. At byte
    // 41, AF says that the count follows as an integer object; the next bytes 11 12 09 then read
    // as 0x1209, or 4617 elements. The last byte moves the table to 127, and 127 + 19 passes the
    // end. Size - 17 is the low byte of the object count.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("not a property list")},
        {"truncated xml",
            QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>")},
        {"header only", QByteArray("bplist00")},
        {"truncated binary", good.left(good.size() - 1)},
        {"table beyond end", patched(good.size() - 1, char(0x7F))},
        {"reference out of range", patched(9, char(0x40))},
        {"array holds itself", patched(42, char(0x09))},
        {"unknown marker", patched(44, char(0x90))},
        {"count beyond end", patched(41, char(0xAF))},
        {"object count zero", patched(good.size() - 17, char(0))},
        {"date beyond int32 seconds",
            bplist({QByteArray::fromHex("33 41 F0 00 00 00 00 00 00")}, 1)},
        {"date not a number", bplist({QByteArray::fromHex("33 7F F8 00 00 00 00 00 00")}, 1)},
        {"shared references", bplist(sharedChain, 2)},
        {"deep binary", bplist(deepChain, 2)},
        {"deep xml", nestedXml(300)},
    };
    for (const auto& c : cases) {
        // A fresh string per case, so text left by an earlier failure cannot satisfy the check.
        QString error;
        const QVariant result = PropertyList::fromData(c.data, &error);
        EXPECT_FALSE(result.isValid()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    // Together with the 300-level case this brackets the depth limit: 200 arrays must still be
    // read.
    EXPECT_TRUE(PropertyList::fromData(nestedXml(200)).isValid());
}

TEST(PropertyList, ValuesThatCannotBeWritten)
{
    // The loop wraps the empty list 300 times, which makes 301 levels.
    QVariant deep = QVariantList();
    for (int i = 0; i < 300; ++i)
        deep = QVariantList {deep};
    // The reasons differ: QPoint and the invalid variant have no property list type, the largest
    // quint64 does not fit a signed 64-bit integer, and U+0000 cannot stand in XML. The year 2100
    // starts 3,124,137,600 seconds after 2001, more than the 2,147,483,647 of a signed 32-bit
    // count. In the map and the list, one bad element fails the whole value.
    const QVariant cases[] = {
        QVariant(QPoint(1, 2)),
        QVariant(),
        QVariant(std::numeric_limits<quint64>::max()),
        QVariant(QString(QChar(u'\0'))),
        QVariant(QVariantMap {{QStringLiteral("date"), QDateTime()}}),
        QVariant(QVariantList {utc("2100-01-01T00:00:00Z")}),
        deep,
    };
    for (const QVariant& value : cases) {
        QString error;
        EXPECT_TRUE(PropertyList::toXml(value, &error).isEmpty()) << value.typeName();
        EXPECT_FALSE(error.isEmpty()) << value.typeName();
    }
    // The other integer types and string lists are written as integers and arrays.
    const QVariantMap accepted {{QStringLiteral("u"), QVariant(quint32(7))},
        {QStringLiteral("f"), QVariant(0.5f)},
        {QStringLiteral("l"), QVariant(QStringList {QStringLiteral("a")})},
        {QStringLiteral("h"), QVariant(QVariantHash {{QStringLiteral("k"), 1}})}};
    EXPECT_EQ(PropertyList::fromData(PropertyList::toXml(accepted)),
        QVariant(QVariantMap {{QStringLiteral("u"), qlonglong(7)}, {QStringLiteral("f"), 0.5},
            {QStringLiteral("l"), QVariantList {QStringLiteral("a")}},
            {QStringLiteral("h"), QVariantMap {{QStringLiteral("k"), qlonglong(1)}}}}));
    // Other tests use normalized as the expected result, which works only while it agrees with a
    // real write and read.
    EXPECT_EQ(
        PropertyList::normalized(accepted), PropertyList::fromData(PropertyList::toXml(accepted)));
}

TEST(PropertyList, NumberConversions)
{
    // The columns part ways for fractions and big values: 0.25 is true as a boolean though its
    // integer value is 0, -2.75 is cut towards zero to -2, and 1e30 is clamped to the largest
    // qint64. The string "1" is not parsed, so it counts as no number and gives false and zeros.
    const struct {
        QVariant value;
        bool isNumber;
        bool boolean;
        qint64 integer;
        double real;
    } cases[] = {
        {QVariant(true), true, true, 1, 1.0},
        {QVariant(false), true, false, 0, 0.0},
        {QVariant(qlonglong(-3)), true, true, -3, -3.0},
        {QVariant(0), true, false, 0, 0.0},
        {QVariant(0.25), true, true, 0, 0.25},
        {QVariant(-2.75), true, true, -2, -2.75},
        {QVariant(1e30), true, true, std::numeric_limits<qint64>::max(), 1e30},
        {QVariant(QStringLiteral("1")), false, false, 0, 0.0},
        {QVariant(), false, false, 0, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PropertyList::isNumber(c.value), c.isNumber) << c.value.typeName();
        EXPECT_EQ(PropertyList::boolValue(c.value), c.boolean) << c.value.typeName();
        EXPECT_EQ(PropertyList::integerValue(c.value), c.integer) << c.value.typeName();
        EXPECT_EQ(PropertyList::doubleValue(c.value), c.real) << c.value.typeName();
    }
}

TEST(PropertyList, StringsThatWouldNotComeBackWholeAreRefused)
{
    const QByteArray value = QByteArray::fromHex("51 76"); // "v"
    const QByteArray key = QByteArray::fromHex("51 6B"); // "k"
    // Object 0 of the lists below: D1 is a dictionary of one entry whose key is object 1 and whose
    // value is object 2. The cases must therefore pass dict, key and value in that order.
    const QByteArray dict = QByteArray::fromHex("D1") + ref(1, 1) + ref(2, 1);
    const QByteArray xmlHead = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    // The digit after 6 counts UTF-16 units, not bytes: 63 00 61 00 00 00 62 is a, U+0000 and b.
    // The digit after 5 counts bytes. The XML cases with a NUL give the length 47 explicitly,
    // since a QByteArray made from the bare literal would end at the NUL and test truncated input
    // instead.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        // libplist fails an assertion on this one and aborts the process.
        {"UTF-16 key with U+0000",
            bplist({dict, QByteArray::fromHex("63 00 61 00 00 00 62"), value}, 1)},
        {"UTF-16 value with U+0000", bplist({dict, key, QByteArray::fromHex("62 00 61 00 00")}, 1)},
        {"ASCII key with U+0000", bplist({dict, QByteArray::fromHex("53 61 00 62"), value}, 1)},
        {"ASCII value with U+0000", bplist({dict, key, QByteArray::fromHex("52 61 00")}, 1)},
        {"lone lead surrogate", bplist({dict, key, QByteArray::fromHex("62 D8 00 00 61")}, 1)},
        {"lone trail surrogate", bplist({dict, QByteArray::fromHex("61 DC 00"), value}, 1)},
        {"lead surrogate at the end",
            bplist({dict, key, QByteArray::fromHex("62 00 61 D8 3D")}, 1)},
        {"XML key with a NUL byte",
            xmlHead + QByteArray("<key>a\0b</key><string>v</string></dict></plist>", 47)},
        {"XML value with a NUL byte",
            xmlHead + QByteArray("<key>k</key><string>v\0w</string></dict></plist>", 47)},
        {"XML reference to a surrogate",
            xmlHead + "<key>&#xD800;</key><string>v</string></dict></plist>"},
        {"XML value not UTF-8", xmlHead + "<key>k</key><string>\xC3</string></dict></plist>"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(PropertyList::fromData(c.data, &error).isValid()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    // A surrogate pair, and NUL bytes padding the end of an XML list, read as before.
    const QVariant pair
        = PropertyList::fromData(bplist({dict, key, QByteArray::fromHex("62 D8 3D DE 00")}, 1));
    // D83D and DE00 combine to 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    EXPECT_EQ(pair.toMap().value(QStringLiteral("k")), QVariant(QStringLiteral("\U0001F600")));
    const QByteArray padded
        = PropertyList::toXml(QVariantMap {{QStringLiteral("k"), 1}}) + QByteArray(2, '\0');
    EXPECT_EQ(PropertyList::fromData(padded).toMap().value(QStringLiteral("k")), qlonglong(1));
}

TEST(PropertyList, LeadingByteOrderMarksAreCharactersLikeAnyOther)
{
    const QString mark(QChar(0xFEFF));
    const QVariantMap original {{mark + QStringLiteral("a"), mark + mark + QStringLiteral("x")},
        {QStringLiteral("a"), QStringList {mark, mark + QStringLiteral("y")}}};
    const QByteArray xml = PropertyList::toXml(original);
    for (const QByteArray& data : {xml, toBinary(xml)}) {
        QString error;
        const QVariant back = PropertyList::fromData(data, &error);
        ASSERT_EQ(back.typeId(), QMetaType::QVariantMap) << error.toStdString();
        // The keys differ only in the leading mark. A reader that stripped it would merge them
        // into one "a", and the size would be 1.
        EXPECT_EQ(back.toMap().size(), 2);
        EXPECT_EQ(back, PropertyList::normalized(original));
        // Read again after writing, nothing more is lost.
        EXPECT_EQ(PropertyList::toXml(back), xml);
    }
}

TEST(PropertyList, XmlThatTheReaderSkipsCannotHideNesting)
{
    // libplist passes over a DOCTYPE's internal subset, a processing instruction and quoted
    // attribute values: closing tags inside them close nothing, and the containers after them
    // nest so deep that libplist overflows its stack freeing the tree.
    QByteArray open, close;
    // The hidden text holds as many closing tags as the document has opening ones and stands
    // before them. A scan that counted them would start from -300000 and climb only to 0, so it
    // would never see the nesting.
    for (int i = 0; i < 300000; ++i) {
        open += "<array>";
        close += "</array>";
    }
    const QByteArray hidden[] = {
        "<!DOCTYPE plist [" + close + "]>",
        "<?skip \"?>\" " + close + "?>",
        "<plist a=\">" + close + "\">",
    };
    for (const QByteArray& h : hidden) {
        QString error;
        const QByteArray xml
            = "<?xml version=\"1.0\"?>" + h + "<plist>" + open + close + "</plist>";
        // The hidden part runs to over 2 million characters, so only its start goes into the
        // message.
        EXPECT_FALSE(PropertyList::fromData(xml, &error).isValid()) << h.left(20).constData();
        // The exact text shows that the depth check refused the input, not some other parse error.
        EXPECT_EQ(error, QStringLiteral("The property list is nested too deeply."));
    }
    // Text elements holding tags in comments and CDATA are read through to their end.
    const QByteArray text = "<plist><array><string>a<!-- </array> --><![CDATA[</array>]]></string>"
        + open.left(7 * 300) + close.left(8 * 300) + "</array></plist>";
    // An opening tag has 7 characters and a closing one 8, so the cuts above keep exactly 300 of
    // each. With the outer array the depth is 301.
    EXPECT_FALSE(PropertyList::fromData(text).isValid());
    const QByteArray fine = "<plist><array><string>a<!-- </array> --></string></array></plist>";
    EXPECT_EQ(PropertyList::fromData(fine), QVariant(QVariantList {QStringLiteral("a")}));
}
