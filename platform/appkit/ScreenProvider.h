#pragma once

#include <QRect>
#include <QSizeF>

#include <optional>

class QWidget;

// A window's outer frame moved, and shrunk when it is larger, to lie on the available part
// of a screen; kept as it is when there is no such part.
QRect ConstrainFrameToScreen(QRect frame, const QRect& available);

// The screens as the window side reads them: the main screen's size in points and its
// physical size (for the launch-time resolution), and the visible frame of the screen a
// window is on (for placing palettes).
class ScreenProvider {
public:
    virtual ~ScreenProvider() = default;
    virtual QSizeF mainScreenSize() const = 0;
    // Millimetres; 0 × 0 when the screen does not tell.
    virtual QSizeF mainScreenPhysicalSize() const = 0;
    // The part of the window's screen not taken by panels and docks; none when the window is
    // on no screen.
    virtual std::optional<QRect> visibleFrame(const QWidget* window) const = 0;
    // The visible frame of the screen that holds most of the rectangle, or of the main screen
    // when it lies on none; none without a screen.
    virtual std::optional<QRect> visibleFrameForRect(const QRect& frame) const = 0;
};

class QtScreenProvider final : public ScreenProvider {
public:
    QSizeF mainScreenSize() const override;
    QSizeF mainScreenPhysicalSize() const override;
    std::optional<QRect> visibleFrame(const QWidget* window) const override;
    std::optional<QRect> visibleFrameForRect(const QRect& frame) const override;
};

// Fixed values for tests.
class FixedScreenProvider final : public ScreenProvider {
public:
    FixedScreenProvider(QSizeF size, QSizeF physicalSize, std::optional<QRect> visibleFrame)
        : m_size(size)
        , m_physical(physicalSize)
        , m_visible(visibleFrame)
    {
    }
    QSizeF mainScreenSize() const override { return m_size; }
    QSizeF mainScreenPhysicalSize() const override { return m_physical; }
    std::optional<QRect> visibleFrame(const QWidget*) const override { return m_visible; }
    std::optional<QRect> visibleFrameForRect(const QRect&) const override { return m_visible; }

    void setMainScreenSize(QSizeF size) { m_size = size; }
    void setMainScreenPhysicalSize(QSizeF size) { m_physical = size; }
    void setVisibleFrame(std::optional<QRect> frame) { m_visible = frame; }

private:
    QSizeF m_size;
    QSizeF m_physical;
    std::optional<QRect> m_visible;
};
