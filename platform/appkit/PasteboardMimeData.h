#pragma once

#include <QMimeData>
#include <QStringList>

#include <memory>
#include <vector>

class DraggingSource;
class Pasteboard;
class PasteboardItem;

// The QMimeData through which a pasteboard's items reach the clipboard and drags: it lists the
// MIME names of their types and makes each value only when it is asked for. Within the program
// a drop recovers the items and the drag's source from it.
class PasteboardMimeData : public QMimeData {
    Q_OBJECT

public:
    PasteboardMimeData(const std::shared_ptr<Pasteboard>& pasteboard,
        std::vector<std::shared_ptr<PasteboardItem>> items, DraggingSource* source = nullptr);
    ~PasteboardMimeData() override;

    const std::vector<std::shared_ptr<PasteboardItem>>& items() const { return items_; }
    std::shared_ptr<Pasteboard> pasteboard() const { return pasteboard_.lock(); }
    DraggingSource* draggingSource() const { return source_; }
    // The pasteboard this was made by, even once that pasteboard is gone.
    const void* origin() const { return origin_; }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::weak_ptr<Pasteboard> pasteboard_;
    const void* origin_;
    std::vector<std::shared_ptr<PasteboardItem>> items_;
    DraggingSource* source_;
};
