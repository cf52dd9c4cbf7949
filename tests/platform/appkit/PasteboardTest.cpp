/*
 * Tests pasteboards from writing items to reading them back as data, strings or objects, and the
 * bridge between the general pasteboard and the Qt clipboard. Items either hold their data or
 * promise types through a provider, which is asked when a type is first read. Reading classes then
 * turn items into objects, tried in the order given. Most tests work on a pasteboard with a unique
 * name, but the named and general ones are shared across the process, so those tests manage or
 * clear that state themselves.
 */
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardImage.h"
#include "platform/appkit/PasteboardItem.h"
#include "platform/appkit/PasteboardMimeData.h"
#include "platform/appkit/PasteboardRichText.h"
#include "platform/appkit/PasteboardString.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/PasteboardURL.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

// Counts the requests per type and answers each with fixed bytes.
class CountingProvider : public PasteboardItemDataProvider {
public:
    // The data is handed back by storing it in the item, not by a return value. The pasteboard is
    // noted too, so a test can check on whose behalf the request came.
    void provideDataForType(
        Pasteboard* pasteboard, PasteboardItem& item, const QString& type) override
    {
        asked.append(type);
        seenPasteboard = pasteboard;
        item.setData("data of " + type.toUtf8(), type);
    }
    QStringList asked;
    Pasteboard* seenPasteboard = nullptr;
};

// A reader of the shapes type that refuses values starting with "bad".
class ShapesBlob : public PasteboardReading {
public:
    static QStringList readableTypesForPasteboard(Pasteboard*)
    {
        return {PasteboardTypes::shapes()};
    }
    // Returning false refuses the value and lets the next class in the reader's list try the same
    // item.
    bool initWithPasteboardPropertyList(const QVariant& value, const QString&)
    {
        bytes = value.toByteArray();
        return !bytes.startsWith("bad");
    }
    QByteArray bytes;
};

// A reader of the shapes type and plain text that takes any value.
class AnyBlob : public PasteboardReading {
public:
    static QStringList readableTypesForPasteboard(Pasteboard*)
    {
        return {PasteboardTypes::shapes(), PasteboardTypes::string()};
    }
    // Builds the object in a static factory, where the class above is created first and then
    // initialised; the reading class wrapper has to support both forms.
    static std::shared_ptr<AnyBlob> fromPasteboardPropertyList(
        const QVariant& value, const QString&)
    {
        auto blob = std::make_shared<AnyBlob>();
        blob->bytes = value.toByteArray();
        return blob;
    }
    QByteArray bytes;
};

std::shared_ptr<PasteboardItem> itemWith(const QString& type, const QByteArray& data)
{
    auto item = std::make_shared<PasteboardItem>();
    item->setData(data, type);
    return item;
}

// Each test gets a pasteboard with a name of its own, so contents and change counts do not carry
// over from one test to another.
class PasteboardTest : public ::testing::Test {
protected:
    void SetUp() override { pasteboard = Pasteboard::withUniqueName(); }
    std::shared_ptr<Pasteboard> pasteboard;
};

TEST_F(PasteboardTest, LazyDataIsAskedOnceAndOnlyWhenRead)
{
    auto provider = std::make_shared<CountingProvider>();
    auto item = std::make_shared<PasteboardItem>();
    ASSERT_TRUE(
        item->setDataProvider(provider, {PasteboardTypes::shapes(), PasteboardTypes::png()}));
    pasteboard->clearContents();
    ASSERT_TRUE(pasteboard->writeObjects({item}));

    // The promised types are listed in the order they were given, and listing them must not ask
    // for their data.
    EXPECT_EQ(
        pasteboard->types(), QStringList({PasteboardTypes::shapes(), PasteboardTypes::png()}));
    EXPECT_TRUE(provider->asked.isEmpty());

    EXPECT_EQ(pasteboard->dataForType(PasteboardTypes::shapes()),
        "data of " + PasteboardTypes::shapes().toUtf8());
    // The same type is read twice on purpose: the second answer must come from what the item
    // stored the first time, so the list below has one entry and not two.
    EXPECT_EQ(pasteboard->dataForType(PasteboardTypes::shapes()),
        "data of " + PasteboardTypes::shapes().toUtf8());
    EXPECT_EQ(provider->asked, QStringList({PasteboardTypes::shapes()}));
    EXPECT_EQ(provider->seenPasteboard, pasteboard.get());
}

TEST_F(PasteboardTest, ProviderThatGivesNothingLeavesTheTypeEmptyAndIsNotAskedAgain)
{
    // Counts the requests but stores nothing, like a provider that cannot deliver what it
    // promised.
    struct Silent : PasteboardItemDataProvider {
        void provideDataForType(Pasteboard*, PasteboardItem&, const QString&) override { ++count; }
        int count = 0;
    };
    auto provider = std::make_shared<Silent>();
    auto item = std::make_shared<PasteboardItem>();
    item->setDataProvider(provider, {PasteboardTypes::png()});
    pasteboard->writeObjects({item});
    // Checks for null and not just for empty, so that missing data stays distinguishable from data
    // of zero length.
    EXPECT_TRUE(pasteboard->dataForType(PasteboardTypes::png()).isNull());
    EXPECT_TRUE(pasteboard->dataForType(PasteboardTypes::png()).isNull());
    // Two reads and one request: a failed promise counts as answered, otherwise each read would
    // bother the provider again.
    EXPECT_EQ(provider->count, 1);
}

TEST_F(PasteboardTest, ReadsOneObjectPerItemOfTheFirstClassThatAcceptsIt)
{
    // The three items cover the three outcomes: accepted by the first class, of a type the first
    // class does not read, and of its type but refused by it.
    pasteboard->writeObjects({
        itemWith(PasteboardTypes::shapes(), "blob"),
        std::make_shared<PasteboardString>(QStringLiteral("plain")),
        itemWith(PasteboardTypes::shapes(), "bad blob"), // refused by ShapesBlob
    });
    auto shapesBlob = PasteboardReadingClass::of<ShapesBlob>(QStringLiteral("ShapesBlob"));
    auto anyBlob = PasteboardReadingClass::of<AnyBlob>(QStringLiteral("AnyBlob"));

    // The classes are tried in this order for one item at a time, so results follow the items: a
    // ShapesBlob for "blob", then an AnyBlob for "plain" and another for "bad blob".
    const auto objects = pasteboard->readObjectsForClasses({shapesBlob, anyBlob});
    ASSERT_EQ(objects.size(), 3u);
    // The kind is asserted before the static cast, because the cast itself checks nothing and a
    // wrong class would be read as the expected one.
    ASSERT_TRUE(PasteboardReadingClass::isKindOf<ShapesBlob>(objects[0]));
    EXPECT_EQ(std::static_pointer_cast<ShapesBlob>(objects[0])->bytes, "blob");
    ASSERT_TRUE(PasteboardReadingClass::isKindOf<AnyBlob>(objects[1]));
    EXPECT_EQ(std::static_pointer_cast<AnyBlob>(objects[1])->bytes, "plain");
    // The refused blob falls through to the next class.
    ASSERT_TRUE(PasteboardReadingClass::isKindOf<AnyBlob>(objects[2]));
    EXPECT_EQ(std::static_pointer_cast<AnyBlob>(objects[2])->bytes, "bad blob");

    // None of the items offers an image type, so asking for images gives an empty list and not
    // null entries.
    EXPECT_TRUE(pasteboard->readObjectsForClasses({PasteboardImage::readingClass()}).empty());
}

TEST_F(PasteboardTest, BuiltInObjectsRoundTrip)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The space in the file name shows whether the path survives being encoded as a URL and
    // decoded again.
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/a b.ql70"));
    pasteboard->writeObjects({
        std::make_shared<PasteboardImage>(image),
        std::make_shared<PasteboardURL>(url),
        std::make_shared<PasteboardRichText>(
            "{\\rtf1 x}", PasteboardTypes::rtf(), QStringLiteral("x")),
    });
    // Three items and three classes, each item being claimed by its own class, so the objects come
    // back in the order they were written.
    const auto objects = pasteboard->readObjectsForClasses({PasteboardImage::readingClass(),
        PasteboardURL::readingClass(), PasteboardRichText::readingClass()});
    ASSERT_EQ(objects.size(), 3u);
    auto readImage = std::dynamic_pointer_cast<PasteboardImage>(objects[0]);
    ASSERT_TRUE(readImage);
    EXPECT_EQ(readImage->image().size(), QSize(3, 2));
    EXPECT_EQ(readImage->image().pixelColor(1, 1), QColor(Qt::red));
    auto readURL = std::dynamic_pointer_cast<PasteboardURL>(objects[1]);
    ASSERT_TRUE(readURL);
    EXPECT_EQ(readURL->url(), url);
    auto readText = std::dynamic_pointer_cast<PasteboardRichText>(objects[2]);
    ASSERT_TRUE(readText);
    EXPECT_EQ(readText->type(), PasteboardTypes::rtf());
    EXPECT_EQ(readText->data(), "{\\rtf1 x}");
    // The rich text object was given "x" as its plain form, and this is what a reader of plain
    // text gets instead of the RTF source.
    EXPECT_EQ(pasteboard->stringForType(PasteboardTypes::string()), "x");
    // Nothing wrote file names directly; the list comes from the file URL and holds a decoded
    // local path.
    EXPECT_EQ(pasteboard->propertyListForType(PasteboardTypes::filenames()).toStringList(),
        QStringList({QStringLiteral("/tmp/a b.ql70")}));
    EXPECT_TRUE(pasteboard->types().contains(PasteboardTypes::filenames()));
}

TEST_F(PasteboardTest, DamagedImageDataGivesNoImage)
{
    // The type says PNG but the bytes are not one, so the image class has to check that decoding
    // worked and refuse the item.
    pasteboard->writeObjects({itemWith(PasteboardTypes::png(), "not a png")});
    EXPECT_TRUE(pasteboard->readObjectsForClasses({PasteboardImage::readingClass()}).empty());
}

TEST_F(PasteboardTest, ClearingGrowsTheChangeCountAndEmpties)
{
    pasteboard->setString(QStringLiteral("x"), PasteboardTypes::string());
    // Read after the string is set, so the difference below comes from the clearing alone.
    const int before = pasteboard->changeCount();
    // Clearing returns the new change count, which must be exactly one higher.
    EXPECT_EQ(pasteboard->clearContents(), before + 1);
    EXPECT_TRUE(pasteboard->types().isEmpty());
    EXPECT_TRUE(pasteboard->pasteboardItems().empty());
}

TEST(NamedPasteboards, OneObjectPerNameUntilReleased)
{
    auto a = Pasteboard::withName(QStringLiteral("test-named"));
    // Compares the shared pointers, so a second lookup has to give the same object and not one
    // with equal contents.
    EXPECT_EQ(Pasteboard::withName(QStringLiteral("test-named")), a);
    EXPECT_EQ(Pasteboard::withName(Pasteboard::generalName()), Pasteboard::general());
    a->setString(QStringLiteral("kept"), PasteboardTypes::string());
    // Ends the link between the name and the object. The local pointer keeps the old object alive,
    // so the new one cannot reuse its address and the comparison below is meaningful.
    a->releaseGlobally();
    auto b = Pasteboard::withName(QStringLiteral("test-named"));
    EXPECT_NE(b, a);
    EXPECT_TRUE(b->types().isEmpty());
    // Released again so that the name is free for whoever uses it next in this process.
    b->releaseGlobally();
}

TEST(GeneralPasteboard, PublishesToTheClipboardWithDataMadeOnlyWhenAsked)
{
    auto general = Pasteboard::general();
    auto provider = std::make_shared<CountingProvider>();
    auto item = std::make_shared<PasteboardItem>();
    // Two types are promised and the plain text is stored directly, so the clipboard has to carry
    // both kinds of content.
    item->setDataProvider(provider, {PasteboardTypes::shapes(), PasteboardTypes::libraryItem()});
    item->setString(QStringLiteral("text"), PasteboardTypes::string());
    general->clearContents();
    general->writeObjects({item});

    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The MIME names appear in the order in which the types were set. Asking for the formats or
    // the stored text must leave the provider alone, as the check of its list shows.
    EXPECT_EQ(mime->formats(),
        QStringList({QStringLiteral("application/x-quillon-shapes"),
            QStringLiteral("application/x-quillon-library-item"), QStringLiteral("text/plain")}));
    EXPECT_EQ(mime->text(), "text");
    EXPECT_TRUE(provider->asked.isEmpty());
    EXPECT_EQ(mime->data(QStringLiteral("application/x-quillon-library-item")),
        "data of " + PasteboardTypes::libraryItem().toUtf8());
    // A second read through the clipboard, whose result is ignored: it is here to show that the
    // request is not repeated.
    mime->data(QStringLiteral("application/x-quillon-library-item"));
    EXPECT_EQ(provider->asked, QStringList({PasteboardTypes::libraryItem()}));
    // Our own content reads back as our items, not as a copy.
    ASSERT_EQ(general->pasteboardItems().size(), 1u);
    // Compares pointers: had the item gone through MIME data and back, this would be another
    // object with equal contents.
    EXPECT_EQ(general->pasteboardItems().front(), item);
}

TEST(GeneralPasteboard, ReadsWhatAnotherProgramPutOnTheClipboard)
{
    auto general = Pasteboard::general();
    const int before = general->changeCount();
    // The clipboard takes ownership of this object when it is set, so the test does not delete it.
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain;charset=utf-8"), "hello");
    mime->setData(QStringLiteral("text/html"), "<b>hello</b>");
    mime->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/one.png")),
        QUrl::fromLocalFile(QStringLiteral("/tmp/two.ql70"))});
    QGuiApplication::clipboard()->setMimeData(mime);

    // Content set from outside must raise the count, but by how much is left open.
    EXPECT_GT(general->changeCount(), before);
    // Three MIME entries give four types: the charset suffix on the plain text is ignored, and the
    // list of URLs counts both as file URLs and as file names.
    EXPECT_EQ(general->types(),
        QStringList({PasteboardTypes::string(), PasteboardTypes::html(), PasteboardTypes::fileURL(),
            PasteboardTypes::filenames()}));
    EXPECT_EQ(general->stringForType(PasteboardTypes::string()), "hello");
    EXPECT_EQ(general->propertyListForType(PasteboardTypes::filenames()).toStringList(),
        QStringList({QStringLiteral("/tmp/one.png"), QStringLiteral("/tmp/two.ql70")}));
    const auto urls = general->readObjectsForClasses({PasteboardURL::readingClass()});
    // Two URLs in one MIME entry become two objects; the text and the HTML add none, since the URL
    // class does not read them.
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(
        std::static_pointer_cast<PasteboardURL>(urls[1])->url().toLocalFile(), "/tmp/two.ql70");

    // Empties the clipboard so that nothing is left for later tests, and checks that the
    // pasteboard follows it.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(general->types().isEmpty());
}

TEST(PasteboardTypes, PrivateTypesTravelUnderOurMimeNames)
{
    EXPECT_EQ(PasteboardTypes::shapes(), "com.harbrook.quillon.ql7shapesData");
    EXPECT_EQ(PasteboardTypes::libraryItem(), "com.harbrook.quillon.qll70");
    EXPECT_EQ(PasteboardTypes::legacyLibraryItem(), "com.harbrook.quillon.qll60");
    // Each type must survive the trip to its MIME name and back. The last one is unknown to the
    // mapping, so unlisted types also need a name that can be reversed.
    for (const QString& type : {PasteboardTypes::shapes(), PasteboardTypes::libraryItem(),
             PasteboardTypes::legacyLibraryItem(), PasteboardTypes::pict(), PasteboardTypes::rtf(),
             PasteboardTypes::png(), PasteboardTypes::fileURL(), QStringLiteral("x.unknown")}) {
        EXPECT_EQ(PasteboardTypes::typeForMimeType(PasteboardTypes::mimeTypeForType(type)), type);
    }
    // Reading accepts this MIME name for RTF whatever name the type is written under.
    EXPECT_EQ(PasteboardTypes::typeForMimeType(QStringLiteral("application/rtf")),
        PasteboardTypes::rtf());
}

} // namespace
