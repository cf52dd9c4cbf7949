#pragma once

#include "engine/core/QLPCocoaNotificationObserver.h"

#include <QObject>


class CDocument;
class CQLPCocoaObserver;
class CQLShape;
class Layer;

// One attribute of the active layer's selection (or the document default), its value -1 when
// absent or mixed, followed between startObserving and endObserving.
class QLPSingleAttributeUtils : public QObject, public QLPCocoaNotificationObserver {
    Q_OBJECT

public:
    ~QLPSingleAttributeUtils() override;

    CDocument* document() const { return fDocument; }
    void setDocument(CDocument* document) { fDocument = document; }
    CQLPCocoaObserver* observer() const { return fObserver; }

    void startObserving();
    void endObserving();
    void startObservingLayer(Layer* layer);
    void endObservingLayer(Layer* layer);
    void startObservingLayerShapes(Layer* layer);
    void endObservingShapes();

    // Both flags are the caller's, set true beforehand.
    void isEnabled(bool* enabled, bool* shouldShow) const;
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

protected:
    QLPSingleAttributeUtils(CDocument* document, int kind, const char* documentName,
        const char* shapeName, QObject* parent);
    int currentValue() const;
    virtual int shapeValue(CQLShape* shape) const = 0;
    virtual int documentValue() const = 0;
    virtual void update() = 0;

private:
    CDocument* fDocument; // not owned
    int fKind;
    const char* fDocumentName;
    const char* fShapeName;
    CQLPCocoaObserver* fObserver = nullptr; // owned
};

class QLPBorderPositionAttributeUtilsDelegete {
public:
    virtual void updateBorderPosition(int position) = 0;

protected:
    ~QLPBorderPositionAttributeUtilsDelegete() = default;
};

// The border position (pen alignment): 1 inside, 2 centre, 3 outside.
class QLPBorderPositionAttributeUtils : public QLPSingleAttributeUtils {
    Q_OBJECT

public:
    explicit QLPBorderPositionAttributeUtils(CDocument* document, QObject* parent = nullptr);

    QLPBorderPositionAttributeUtilsDelegete* delegate() const { return fDelegate; }
    void setDelegate(QLPBorderPositionAttributeUtilsDelegete* delegate) { fDelegate = delegate; }
    int borderPosition() const { return currentValue(); }
    // One undo record over the unlocked selection, or the document default.
    void setBorderPosition(int position);
    void updateBorder();

protected:
    int shapeValue(CQLShape* shape) const override;
    int documentValue() const override;
    void update() override { updateBorder(); }

private:
    QLPBorderPositionAttributeUtilsDelegete* fDelegate = nullptr; // not owned
};

class QLPPenStyleAttributeUtilsDelegete {
public:
    virtual void updatePenStyle(int style) = 0;

protected:
    ~QLPPenStyleAttributeUtilsDelegete() = default;
};

// The pen style, read only.
class QLPPenStyleAttributeUtils : public QLPSingleAttributeUtils {
    Q_OBJECT

public:
    explicit QLPPenStyleAttributeUtils(CDocument* document, QObject* parent = nullptr);

    QLPPenStyleAttributeUtilsDelegete* delegate() const { return fDelegate; }
    void setDelegate(QLPPenStyleAttributeUtilsDelegete* delegate) { fDelegate = delegate; }
    int penStyle() const { return currentValue(); }
    // Changes nothing.
    void setPenStyle(int) { }
    void updatePen();

protected:
    int shapeValue(CQLShape* shape) const override;
    int documentValue() const override;
    void update() override { updatePen(); }

private:
    QLPPenStyleAttributeUtilsDelegete* fDelegate = nullptr; // not owned
};
