#pragma once

#include "ui/controls/QLPSegmentedView.h"

// A segmented view with a separator line along its top edge.
class QLPSegmentedGridView : public QLPSegmentedView {
    Q_OBJECT

public:
    static constexpr qreal lineWidth = 1;

    using QLPSegmentedView::QLPSegmentedView;

    void awakeFromNib() override;
    int numOfButtons() const { return m_numOfButtons; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int m_numOfButtons = 0;
};
