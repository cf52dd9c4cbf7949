#pragma once

#include "engine/core/QLPCocoaNotificationObserver.h"
#include "ui/panels/attributes/QLPGradient.h"
#include "ui/panels/attributes/QLPPixelPattern.h"

#include <QColor>
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CDocument;
class CGenericPattern;
class CGradientPattern;
class CPixelPattern;
class CQLPCocoaObserver;
class QLPColorManager;

// What a colour manager tells about changes of its arrays; each index is within its own
// array. Held weakly: a delegate that goes is no longer called.
class QLPColorManagerDelegate {
public:
    virtual void colorManagerDidAddColorAtIndex(QLPColorManager*, int64_t) { }
    virtual void colorManagerDidRemoveColorAtIndex(QLPColorManager*, int64_t) { }
    virtual void colorManagerDidChangeColorAtIndex(QLPColorManager*, int64_t) { }
    virtual void colorManagerDidAddGradientAtIndex(QLPColorManager*, int64_t) { }
    virtual void colorManagerDidRemoveGradientAtIndex(QLPColorManager*, int64_t) { }
    virtual void colorManagerDidChangeGradientAtIndex(QLPColorManager*, int64_t) { }
    virtual void colorManagerDidAddPatternAtIndex(QLPColorManager*, int64_t) { }
    virtual void colorManagerDidRemovePatternAtIndex(QLPColorManager*, int64_t) { }
    virtual void colorManagerDidChangePatternAtIndex(QLPColorManager*, int64_t) { }

protected:
    QLPColorManagerDelegate() = default;
    QLPColorManagerDelegate(const QLPColorManagerDelegate&) { }
    QLPColorManagerDelegate& operator=(const QLPColorManagerDelegate&) { return *this; }
    virtual ~QLPColorManagerDelegate() = default;

private:
    friend class QLPColorManager;
    // Expires with the delegate.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

// One document's colour list and pattern list as the panels see them: colours, gradients and
// pixel patterns in three arrays, built on first request and then kept in step by the
// document's notifications. Indices are 0-based: a colour's list position, a gradient's or
// pixel pattern's ordinal among entries of its kind. Every edit is an undo record. Without a
// document the arrays are empty and every edit does nothing.
class QLPColorManager : public QObject, public QLPCocoaNotificationObserver {
    Q_OBJECT

public:
    explicit QLPColorManager(CDocument* document, QObject* parent = nullptr);
    ~QLPColorManager() override;

    void subscribeToNotifications();
    // Every subscription goes; the observer stays.
    void unsubscribeFromNotifications();

    CDocument* document() const { return fDocument; }
    // Drops the arrays and follows the new document.
    void setDocument(CDocument* document);
    QLPColorManagerDelegate* delegate() const;
    void setDelegate(QLPColorManagerDelegate* delegate);
    CQLPCocoaObserver* observer() const { return fObserver; }

    // --- Colours
    const std::vector<QColor>& colors();
    void setColors(const std::vector<QColor>& colors) { fColors = colors; }
    std::vector<QColor> documentColors() { return colors(); }
    int64_t numberOfColors() { return int64_t(colors().size()); }
    QColor colorAtIndex(int64_t index);
    // Stored in sRGB; the alpha is dropped.
    void insertColor(const QColor& color, int64_t atIndex);
    void removeColorAtIndex(int64_t index);
    void modifyColor(const QColor& color, int64_t atIndex);

    // --- Gradients
    const std::vector<QLPGradient>& gradients();
    void setGradients(const std::vector<QLPGradient>& gradients) { fGradients = gradients; }
    std::vector<QLPGradient> documentGradients() { return gradients(); }
    int64_t numberOfGradients() { return int64_t(gradients().size()); }
    QLPGradient gradientAtIndex(int64_t index);
    // The number of gradients before list position p.
    int64_t gradientIndexForPatternIndex(int64_t p) const;
    // The list position of the n-th gradient, or the list's size when there are n or fewer.
    int64_t patternIndexForGradientIndex(int64_t n) const;
    void insertGradient(const QLPGradient& gradient, int64_t atIndex);
    void removeGradientAtIndex(int64_t index);
    void modifyGradient(const QLPGradient& gradient, int64_t atIndex);
    // Shows the gradient in the list entry without undo or notification until
    // modifyGradient commits it or restorePreview puts the original back.
    void updatePreviewWithGradient(const QLPGradient& gradient, int64_t atIndex);
    void restorePreview();
    static std::unique_ptr<CGradientPattern> gradientPatternFromGradient(
        const QLPGradient& gradient);
    void applyToSelected(int64_t atIndex);
    bool canApplyPatternGradientToSelected() const;

    // --- Pixel patterns
    const std::vector<QLPPixelPattern>& pixelPatterns();
    void setPixelPatterns(const std::vector<QLPPixelPattern>& patterns)
    {
        fPixelPatterns = patterns;
    }
    std::vector<QLPPixelPattern> documentPixelPatterns() { return pixelPatterns(); }
    int64_t numberOfPixelPatterns() { return int64_t(pixelPatterns().size()); }
    QLPPixelPattern pixelPatternAtIndex(int64_t index);
    int64_t pixelPatternIndexForPatternIndex(int64_t p) const;
    int64_t patternIndexForPixelPatternIndex(int64_t n) const;
    void insertPixelPattern(const QLPPixelPattern& pattern, int64_t atIndex);
    void removePixelPatternAtIndex(int64_t index);
    void modifyPixelPattern(const QLPPixelPattern& pattern, int64_t atIndex);
    static std::unique_ptr<CPixelPattern> pixelPatternFromPattern(const QLPPixelPattern& pattern);
    void applyPatToSelected(int64_t atIndex);
    bool canApplyPixelPatternToSelected() const;

    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

private:
    void buildColors();
    void buildPatterns();
    QColor colorOfEntry(int64_t index) const;
    void insertPattern(std::unique_ptr<CGenericPattern> pattern, int64_t position);
    void removePattern(int64_t position);
    void modifyPattern(std::unique_ptr<CGenericPattern> pattern, int64_t position);
    void invalidateFillUsers(int64_t position);
    template <typename Send> void tell(Send send);

    CDocument* fDocument; // not owned
    QLPColorManagerDelegate* fDelegate = nullptr;
    std::weak_ptr<bool> fDelegateAlive;
    CQLPCocoaObserver* fObserver = nullptr; // owned
    std::optional<std::vector<QColor>> fColors;
    std::optional<std::vector<QLPGradient>> fGradients;
    std::optional<std::vector<QLPPixelPattern>> fPixelPatterns;
    // While a preview shows: the list entry it replaced (owned) and the preview itself, which
    // the list holds.
    std::unique_ptr<CGenericPattern> fPreviewOriginal;
    CGenericPattern* fPreview = nullptr;
    int64_t fPreviewPosition = -1;
};
