#pragma once

// The file dialog of the import: the eight format filters; changing the
// filter clears the file name typed so far.

#include <QFileDialog>

class TImportFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    explicit TImportFileDialog(QWidget *parent = nullptr);
    /// 1-based index of the chosen filter.
    int FilterIndex() const;
    void SetFilterIndex(int index);
};

/// Gives a file dialog of the import room for its columns (name, size,
/// type, date) and its longest filter: 900 x 560, within the screen.
void SizeImportFileDialog(QFileDialog &dialog);

/// Shows the dialog (FileName preselected); false when cancelled. For
/// `TImportData::OpenDialogImportFile`.
bool ShowImportFileDialog(QString &FileName, int &FilterIndex);
