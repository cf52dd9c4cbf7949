/*
 * Gives view tests a document with one layer, a frame on it and a fake host, all independent of
 * the machine's own settings. FrameFixture replaces the program-wide preferences and screen
 * resolution before it installs the frame, and TearDown resets them. FakeHost stores what the
 * frame sets and reports it back, so a test can steer the view and inspect repaint requests.
 */
#pragma once

#include "app/view/DocumentFrame.h"
#include "app/view/FrameViewHost.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/stream/QLMemoryStream.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace frame_test {

// Stored "Application Preferences" that the next preferences record loads.
inline void StoreApplicationPreferences(const QVariantMap& application)
{
    auto defaults = std::make_unique<UserDefaults>();
    defaults->setObject(
        QVariantMap {{QStringLiteral("Application Preferences"), application}},
        QStringLiteral("Preferences"));
    // The whole store is replaced, so a later call drops whatever an earlier one had stored.
    UserDefaults::setStandardUserDefaults(std::move(defaults));
    // Comes after the new store is in place, so that the next read cannot load the old values
    // again.
    ResetPreferences();
}

// A stored colour: three big-endian floats.
inline QByteArray ThreeFloats(float red, float green, float blue)
{
    QLMemoryStream stream;
    const float c[3] = {red, green, blue};
    stream.WriteThreeFloats(c);
    // Three floats give 12 bytes. The detached buffer is the caller's to free, and QByteArray
    // makes its own copy first.
    const int32_t length = stream.GetLength();
    void* buffer = stream.DetachDataBuffer();
    QByteArray bytes(static_cast<const char*>(buffer), length);
    std::free(buffer);
    return bytes;
}

// A view host that keeps what the frame sets: the scroll position is the visible rectangle's
// top left.
class FakeHost : public FrameViewHost {
public:
    // Order is top, left, bottom, right, with fractions cut off. An origin of x 5, y 7 and a frame
    // 100 wide and 50 high give 7, 5, 57, 105.
    CRect GetBounds() const override
    {
        return CRect(int32_t(fBoundsY), int32_t(fBoundsX), int32_t(fBoundsY + fFrame.height),
            int32_t(fBoundsX + fFrame.width));
    }
    void SetNeedsDisplay() override { ++fDisplayCount; }
    void SetNeedsDisplayInRect(const CRect& r) override { fInvalidated.push_back(r); }
    HostRect GetFrame() const override { return fFrame; }
    void SetFrame(const HostRect& frame) override { fFrame = frame; }
    void SetBoundsOrigin(double x, double y) override
    {
        fBoundsX = x;
        fBoundsY = y;
    }
    // Stores the point as given, without limiting it to the bounds.
    void ScrollPoint(double x, double y) override
    {
        fScrollX = x;
        fScrollY = y;
    }
    // The size comes from its own two fields, not from fFrame, so a test can show a small part of
    // a large frame.
    CRect GetVisibleRect() const override
    {
        return CRect(int32_t(fScrollY), int32_t(fScrollX), int32_t(fScrollY + fVisibleHeight),
            int32_t(fScrollX + fVisibleWidth));
    }
    HostRect GetWindowFrame() const override { return fWindow; }

    HostRect fFrame {10, 20, 0, 0};
    double fBoundsX = 0;
    double fBoundsY = 0;
    double fScrollX = 0;
    double fScrollY = 0;
    double fVisibleWidth = 600;
    double fVisibleHeight = 400;
    HostRect fWindow;
    int fDisplayCount = 0;
    std::vector<CRect> fInvalidated;
};

// Counts the posts of one name.
class PostCounter : public CQLPObserver {
public:
    explicit PostCounter(const char* name)
    {
        CQLPNotificationCenter::GetInstance()->AddObserver(this, name, nullptr);
    }
    // Removes the observer before it dies, so the centre keeps no pointer to it.
    ~PostCounter() override
    {
        CQLPNotificationCenter::GetInstance()->RemoveObserver(this, nullptr, nullptr);
    }
    void ProcessNotification(const char*, void* object, NotificationUserInfo*) override
    {
        ++fCount;
        fLastObject = object;
    }
    int fCount = 0;
    void* fLastObject = nullptr;
};

// A millimetre document at 1:1 with one active layer, viewed through a document frame on a
// fake host. Screen values are those of a 98-dot screen.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        StoreApplicationPreferences({});
        // Must come before Install, so that the frame is built with this resolution and not the
        // machine's.
        InitScreenResolutionUnits(98);
        fLayer = fDoc.AddNewLayer("Layer 1", false);
        fDoc.SetActiveLayer(fLayer);
        fLayer->SetScale(LongRatio {1, 1});
        // The page counts are packed as high and low 16 bits: one page by one.
        fFrame = DocumentFrame::Install(&fDoc, DrawingSize {0x00010001, 40}, true, false);
    }
    // fLayer and fFrame are not deleted here; only the document is closed. The resets matter
    // because these settings outlive the test and would reach the next one.
    void TearDown() override
    {
        fDoc.Close();
        ResetLaunchScreenValues();
        SetDocumentPreferences(nullptr);
        UserDefaults::setStandardUserDefaults(nullptr);
        ResetPreferences();
    }

    CDocument fDoc;
    Layer* fLayer = nullptr;
    DocumentFrame* fFrame = nullptr;
    // SetUp does not attach it; a derived fixture or test passes it to SetOwnerView.
    FakeHost fHost;
};

} // namespace frame_test
