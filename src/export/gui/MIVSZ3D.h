#pragma once

// The Z3D export dialog: one model file per chosen drawing.

#include "export/gui/BatchExportForm.h"

class QCheckBox;

class TFMIVSZ3D : public TBatchExportForm
{
    Q_OBJECT
public:
    explicit TFMIVSZ3D(QWidget *owner = nullptr);

    QCheckBox *forPelForge; ///< "For use with PelicanForge"
    /// The file of the drawing being written (name only).
    QString FileName;

protected:
    QString DialogSubTitle() const override;
    QString StoredFolder() const override;
    void StoreSettings() override;
    QString ProgressCaption() const override;
    void ExportRow(int i, int n, const QString &keyText, const QString &mark) override;
};
