#include "import/gui/ImportFileDialog.h"
#include "common/gui/FormUtils.h"

#include "import/ImportObject.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

TImportFileDialog::TImportFileDialog(QWidget *parent) : QFileDialog(parent)
{
    setObjectName(QStringLiteral("OpenDialogImportFile"));
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters(ImportFileFilters());
    StartInUserFolder(*this);
    SizeImportFileDialog(*this);
    // A name typed for one format is cleared when the user picks another.
    const auto clearName = [this] {
        if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->clear();
    };
    connect(this, &QFileDialog::filterSelected, this, clearName);
    if (auto *filters = findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
        connect(filters, &QComboBox::activated, this, clearName, Qt::QueuedConnection);
}

void SizeImportFileDialog(QFileDialog &dialog)
{
    // Qt's own size cut the size, type and date of every file and the
    // filter "All known import files (...)".
    QSize size(900, 560);
    const QRect screen = AvailableScreenArea(&dialog);
    if (!screen.isEmpty())
        size = size.boundedTo(QSize(screen.width() * 9 / 10, screen.height() * 9 / 10));
    dialog.resize(size);
    // The name takes the room the size, type and date leave: those three
    // keep their whole texts as the folder's files arrive.
    if (auto *files = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int col = 1; col < header->count(); ++col)
            header->setSectionResizeMode(col, QHeaderView::ResizeToContents);
    }
}

int TImportFileDialog::FilterIndex() const
{
    return static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1;
}

void TImportFileDialog::SetFilterIndex(int index)
{
    const QStringList filters = nameFilters();
    if (index >= 1 && index <= filters.size())
        selectNameFilter(filters.at(index - 1));
}

bool ShowImportFileDialog(QString &FileName, int &FilterIndex)
{
    TImportFileDialog dialog(QApplication::activeWindow());
    dialog.SetFilterIndex(FilterIndex);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().first();
    FilterIndex = dialog.FilterIndex();
    return true;
}

#include "moc_ImportFileDialog.cpp"
