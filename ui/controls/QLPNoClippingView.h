#pragma once

#include <QWidget>

#include <memory>

// A layer that never masks its sublayers to its bounds.
class QLPNoClippingLayer {
public:
    bool masksToBounds() const { return m_masksToBounds; }
    // Whatever is asked, the layer keeps drawing past its bounds.
    void setMasksToBounds(bool) { m_masksToBounds = false; }

private:
    bool m_masksToBounds = false;
};

// A holder view whose content may draw past its edges: its painters are not clipped to it.
class QLPNoClippingView : public QWidget {
public:
    explicit QLPNoClippingView(QWidget* parent = nullptr);

    // Gives the view its no-clipping layer.
    void awakeFromNib();
    bool wantsDefaultClipping() const { return false; }
    QLPNoClippingLayer* layer() const { return m_layer.get(); }

private:
    std::unique_ptr<QLPNoClippingLayer> m_layer;
};
