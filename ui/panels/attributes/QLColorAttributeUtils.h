#pragma once

#include <cstdint>

class CDocument;
class CQLShape;
class Layer;

// Which attribute groups a panel shows (the selection has them) and lets the user change
// (an unlocked shape has them).
class QLColorAttributeAvailability {
public:
    virtual ~QLColorAttributeAvailability() = default;

    bool fillIsEnabled = false;
    bool fillShow = false;
    bool parallelIsEnabled = false;
    bool parallelShow = false;
    bool penIsEnabled = false;
    bool penShow = false;

    virtual void setAll(bool on);
    // Every attribute shown and enabled: no further shape changes anything.
    virtual bool allOn() const;
};

// Fill, parallel-line and pen colours of the active layer's selection, or of the document
// defaults when nothing is selected. Indices: 0 for none, otherwise 1-based among colours,
// among gradients or among pixel patterns; an index naming no entry changes nothing.
class QLColorAttributeUtils {
public:
    explicit QLColorAttributeUtils(CDocument* document);
    virtual ~QLColorAttributeUtils();

    QLColorAttributeUtils(const QLColorAttributeUtils&) = delete;
    QLColorAttributeUtils& operator=(const QLColorAttributeUtils&) = delete;

    CDocument* document() const { return fDocument; }

    void setFillColorIndex(int index);
    void setFillGradientIndex(int index);
    void setFillPatternIndex(int index);
    void setParallelLineColorIndex(int index);
    void setParallelLineGradientIndex(int index);
    void setParallelLinePatternIndex(int index);
    void setPenColorIndex(int index);
    void setPenGradientIndex(int index);
    void setPenPatternIndex(int index);

    QLColorAttributeAvailability attributeAvailablity() const;
    // Turns on the flags of the groups the shape has; never turns one off.
    virtual void updateAttribureAvailability(
        QLColorAttributeAvailability& availability, CQLShape* forShape) const;

protected:
    Layer* activeLayer() const;
    // The union over the selection; every flag with nothing selected.
    void fillAvailability(QLColorAttributeAvailability& availability) const;

private:
    enum class Target { kFill, kParallelLine, kPen };
    void applyColor(Target target, int index);
    void applyPatternEntry(Target target, int index, bool gradients);
    void apply(Target target, int kind, int storedIndex);

    CDocument* fDocument; // not owned
};
