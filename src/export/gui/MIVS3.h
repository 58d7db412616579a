#pragma once

// The DXF export dialog: for each chosen drawing a DXF drawing with its
// parts list and TEC data file. The settings row is checked at every
// activation and read at every start; "Set" opens the settings editor.

#include "export/ExportWriters.h"
#include "export/gui/BatchExportForm.h"

#include <functional>

class QCheckBox;

class TFMIVS3 : public TBatchExportForm
{
    Q_OBJECT
public:
    explicit TFMIVS3(QWidget *owner = nullptr);

    QToolButton *Settings;
    QCheckBox *CheckBox1; ///< "No Weld Symbol"
    /// 1: TEC data file version 1.0, 0: version 2.0.
    int TEC_VERSION = 0;

    /// The settings check of every activation: a table of another shape
    /// blocks the dialog, an incomplete row opens the editor.
    void FormActivate() override;
    /// Opens the settings editor modally in the dialog's place.
    void SettingsClick();
    /// Replaces the editor's opening (tests); empty: the editor.
    std::function<void(TFMIVS3 &)> OpenSettingsEditor;

protected:
    QString DialogSubTitle() const override;
    QString StoredFolder() const override;
    void StoreSettings() override;
    QString ProgressCaption() const override;
    void SetUpProgress(int n) override;
    void BeforeRows() override;
    void ExportRow(int i, int n, const QString &keyText, const QString &mark) override;
    void SetRunControlsEnabled(bool enabled) override;
    bool CompletesEmptyRun() const override { return true; }
    void FormCreate() override;

private:
    bool fOverwriteAll = false;
    bool fInActivate = false;
};
