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

// A holder view whose content may draw past its edges. A widget's children are always cut at
// its rectangle, so the view reaches past each end of its bounds by an overhang: children placed
// there draw whole and take their clicks.
class QLPNoClippingView : public QWidget {
public:
    explicit QLPNoClippingView(QWidget* parent = nullptr);

    // Gives the view its no-clipping layer.
    void awakeFromNib();
    bool wantsDefaultClipping() const { return false; }
    QLPNoClippingLayer* layer() const { return m_layer.get(); }

    // How far the view reaches past the left and right ends of its bounds.
    int overhang() const { return contentsMargins().left(); }
    void setOverhang(int overhang) { setContentsMargins(overhang, 0, overhang, 0); }
    // The view's own extent, without the overhang, in its coordinates.
    QRect bounds() const { return contentsRect(); }

private:
    std::unique_ptr<QLPNoClippingLayer> m_layer;
};
