#pragma once

#include <QWidget>

#include <memory>

class CPixelPattern;
class QLPPixelPattern;

// The pattern as it fills an area: tiled at one point per pixel, turned by its rotation.
class QLPatPreview : public QWidget {
public:
    explicit QLPatPreview(QWidget* parent = nullptr);
    ~QLPatPreview() override;

    // Keeps an engine pattern made from a copy of the value's pixels.
    void setPreviewPat(const QLPPixelPattern& pattern);
    const CPixelPattern* pixelPattern() const { return fPixPat.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<CPixelPattern> fPixPat;
};
