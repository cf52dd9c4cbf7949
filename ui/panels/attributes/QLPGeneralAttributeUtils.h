#pragma once

#include "engine/core/QLPCocoaNotificationObserver.h"
#include "engine/stream/PenModel.h"
#include "ui/panels/attributes/QLColorAttributeUtils.h"
#include "ui/panels/attributes/QLPGradient.h"
#include "ui/panels/attributes/QLPPixelPattern.h"

#include <QColor>
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CQLPCocoaObserver;
class QLPColorManager;
class SelectionLockSummary;

class QLPGeneralAttributeAvailability : public QLColorAttributeAvailability {
public:
    bool strokeEnabled = false;
    bool strokeShow = false;
    bool endMarkEnabled = false;
    bool endMarkShow = false;

    void setAll(bool on) override;
    bool allOn() const override;
};

// What a panel refreshes when the selection or the document changes; each value is the
// matching getter's. Held weakly by the utilities: a delegate that goes is no longer called.
class QLPGeneralAttributeUtilsDelegete {
public:
    virtual void updateFill() = 0;
    virtual void updateFillOpacity(float opacity) = 0;
    virtual void updateParallelLine() = 0;
    virtual void updateParallelLineOpacity(float opacity) = 0;
    virtual void updatePen() = 0;
    virtual void updatePenOpacity(float opacity) = 0;
    virtual void updateLineWidth(int index) = 0;
    virtual void updateLineStyle(int index) = 0;
    virtual void updateEndCap1(int kind) = 0;
    virtual void updateEndCap2(int kind) = 0;
    virtual void updateEndCap1Ratio(float ratio) = 0;
    virtual void updateEndCap2Ratio(float ratio) = 0;
    virtual void updateAvailability(const QLPGeneralAttributeAvailability& availability) = 0;
    virtual void patternsDidChange() = 0;

protected:
    QLPGeneralAttributeUtilsDelegete() = default;
    QLPGeneralAttributeUtilsDelegete(const QLPGeneralAttributeUtilsDelegete&) { }
    QLPGeneralAttributeUtilsDelegete& operator=(const QLPGeneralAttributeUtilsDelegete&)
    {
        return *this;
    }
    virtual ~QLPGeneralAttributeUtilsDelegete() = default;

private:
    friend class QLPGeneralAttributeUtils;
    // Expires with the delegate.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

// The attribute model of one document for the panels: current values over the active
// layer's selection (-1 or 0 where they differ, see each getter), setters, availability, and,
// between startObserving and endObserving, refreshes sent to the delegate as the document,
// the active layer's selection and the selected shapes change.
class QLPGeneralAttributeUtils : public QObject,
                                 public QLColorAttributeUtils,
                                 public QLPCocoaNotificationObserver {
    Q_OBJECT

public:
    explicit QLPGeneralAttributeUtils(CDocument* document, QObject* parent = nullptr);
    ~QLPGeneralAttributeUtils() override;

    QLPGeneralAttributeUtilsDelegete* delegate() const;
    void setDelegate(QLPGeneralAttributeUtilsDelegete* delegate);
    CQLPCocoaObserver* observer() const { return fObserver; }
    QLPColorManager* colorManager() const { return fColorManager.get(); }

    // A new colour manager, and the cached arrays dropped.
    void setupColorManager();
    const std::vector<QColor>& documentColors();
    void setDocumentColors(const std::vector<QColor>& colors) { fColors = colors; }
    const std::vector<QLPGradient>& documentGradients();
    void setDocumentGradients(const std::vector<QLPGradient>& gradients) { fGradients = gradients; }
    const std::vector<QLPPixelPattern>& documentPatterns();
    void setDocumentPatterns(const std::vector<QLPPixelPattern>& patterns) { fPatterns = patterns; }

    // --- Observation
    void startObserving();
    void endObserving();
    void startObservingLayer(Layer* layer);
    void endObservingLayer(Layer* layer);
    void startObservingLayerShapes(Layer* layer);
    void endObservingShapes();
    bool isObservingShape(const CQLShape* shape) const;

    // --- Current values. Opacities are fractions.
    float fillOpacity();
    float parallelLineOpacity();
    float penOpacity();
    float lineWeight();
    int lineWidthIndex();
    // The 0-based entry of the document's dash table, or -1.
    int lineStyleIndex();
    int8_t endcap1();
    int8_t endcap2();
    float endcap1Ratio();
    float endcap2Ratio();

    // --- Setters. Opacities in percent.
    void setFillOpacity(float percent);
    void setParallelLineOpacity(float percent);
    void setPenOpacity(float percent);
    void setLineWeight(float points);
    void setLineWidthIndex(int index);
    // 1-based; others change nothing.
    void setLineStyleIndex(int index);
    void setEndcap1(int8_t kind);
    void setEndcap2(int8_t kind);
    void setEndcap1Ratio(float ratio);
    void setEndcap2Ratio(float ratio);

    QLPGeneralAttributeAvailability attributeAvailablity() const;
    void updateAttribureAvailability(
        QLColorAttributeAvailability& availability, CQLShape* forShape) const override;

    // --- Refreshes of the delegate
    void updateAll();
    void updateFill();
    void updateFillOpacity();
    void updateParallelLine();
    void updateParallelLineOpacity();
    void updatePen();
    void updatePenOpacity();
    void updateLineWidth();
    void updateLineStyle();
    void updateEndCap1();
    void updateEndCap2();
    void updateEndCap1Ratio();
    void updateEndCap2Ratio();
    void updateAvailability();
    void patternsDidChange();

    // Opaque; black for an index naming no colour; nothing without a document.
    std::optional<QColor> colorForPenColorIndex(int64_t index) const;
    // The 0-based ordinals of pattern-list position forGlobalIndex among gradients and among
    // pixel patterns, -1 for the kind it is not.
    void gradientIndex(int64_t* gradientIndex, int64_t* patternIndex, int64_t forGlobalIndex) const;

    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

    // What one getter remembers of its last walk over the selection.
    struct WalkCache {
        // Two selected shapes that differed, both unlocked or (fLockedPair) both locked.
        CQLShape* fA = nullptr;
        CQLShape* fB = nullptr;
        bool fLockedPair = false;
        uint64_t fResume = 0; // where the next walk starts
        uint64_t fNoUnlockedEpoch = 0; // no unlocked shape has the attribute
        CQLShape* fFirst = nullptr; // the first unlocked shape that has it
        uint64_t fFirstIndex = 0;
        uint64_t fFirstEpoch = 0;
    };

    // The current values, for the walk memory.
    enum Getter {
        kFillOpacityGetter,
        kParallelOpacityGetter,
        kPenOpacityGetter,
        kLineWeightGetter,
        kLineStyleGetter,
        kEndCap1Getter,
        kEndCap2Getter,
        kEndCap1RatioGetter,
        kEndCap2RatioGetter,
        kGetterCount
    };

private:
    template <typename Send> void tell(Send send);
    void shapesChanged() { ++fEpoch; }
    // Nonzero only while the observation keeps the selection's lock states known.
    uint64_t trustedEpoch() const { return fObserver ? fEpoch : 0; }
    // Likewise the lock summary.
    const SelectionLockSummary* trustedSummary() const
    {
        return fObserver ? fSummary.get() : nullptr;
    }
    // The current dash over the selection, or none when it differs or none has one.
    std::optional<DashStyle> currentDash();
    float currentFloat(int getter, float none);
    int8_t currentEndCap(int getter);
    // A float or end-cap getter: own reads the document's value for an empty selection.
    float selectedFloat(int getter, float none, float (*own)(CDocument&));
    int8_t selectedEndCap(int getter, int (*own)(CDocument&));
    // One refresh a kind of change that many shapes told of together.
    void runPendingRefreshes();

    QLPGeneralAttributeUtilsDelegete* fDelegate = nullptr; // not owned
    std::weak_ptr<bool> fDelegateAlive;
    CQLPCocoaObserver* fObserver = nullptr; // owned
    std::unique_ptr<QLPColorManager> fColorManager;
    std::optional<std::vector<QColor>> fColors;
    std::optional<std::vector<QLPGradient>> fGradients;
    std::optional<std::vector<QLPPixelPattern>> fPatterns;
    // Whether the shape names are followed: then for the active layer's selected shapes.
    bool fObservingShapes = false;
    uint64_t fEpoch = 1;
    WalkCache fCaches[kGetterCount];
    // While only lock states change: every value of the selection, counted per lock state.
    std::unique_ptr<SelectionLockSummary> fSummary;
    // The refreshes a burst of shape changes asked for, in the order first asked.
    std::vector<QString> fPendingRefreshes;
    bool fReplaying = false;
};
