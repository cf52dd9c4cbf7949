/*
 * Exercises drag and drop from both ends: simulated drops on a plain widget, and a dragging
 * session started from a fake source. A drop passes through the target, which asks the destination
 * for an operation on entry and lets it perform the drop only when one is agreed. The fakes record
 * what reached them, and the tests compare those records with the simulation's result. The session
 * test also sets a runner through a static call, so it has to unset it before it ends.
 */
#include "platform/appkit/DragDropTarget.h"
#include "platform/appkit/DragPayload.h"
#include "platform/appkit/DragSessionRecorder.h"
#include "platform/appkit/DragSimulation.h"
#include "platform/appkit/DraggingSession.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardItem.h"
#include "platform/appkit/PasteboardTypes.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QWidget>

namespace {

// A drop view that takes library items and files, answering a fixed operation.
class RecordingDestination : public DraggingDestination {
public:
    // Source and location are captured on entry, so the tests that check them see the values from
    // this step and not from the perform step.
    unsigned draggingEntered(DraggingInfo& info) override
    {
        ++entered;
        source = info.draggingSource();
        location = info.draggingLocation();
        return answer;
    }
    bool performDragOperation(DraggingInfo& info) override
    {
        ++performed;
        Pasteboard& pasteboard = info.draggingPasteboard();
        data = pasteboard.dataForType(PasteboardTypes::libraryItem());
        files = pasteboard.propertyListForType(PasteboardTypes::filenames()).toStringList();
        // A drop that yields neither library data nor file names is reported as failed, so a true
        // result means that something readable arrived.
        return !data.isEmpty() || !files.isEmpty();
    }
    unsigned answer = DragOperationCopy;
    int entered = 0;
    int performed = 0;
    DraggingSource* source = nullptr;
    QPointF location;
    QByteArray data;
    QStringList files;
};

// Builds its bytes from the type's name, so a test can tell from the data alone which request
// produced it, and from the list which types were requested and in what order.
class CountingProvider : public PasteboardItemDataProvider {
public:
    void provideDataForType(Pasteboard*, PasteboardItem& item, const QString& type) override
    {
        asked.append(type);
        item.setData("made " + type.toUtf8(), type);
    }
    QStringList asked;
};

// Offers copy alone and keeps the operation of each end notice, so a missing or repeated notice
// shows in the length of the list.
class RecordingSource : public DraggingSource {
public:
    unsigned draggingSessionSourceOperationMaskForDraggingContext(
        DraggingSession&, DraggingContext) override
    {
        return DragOperationCopy;
    }
    void draggingSessionEndedAtPointOperation(
        DraggingSession&, QPointF, unsigned operation) override
    {
        ends.push_back(operation);
    }
    std::vector<unsigned> ends;
};

// The target takes the addresses of the view and the destination, so both are declared before it:
// they are built first and destroyed last.
class DragTest : public ::testing::Test {
protected:
    DragTest()
        : target(&view, &destination)
    {
        view.resize(200, 100);
        // File names are not registered although the destination reads them; a drag of files gets
        // in through its file URL type.
        target.registerForDraggedTypes(
            {PasteboardTypes::fileURL(), PasteboardTypes::libraryItem()});
    }
    QWidget view;
    RecordingDestination destination;
    DragDropTarget target;
};

std::shared_ptr<PasteboardItem> libraryItem(const QByteArray& data)
{
    auto item = std::make_shared<PasteboardItem>();
    item->setData(data, PasteboardTypes::libraryItem());
    return item;
}

TEST_F(DragTest, DropOfARegisteredTypeReachesTheDestination)
{
    auto payload = DragPayload::withObjects({libraryItem("item plist")});
    const DropSimulation result
        = DragSimulation::simulateDrop(&view, payload.get(), QPointF(20, 30));
    EXPECT_TRUE(result.entered);
    EXPECT_TRUE(result.dropped);
    EXPECT_EQ(result.action, Qt::CopyAction);
    EXPECT_EQ(destination.data, "item plist");
    EXPECT_EQ(destination.location, QPointF(20, 30));
}

TEST_F(DragTest, DropOfFilesGivesTheirPaths)
{
    auto payload
        = DragPayload::withFileURLs({QUrl::fromLocalFile(QStringLiteral("/tmp/a.brooklibrary")),
            QUrl::fromLocalFile(QStringLiteral("/tmp/b.brooklibrary"))});
    const DropSimulation result = DragSimulation::simulateDrop(&view, payload.get(), QPointF(5, 5));
    EXPECT_TRUE(result.dropped);
    EXPECT_EQ(destination.files,
        QStringList(
            {QStringLiteral("/tmp/a.brooklibrary"), QStringLiteral("/tmp/b.brooklibrary")}));
    // No session stands behind this payload, so the destination sees a null source and has to cope
    // with that.
    EXPECT_EQ(destination.source, nullptr);
}

TEST_F(DragTest, RefusedDragsNeverReachPerform)
{
    struct Case {
        const char* what;
        std::unique_ptr<QMimeData> payload;
        unsigned answer;
        Qt::DropActions possible;
        int entered;
    };
    // The first payload is turned away before the destination is asked, hence 0 entries. The other
    // two are asked once and fail on the answer: none in one case, and in the other a move while
    // the drag permits just a copy, which leaves no common operation.
    Case cases[] = {
        {"unregistered type", DragPayload::withForeignData({{PasteboardTypes::shapes(), "blob"}}),
            DragOperationCopy, Qt::CopyAction, 0},
        {"destination says none", DragPayload::withObjects({libraryItem("x")}), DragOperationNone,
            Qt::CopyAction, 1},
        {"source allows no move", DragPayload::withObjects({libraryItem("x")}), DragOperationMove,
            Qt::CopyAction, 1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning a fresh value clears the counts but keeps the object's address, which the
        // target still holds.
        destination = RecordingDestination();
        destination.answer = c.answer;
        const DropSimulation result
            = DragSimulation::simulateDrop(&view, c.payload.get(), QPointF(1, 1), c.possible);
        EXPECT_FALSE(result.dropped);
        EXPECT_EQ(destination.entered, c.entered);
        EXPECT_EQ(destination.performed, 0);
    }
}

TEST_F(DragTest, DraggingSessionMakesDataOnlyForWhatTheDropReads)
{
    auto recorder = std::make_shared<DragSessionRecorder>();
    DraggingSession::setRunner(recorder);
    RecordingSource source;
    auto provider = std::make_shared<CountingProvider>();
    auto item = std::make_shared<PasteboardItem>();
    item->setDataProvider(provider,
        {PasteboardTypes::shapes(), PasteboardTypes::libraryItem(), PasteboardTypes::png()});

    QWidget from;
    auto session = DraggingSession::beginDraggingSessionWithItems(
        &from, {DraggingItem {item, QRectF(0, 0, 10, 10), QImage()}}, QPointF(2, 2), &source);
    ASSERT_EQ(recorder->last(), session);
    EXPECT_EQ(session->draggingPasteboard(), Pasteboard::withName(Pasteboard::dragName()));
    EXPECT_EQ(session->draggingPasteboard()->types().size(), 3);
    // Starting the session announces three types without making data for them; an early request
    // would already show here.
    EXPECT_TRUE(provider->asked.isEmpty());
    EXPECT_TRUE(source.ends.empty());

    EXPECT_EQ(session->simulateDrop(&view, QPointF(50, 50)), DragOperationCopy);
    EXPECT_EQ(destination.source, &source);
    EXPECT_EQ(destination.data, "made " + PasteboardTypes::libraryItem().toUtf8());
    // The destination also reads file names during the drop, but the item never promised that
    // type, so the provider sees one request and the other two promised types stay unmade.
    EXPECT_EQ(provider->asked, QStringList({PasteboardTypes::libraryItem()}));
    EXPECT_EQ(source.ends, std::vector<unsigned>({DragOperationCopy}));

    // An ended session drops nothing and reports no second end.
    EXPECT_EQ(session->simulateDrop(&view, QPointF(50, 50)), DragOperationNone);
    // The count is still 1 after the second drop, so the source heard of the end once.
    EXPECT_EQ(source.ends.size(), 1u);
    // The runner is static state and would otherwise stay set for tests that run later in the
    // process.
    DraggingSession::setRunner(nullptr);
}

} // namespace
