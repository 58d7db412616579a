#pragma once

// The ZOF export dialog: one plant-design macro per chosen drawing that has
// a pipe clamp, and the run's list file IMPORTZOF. A drawing needs a
// hanger mark free of blanks and special characters.

#include "export/gui/BatchExportForm.h"

class QComboBox;
class TExportRadioGroup;

class TFMIVS3PML : public TBatchExportForm
{
    Q_OBJECT
public:
    explicit TFMIVS3PML(QWidget *owner = nullptr);

    TExportRadioGroup *ROT_PG4; ///< "Direction of clamps"
    QComboBox *PDMS_KATA_VERS;  ///< catalogue version of the plant-design program

    void FormActivate() override;
    void PDMS_KATA_VERSExit();

protected:
    QString DialogSubTitle() const override;
    QString StoredFolder() const override;
    void StoreSettings() override;
    QString ProgressCaption() const override;
    QString ProgressLabel(int i, int n) const override;
    void BeforeRows() override;
    void AfterRows() override;
    void ExportRow(int i, int n, const QString &keyText, const QString &mark) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList fMacroList;
    /// What the run's files noticed, shown when the run ends.
    QStringList fWarnings;
};
