/*
 * Collects the chosen drawings, the output folder and the units into one request and hands it to
 * the ERP transfer writer, which reports back through two callbacks. Unlike the other export
 * dialogs it replaces RunExport as a whole, so ExportRow stays empty. The label dirlabel holds the
 * output folder itself: FormCreate and the folder button set it, and RunExport reads it. The
 * progress window is made in FormCreate, freed in FormClose and made again by a run that finds
 * none.
 */
#include "export/gui/ZAPRBAS10.h"
#include "common/LanguageModules.h"
#include "common/CommonTexts.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/FileUtils.h"
#include "common/gui/DirSelWindow.h"
#include "common/gui/DirTree.h"
#include "export/ExportWriters.h"
#include "export/gui/RadioGroup.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

TFprocessinfo::TFprocessinfo(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Fprocessinfo"));
    // The window must not block the dialog, since the export goes on while it is shown.
    setModal(false);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    LabelAnzahl = new QLabel(this);
    LabelAnzahl->setObjectName(QStringLiteral("LabelAnzahl"));
    LabelAnzahl->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new TProgressStepBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(LabelAnzahl);
    layout->addWidget(ProgressBar1);
    resize(360, 110);
}

TFZAPRBAS10::TFZAPRBAS10(QWidget *owner)
    : TBatchExportForm(owner, TFrameParts{false, true})
{
    setObjectName(QStringLiteral("FZAPRBAS10"));
    Selktion->setText(LoadResString(commontexts::Selection));

    auto *layout = new QVBoxLayout(Panel6);
    layout->setContentsMargins(6, 6, 6, 6);
    RadioGroupUnits = new TExportRadioGroup(QStringLiteral("Units"), {LoadResString({65348, "Metrisch"}), QStringLiteral("UNC")},
                                            1, Panel6);
    RadioGroupUnits->setObjectName(QStringLiteral("RadioGroupUnits"));
    // A unit is preset so that the request does not carry -1; index 0 is metric, 1 is UNC.
    RadioGroupUnits->SetItemIndex(0);
    Label1 = new QLabel(QStringLiteral("Output directory"), Panel6);
    Label1->setObjectName(QStringLiteral("Label1"));
    SpeedButton1 = new QToolButton(Panel6);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    dirlabel = new QLabel(Panel6);
    dirlabel->setObjectName(QStringLiteral("dirlabel"));
    dirlabel->setWordWrap(true);
    auto *folderRow = new QHBoxLayout();
    folderRow->addWidget(Label1);
    folderRow->addStretch();
    folderRow->addWidget(SpeedButton1);
    layout->addWidget(RadioGroupUnits);
    layout->addLayout(folderRow);
    layout->addWidget(dirlabel);
    layout->addStretch();
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

TFZAPRBAS10::~TFZAPRBAS10() = default;

QString TFZAPRBAS10::DialogSubTitle() const
{
    return QStringLiteral("Creates transfer file for OBV import");
}

void TFZAPRBAS10::FormCreate()
{
    // The transfer files have fixed names: they start in the user's own
    // documents folder, never in a folder every user writes to.
    dirlabel->setText(AppendBackslash(DialogStartFolder()));
    TBatchExportForm::FormCreate();
    // Made without a Qt parent, so the unique_ptr is its only owner.
    processinfo = std::make_unique<TFprocessinfo>();
    FieldSeparator = QLatin1Char('#');
}

void TFZAPRBAS10::FormClose()
{
    TBatchExportForm::FormClose();
    processinfo.reset();
}

void TFZAPRBAS10::SpeedButton1Click()
{
    QString folder;
    // When ChooseFolder is set it answers instead of the window, which lets the button run without
    // a modal dialog.
    if (ChooseFolder) {
        folder = ChooseFolder();
    } else {
        TFDirSelWindow window(this);
        window.move(x() + 150, y());
        window.exec();
        folder = window.DirTree1->Directory();
    }
    RememberDialogFolder(folder);
    dirlabel->setText(AppendBackslash(folder));
}

void TFZAPRBAS10::RunExport()
{
    // Row 0 is not a drawing: a RowCount of 4 means 3 drawings in rows 1 to 3. Returning on 0 also
    // protects the division for the progress step below.
    const int n = StringGrid2->IsEmpty() ? 0 : StringGrid2->RowCount() - 1;
    if (n == 0)
        return;
    TErpRunRequest request;
    for (int row = 1; row <= n; ++row)
        request.Drawings.append({StringGrid2->Cells(0, row), StringGrid2->Cells(1, row), StringGrid2->Cells(5, row)});
    request.Folder = dirlabel->text();
    request.Units = RadioGroupUnits->ItemIndex();
    if (!processinfo)
        processinfo = std::make_unique<TFprocessinfo>();
    // The callback refers to the local request and to n, so it may only be called while RunExport
    // is running. The writer counts from 1, hence i - 1 for the list: i = 1 is the first drawing.
    request.Progress = [this, n, &request](int i) {
        const TErpDrawing &drawing = request.Drawings.at(i - 1);
        const QString text =
            QStringLiteral("Drawing %1 -3- %2 in progress").arg(drawing.RunningNumber, drawing.UserNumber);
        SetStatusPanel0(text);
        processinfo->Label2->setText(text);
        processinfo->LabelAnzahl->setText(QStringLiteral("%1 of %2").arg(i).arg(n));
        // The export runs in this thread; handling the waiting messages here lets the new texts
        // appear before the next drawing is written.
        ProcessPendingMessages();
        processinfo->ProgressBar1->StepIt();
    };
    request.Written = [this] {
        processinfo->hide();
        SetStatusPanel0(QStringLiteral(" "));
    };

    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    processinfo->ProgressBar1->SetPosition(processinfo->ProgressBar1->Min());
    // The bar advances once per drawing: 4 drawings give steps of 25.
    processinfo->ProgressBar1->SetStep(100 / n);
    processinfo->show();
    // Messages are handled during the run, so the grids are locked to keep the choice of drawings
    // from changing under it.
    StringGrid1->setEnabled(false);
    StringGrid2->setEnabled(false);
    try {
        const TExportWriters &writers = ExportWriters();
        if (!writers.WriteErpTransferFiles)
            ThrowWriterMissing("of ERP transfer files");
        writers.WriteErpTransferFiles(request);
    } catch (const std::exception &e) {
        // The text is only kept here, so that the clean-up below runs before the user sees it.
        error = QString::fromUtf8(e.what());
    }
    // The dialog comes back also after an error.
    processinfo->hide();
    StringGrid1->setEnabled(true);
    StringGrid2->setEnabled(true);
    QApplication::restoreOverrideCursor();
    // Shown after the cursor and the grids are restored. Returning here leaves START as it was, so
    // the same choice can be tried again.
    if (!error.isEmpty()) {
        MsgErrorOk(error);
        return;
    }
    // Done: the next run starts from a changed choice of drawings.
    SetStatusPanel0(QStringLiteral(" "));
    START->setEnabled(false);
}

#include "moc_ZAPRBAS10.cpp"
