// The file dialogs take their title and the name of their filter from the options.
#include "platform/appkit/QtFileChooser.h"

#include <QFileDialog>

#include <gtest/gtest.h>

#include <memory>

TEST(QtFileChooser, DialogsNameTheirFilesAsTheOptionsSay)
{
    SavePanelOptions save;
    save.title = QStringLiteral("New Library");
    save.allowedFileTypes = {QStringLiteral("brooklibrary")};
    save.fileTypesName = QStringLiteral("Libraries");
    std::unique_ptr<QFileDialog> saving(QtFileChooser::makeSaveDialog(save, nullptr));
    EXPECT_EQ(saving->windowTitle(), QStringLiteral("New Library"));
    EXPECT_EQ(saving->nameFilters(), QStringList {QStringLiteral("Libraries (*.brooklibrary)")});

    // Without a name the files are documents.
    OpenPanelOptions open;
    open.allowedFileTypes = {QStringLiteral("ql70"), QStringLiteral("qp70")};
    std::unique_ptr<QFileDialog> opening(QtFileChooser::makeOpenDialog(open, nullptr));
    EXPECT_EQ(opening->nameFilters(), QStringList {QStringLiteral("Documents (*.ql70 *.qp70)")});
}
