#include "ui/dialogs/QLPExportToPDFWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModalRunner.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr char kTagProperty[] = "tag";

QLabel* HeaderedLabel(QWidget* parent, const char* name, const QString& header, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<b>%1</b> %2").arg(header.toHtmlEscaped(), text.toHtmlEscaped()));
    return label;
}

} // namespace

QLPExportToPDFExplanationViewController::QLPExportToPDFExplanationViewController(QObject* parent)
    : QObject(parent)
{
}

QLPExportToPDFExplanationViewController::~QLPExportToPDFExplanationViewController()
{
    delete m_view.data();
}

QWidget* QLPExportToPDFExplanationViewController::view()
{
    if (m_view)
        return m_view;
    auto* view = new QWidget();
    view->setObjectName(QStringLiteral("QLPExportToPDFExplanationViewController"));
    auto* layout = new QVBoxLayout(view);
    m_documentLabel = HeaderedLabel(view, "documentLabel", tr("Document:"),
        tr("the pages are filled with the drawing's background color."));
    m_whiteLabel = HeaderedLabel(
        view, "whiteLabel", tr("White:"), tr("the pages are filled with white."));
    m_transparentLabel = HeaderedLabel(view, "transparentLabel", tr("Transparent:"),
        tr("no background is drawn; only the shapes are exported."));
    layout->addWidget(m_documentLabel);
    layout->addWidget(m_whiteLabel);
    layout->addWidget(m_transparentLabel);
    m_view = view;
    return view;
}

QLPExportToPDFWindowController::QLPExportToPDFWindowController(QObject* parent)
    : QObject(parent)
{
}

QLPExportToPDFWindowController::~QLPExportToPDFWindowController()
{
    delete m_popover.data();
    delete m_window.data();
}

QDialog* QLPExportToPDFWindowController::window()
{
    if (m_window)
        return m_window;
    auto* window = new QDialog();
    window->setObjectName(windowNibName());
    window->setWindowTitle(tr("Export to PDF"));
    auto* layout = new QVBoxLayout(window);

    const std::pair<const char*, const char*> options[] = {{"contentOnlyButton", "Content Only"},
        {"wholeDocumentButton", "Whole Document"}, {"pageByPageButton", "Page by Page"}};
    int tag = 0;
    for (const auto& [name, title] : options) {
        auto* button = new QRadioButton(tr(title), window);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoExclusive(false);
        button->setProperty(kTagProperty, tag);
        button->setChecked(tag == 0);
        connect(button, &QRadioButton::clicked, this, [this, button] {
            exportOptionButtonAction(button);
        });
        layout->addWidget(button);
        (tag == 0 ? m_contentOnlyButton : tag == 1 ? m_wholeDocumentButton : m_pageByPageButton)
            = button;
        ++tag;
    }

    auto* row = new QHBoxLayout();
    m_backgroundColorPopUp = new QComboBox(window);
    m_backgroundColorPopUp->setObjectName(QStringLiteral("backgroundColorPopUp"));
    m_backgroundColorPopUp->addItems({tr("Document"), tr("White"), tr("Transparent")});
    m_backgroundColorPopUp->setCurrentIndex(0);
    connect(m_backgroundColorPopUp, &QComboBox::activated, this,
        [this](int index) { backgroundOptionButtonAction(index); });
    m_helpButton = new QPushButton(QStringLiteral("?"), window);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    connect(m_helpButton, &QPushButton::clicked, this, [this] { helpButtonAction(); });
    row->addWidget(new QLabel(tr("Background:"), window));
    row->addWidget(m_backgroundColorPopUp);
    row->addWidget(m_helpButton);
    layout->addLayout(row);

    auto* box = new QDialogButtonBox(window);
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* ok = box->addButton(tr("Export"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("exportButton"));
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelAction(); });
    connect(ok, &QPushButton::clicked, this, [this] { exportAction(); });
    layout->addWidget(box);
    m_window = window;
    return window;
}

std::vector<QRadioButton*> QLPExportToPDFWindowController::buttons() const
{
    return {m_contentOnlyButton, m_wholeDocumentButton, m_pageByPageButton};
}

void QLPExportToPDFWindowController::backgroundOptionButtonAction(int index)
{
    m_backgroundOption = index;
}

void QLPExportToPDFWindowController::exportOptionButtonAction(QAbstractButton* sender)
{
    if (!sender)
        return;
    m_exportOption = sender->property(kTagProperty).toInt();
    for (QRadioButton* button : buttons())
        if (button)
            button->setChecked(button->property(kTagProperty).toInt() == m_exportOption);
}

void QLPExportToPDFWindowController::helpButtonAction()
{
    delete m_popover.data();
    auto* explanation = new QLPExportToPDFExplanationViewController(this);
    QWidget* popover = explanation->view();
    popover->setParent(m_window, Qt::Popup);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    connect(popover, &QObject::destroyed, explanation, &QObject::deleteLater);
    if (m_helpButton)
        popover->move(m_helpButton->mapToGlobal(QPoint(m_helpButton->width(), 0)));
    m_popover = popover;
    popover->show();
}

void QLPExportToPDFWindowController::cancelAction()
{
    AppKitServices::modalRunner().stopModal(ModalResponse::Cancel);
    if (m_window)
        m_window->close();
}

void QLPExportToPDFWindowController::exportAction()
{
    AppKitServices::modalRunner().stopModal(ModalResponse::OK);
    if (m_window)
        m_window->close();
}
