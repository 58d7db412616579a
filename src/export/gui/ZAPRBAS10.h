#pragma once

// The ERP transfer dialog: the chosen drawings' parts lists into the two
// transfer files of the output folder, in metric or imperial units.

#include "common/gui/FPROGRESS.h"
#include "export/gui/BatchExportForm.h"

#include <memory>

class QLabel;
class TExportRadioGroup;

/// The progress window of an ERP run: the drawing in progress, "i of n"
/// and the bar.
class TFprocessinfo : public QDialog
{
    Q_OBJECT
public:
    explicit TFprocessinfo(QWidget *owner = nullptr);
    TProgressStepBar *ProgressBar1;
    QLabel *Label2;
    QLabel *LabelAnzahl;
};

class TFZAPRBAS10 : public TBatchExportForm
{
    Q_OBJECT
public:
    explicit TFZAPRBAS10(QWidget *owner = nullptr);
    ~TFZAPRBAS10() override;

    TExportRadioGroup *RadioGroupUnits; ///< "Metrisch", "UNC"
    QLabel *Label1;                     ///< "Output directory"
    QToolButton *SpeedButton1;          ///< "..."
    /// Made with the dialog, freed when it closes.
    std::unique_ptr<TFprocessinfo> processinfo;

    /// Opens the folder selection window; the chosen folder becomes the
    /// output folder.
    void SpeedButton1Click();
    /// Replaces the folder selection window (tests): answers the folder,
    /// "?" when none was chosen.
    std::function<QString()> ChooseFolder;

protected:
    QString DialogSubTitle() const override;
    QString ProgressCaption() const override { return QString(); }
    void ExportRow(int, int, const QString &, const QString &) override {}
    void RunExport() override;
    void FormCreate() override;
    void FormClose() override;
};
