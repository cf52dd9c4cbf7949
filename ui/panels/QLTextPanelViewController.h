#pragma once

#include "app/view/QLFontManager.h"
#include "app/view/QLModelNotificationsObservingViewController.h"
#include "app/view/QLPPropertiesDataSource.h"
#include "app/view/QLTextView.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

class Layer;
class LayoutConstraint;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QLPSegmentedView;
class QToolButton;
struct TextParams;

// The text options section of the properties panel: family, face, size, alignment and line
// spacing of the text being edited (editing mode), of the selected texts (selection mode) or
// of the document's default text when nothing text-bearing is selected.
class QLTextPanelViewController : public QLModelNotificationsObservingViewController,
                                  public QLPPropertiesDataSourceHolder {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("QLTextPanelSegueIdentifier");
    static constexpr double kExpandedHeight = 251;
    static constexpr double kCollapsedHeight = 15;

    // Update flags.
    static constexpr uint8_t kFontFlag = 1;
    static constexpr uint8_t kSizeFlag = 2;
    static constexpr uint8_t kHorizontalFlag = 4;
    static constexpr uint8_t kVerticalFlag = 8;
    static constexpr uint8_t kSpacingFlag = 16;
    static constexpr uint8_t kAllFlags = 255;

    explicit QLTextPanelViewController(QObject* parent = nullptr);
    ~QLTextPanelViewController() override;

    // Outlets.
    QComboBox* fontFamiliesSelector() const { return m_families; }
    QComboBox* fontFamilyFacesSelector() const { return m_faces; }
    QLineEdit* fontSizeField() const { return m_sizeField; }
    QDoubleSpinBox* fontSizeStepper() const { return m_sizeStepper; }
    QLPSegmentedView* horizontalAlignmentSelector() const { return m_horizontal; }
    QLPSegmentedView* verticalAlignmentSelector() const { return m_vertical; }
    QComboBox* lineSpacingSelector() const { return m_spacing; }
    QCheckBox* highlightClippedTextCheckbox() const { return m_highlight; }
    QToolButton* disclosureButton() const { return m_disclosure; }
    LayoutConstraint* expandContentConstraint() const { return m_expandContentConstraint; }

    QLPPropertiesDataSource* propertiesDataSource() const override
    {
        return m_propertiesDataSource;
    }
    void setPropertiesDataSource(QLPPropertiesDataSource* dataSource) override
    {
        m_propertiesDataSource = dataSource;
    }

    QLTextView* editingView() const { return m_editingView; }
    const QSet<QString>& previouslySelectedFontFamilies() const { return m_mixedFamilies; }
    // The tag of the selected segment or item; none when nothing is selected.
    std::optional<int> selectedHorizontalAlignment() const;
    std::optional<int> selectedVerticalAlignment() const;
    std::optional<int> selectedLineSpacing() const;

    // Actions.
    void fontFamilyChanged();
    void fontFamilyFaceChanged();
    void fontSizeChanged(QObject* sender);
    void horizontalAlignmentChanged();
    void verticalAlignmentChanged();
    void lineSpacingChanged();
    void highlightClippedTextChanged();
    void toggleContentHeight(const QAbstractButton* sender);

    // For the font manager while it converts the fonts of the edited text.
    Font convertFontForSharedFontManager(const Font& font);

    // The base's life cycle.
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;
    void viewWillAppear() override;
    void subscribeToNotifications() override;
    void unsubscribeFromNotifications() override;
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

    // Refreshing.
    void fillFontFamiliesSelector();
    void updateFamilyFacesSelector();
    void updateUIForControls(uint8_t flags);
    void updateUIForEditingMode();
    void updateFontControlsForFontNames(const QSet<QString>& names, const QSet<QString>& families);
    void updateFontSizeControlsForFontSize(float size, bool multipleSizes);
    void updateHighlightClippedTextCheckbox();

    // The family of a font or face name, looked up once per name; empty when none resolves.
    static QString FamilyOfFontName(const QString& name);

private:
    class ConversionDelegate;

    void viewDidLoad();
    void subscribeToVisibilityIndepentedtNotifications();
    void unsubscribeFromVisibilityIndepentedtNotifications();
    void subscribeToShapeRelatedNotifications();
    void unsubscribeFromShapeRelatedNotifications();
    void subscribeToEditingViewNotifications(QLTextView* view);
    void unsubscribeFromEditingViewNotifications();
    void refresh();
    Layer* activeLayer() const;
    TextParams* defaultText() const;
    void applyInEditingMode(int8_t conversionType);
    void applyToSelection(int8_t conversionType);
    void sendToFirstResponder(const char* action, int tag);
    static void selectByTag(QLPSegmentedView* control, std::optional<int> tag);
    static std::optional<int> tagOfSelected(const QLPSegmentedView* control);

    QComboBox* m_families = nullptr;
    QComboBox* m_faces = nullptr;
    QLineEdit* m_sizeField = nullptr;
    QDoubleSpinBox* m_sizeStepper = nullptr;
    QLPSegmentedView* m_horizontal = nullptr;
    QLPSegmentedView* m_vertical = nullptr;
    QComboBox* m_spacing = nullptr;
    QCheckBox* m_highlight = nullptr;
    QToolButton* m_disclosure = nullptr;
    LayoutConstraint* m_expandContentConstraint = nullptr; // owned by the content view
    QLPPropertiesDataSource* m_propertiesDataSource = nullptr;
    ConversionDelegate* m_conversionDelegate = nullptr;

    QPointer<QLTextView> m_editingView;
    QMetaObject::Connection m_typingConnection;
    QSet<QString> m_mixedFamilies;
    int8_t m_fontConversionType = 0;
    // Programmatic changes of the controls send nothing.
    bool m_updating = false;
};

// Registers the panel under "QLTextPanelSegueIdentifier".
void RegisterTextPanel();
