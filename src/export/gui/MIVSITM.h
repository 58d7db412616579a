#pragma once

// The ITM export dialog: one SupportModeler script per chosen drawing.

#include "export/gui/BatchExportForm.h"

class TFMIVSITM : public TBatchExportForm
{
    Q_OBJECT
public:
    explicit TFMIVSITM(QWidget *owner = nullptr);

    /// The file of the drawing being written (name only).
    QString FileName;

protected:
    QString DialogSubTitle() const override;
    QString StoredFolder() const override;
    void StoreSettings() override;
    QString ProgressCaption() const override;
    void BeforeRows() override;
    void AfterRows() override;
    void ExportRow(int i, int n, const QString &keyText, const QString &mark) override;

private:
    /// What the run's files hold without a symbol name, shown when the run
    /// ends, before its completion message.
    QStringList fWarnings;
};
