/*
 * Checks the text settings record: its plain values, the document default, and the notifications
 * its setters post. A recorder registers with the shared notification centre for one record and
 * keeps the names in the order they arrive. This lets a test see both which changes were posted
 * and that none came from another record.
 */
#include "engine/text/TextParams.h"
#include "engine/core/CQLPNotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Listens for the sender given to it and fails the test if a notification carries extra
// information. The name for vertical alignment lacks the ending the others have and must be
// spelled that way to match.
class Recorder : public CQLPObserver {
public:
    explicit Recorder(void* sender)
    {
        for (const char* name : {"DefaultTextFontDidChange", "DefaultTextSizeDidChange",
                 "DefaultTextHAlignmentDidChange", "DefaultTextVAlignment",
                 "DefaultTextSpacingDidChange"})
            CQLPNotificationCenter::GetInstance()->AddObserver(this, name, sender);
    }
    ~Recorder() override
    {
        // The centre outlives the recorder, so a registration left behind would point to a
        // destroyed object.
        CQLPNotificationCenter::GetInstance()->RemoveObserver(this, nullptr, nullptr);
    }
    void ProcessNotification(const char* name, void*, NotificationUserInfo* info) override
    {
        names.push_back(name);
        EXPECT_EQ(info, nullptr);
    }
    std::vector<std::string> names;
};

TEST(TextParams, PlainRecordAndDocumentDefault)
{
    const TextParams plain;
    EXPECT_EQ(plain.fFontName, "Lucida Grande");
    EXPECT_EQ(plain.fSize, 0);
    EXPECT_EQ(plain.fLineSpacing, -3);
    EXPECT_EQ(plain.fKept1, 1);
    EXPECT_EQ(plain.fColor.alpha, 1);
    EXPECT_EQ(plain.fColor.red, 0);

    // The record is changed beforehand to show that the default replaces old values. The size
    // becomes 12, where a plain record has 0.
    TextParams document;
    document.fFontName = "Times";
    document.fUnderline = 1;
    InitDefaultTextParams(document);
    EXPECT_EQ(document.fFontName, "Lucida Grande");
    EXPECT_EQ(document.fSize, 12);
    EXPECT_EQ(document.fLineSpacing, -3);
    EXPECT_EQ(document.fUnderline, 0);
}

TEST(TextParams, SettersPostOnlyChangesWithTheRecordAsObject)
{
    TextParams params;
    TextParams other;
    // Declared after the records they listen to, so the recorders are destroyed and unregistered
    // first.
    Recorder recorder(&params);
    Recorder otherRecorder(&other);

    params.SetFontName("Lucida Grande");
    params.SetFontName("Courier");
    params.SetFontSize(0);
    params.SetFontSize(9);
    params.SetHorizontalAlignment(0);
    params.SetHorizontalAlignment(1);
    params.SetHorizontalAlignment(1);
    params.SetVerticalAlignment(2);
    params.SetLineSpacing(-3);
    params.SetLineSpacing(-1);

    // Ten calls give five names: setting a value the record already has, such as the second
    // alignment of 1, posts nothing.
    EXPECT_EQ(recorder.names,
        (std::vector<std::string> {"DefaultTextFontDidChange", "DefaultTextSizeDidChange",
            "DefaultTextHAlignmentDidChange", "DefaultTextVAlignment",
            "DefaultTextSpacingDidChange"}));
    EXPECT_TRUE(otherRecorder.names.empty());
    EXPECT_EQ(params.fFontName, "Courier");
    EXPECT_EQ(params.fSize, 9);
    EXPECT_EQ(params.fHorizontalAlignment, 1);
    EXPECT_EQ(params.fVerticalAlignment, 2);
    EXPECT_EQ(params.fLineSpacing, -1);
}

} // namespace
