#include "import/gui/ImportFileDialog.h"
#include "common/gui/FormUtils.h"

#include "import/ImportObject.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

TImportFileDialog::TImportFileDialog(QWidget *parent) : QFileDialog(parent)
{
    setObjectName(QStringLiteral("OpenDialogImportFile"));
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters(ImportFileFilters());
    StartInUserFolder(*this);
    // A name typed for one format is cleared when the user picks another.
    const auto clearName = [this] {
        if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->clear();
    };
    connect(this, &QFileDialog::filterSelected, this, clearName);
    if (auto *filters = findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
        connect(filters, &QComboBox::activated, this, clearName, Qt::QueuedConnection);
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
